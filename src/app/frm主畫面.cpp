/*
 * Builds the main window from a static table: six menu panels and the home panel lie stacked in
 * the centre, with a column of buttons on either side. A button brings its panel forward, and the
 * panel's pictures are drawn the first time that happens. Picture labels have no click signal, so
 * eventFilter looks up their action in 點選, which opens a work window or returns to the home panel.
 * A timer started by the first showEvent refreshes the login count and date. The exit button and
 * the close box both stop it and call 處理登入人數(false) before the window goes.
 */
#include "app/frm主畫面.h"

#include "accounts/frm其他收支作業.h"
#include "accounts/frm備忘錄及公告.h"
#include "app/frm登入人數.h"
#include "app/frm關於系統.h"
#include "app/版本.h"
#include "app/登入人數.h"
#include "common/mod一般.h"
#include "invoices/frm發票備註預設.h"
#include "invoices/frm發票列印作業.h"
#include "invoices/frm發票月份資料.h"
#include "listings/frm依單號排發票明細.h"
#include "listings/frm依客戶排發票明細.h"
#include "listings/frm營業額總表.h"
#include "listings/frm統一發票明細.h"
#include "maintenance/frm公司基本資料.h"
#include "maintenance/frm系統維護作業.h"
#include "masterdata/frm品名基本資料.h"
#include "masterdata/frm客戶管理系統.h"
#include "quotations/frm已成交明細表.h"
#include "quotations/frm未成交明細表.h"
#include "quotations/frm備註預設值.h"
#include "quotations/frm報價作業系統.h"
#include "quotations/frm報價基本資料.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/picturecache.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

using 開啟 = void (frm主畫面::*)();

// 控制項 becomes the object name of the item's picture label, and 視窗 is a member function called on
// the main window when that picture is clicked.
struct 功能項目 {
    const char* 標題;
    const char* 控制項;
    開啟 視窗;  // nullptr: the window is not there yet
};

// 按鈕 and 面板 become object names, and 按鈕 also names the button's picture in the cache. 色 colours
// both the button tile and the outlines of the item pictures.
struct 功能面板 {
    const char* 按鈕;
    const char* 面板;
    const char* 標題;
    const char* 離開圖;
    QColor 色;
    std::vector<功能項目> 項目;
};

// The six menu panels and their items, top to bottom. An item opens its work window through
// &frm主畫面::開啟作業視窗<frm…>; the left column holds the first three panels.
const 功能面板 k功能面板[] = {
    {"cmd發票作業", "Pic發票作業", "發票作業", "Img發票作業離開1", QColor(196, 72, 52),
     {{"發票列印作業", "Img發票列印作業1", &frm主畫面::開啟作業視窗<frm發票列印作業>},
      {"發票月份資料", "img發票月份資料1", &frm主畫面::開啟作業視窗<frm發票月份資料>},
      {"統一發票明細", "img統一發票明細1", &frm主畫面::開啟作業視窗<frm統一發票明細>},
      {"依客戶排發票明細", "img依客戶排發票明細1", &frm主畫面::開啟作業視窗<frm依客戶排發票明細>},
      {"依單號排發票明細", "img依單號排發票明細1", &frm主畫面::開啟作業視窗<frm依單號排發票明細>},
      {"發票備註預設", "img發票備註預設1", &frm主畫面::開啟作業視窗<frm發票備註預設>}}},
    {"cmd報價作業", "Pic報價作業", "報價作業", "Img報價作業離開1", QColor(46, 125, 90),
     {{"報價作業系統", "img報價作業系統1", &frm主畫面::開啟作業視窗<frm報價作業系統>},
      {"報價基本資料", "Img報價基本資料1", &frm主畫面::開啟作業視窗<frm報價基本資料>},
      {"備註預設值", "img備註預設值1", &frm主畫面::開啟作業視窗<frm備註預設值>},
      {"已成交明細表", "img已成交明細表1", &frm主畫面::開啟作業視窗<frm已成交明細表>},
      {"未成交明細表", "img未成交明細表1", &frm主畫面::開啟作業視窗<frm未成交明細表>}}},
    {"cmd基本資料", "pic基本資料", "基本資料", "Img基本資料離開1", QColor(38, 78, 130),
     {{"客戶管理系統", "Img客戶管理系統1", &frm主畫面::開啟作業視窗<frm客戶管理系統>},
      {"品名基本資料", "img品名基本資料1", &frm主畫面::開啟作業視窗<frm品名基本資料>}}},
    {"cmd帳務管理", "Pic帳務管理", "帳務管理", "Img帳務管理離開1", QColor(150, 96, 30),
     {{"營業額總表", "Img營業額總表1", &frm主畫面::開啟作業視窗<frm營業額總表>}}},
    {"cmd其它作業", "Pic其它作業", "其它作業", "Img其它作業離開1", QColor(104, 70, 150),
     {{"其他收支作業", "img其他收支作業1", &frm主畫面::開啟作業視窗<frm其他收支作業>},
      {"備忘錄及公告", "img備忘錄及公告1", &frm主畫面::開啟作業視窗<frm備忘錄及公告>}}},
    {"cmd系統維護", "Pic系統維護", "系統維護", "Img系統維護離開1", QColor(80, 90, 100),
     {{"系統參數設定", "Img公司資料設定1", &frm主畫面::開啟作業視窗<frm公司基本資料>},
      {"系統維護設定", "Img系統維護設定1", &frm主畫面::開啟作業視窗<frm系統維護作業>}}},
};

// Pixels, as is kColumn, the width of the button column on each side; kPanel is converted from
// twips.
constexpr int kMargin = 12;
constexpr int kColumn = 120;
const QSize kPanel = twips::sizePx(6735, 7215);

QFont uiFont(int pixels, bool bold = false) {
    QFont f(fonts::ming);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A menu button's picture: the panel's first character on a tile of its colour.
QPixmap buttonPicture(const QString& caption, const QColor& colour) {
    QPixmap pm(56, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 56);
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 52, 52), 10, 10);
    p.setFont(uiFont(28, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 56, 56), Qt::AlignCenter, caption.left(1));
    return pm;
}

// An item's picture: its caption on a plain bar.
QPixmap itemPicture(const QString& caption, const QColor& colour, bool exit) {
    // The same 3300 by 600 twips as the label that shows it, so the picture fills the label
    // without scaling.
    QPixmap pm(twips::sizePx(3300, 600));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline, whose 1.5 pixel pen straddles the path and would
    // otherwise be cut at the edges.
    const QRectF r = QRectF(pm.rect()).adjusted(2, 2, -2, -2);
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    p.fillPath(path, exit ? QColor(236, 236, 236) : QColor(255, 255, 255));
    p.setPen(QPen(exit ? QColor(150, 150, 150) : colour, 1.5));
    p.drawPath(path);
    p.fillRect(QRectF(r.left() + 10, r.center().y() - 5, 10, 10), exit ? QColor(150, 150, 150) : colour);
    p.setFont(uiFont(18));
    p.setPen(QColor(30, 40, 60));
    // Starts 30 pixels in, clear of the square marker that occupies pixels 10 to 20.
    p.drawText(r.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return pm;
}

// The home panel's title picture.
QPixmap titlePicture() {
    // Needs no transparent fill first, because the gradient covers the whole pixmap.
    QPixmap pm(kPanel);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(38, 78, 130));
    g.setColorAt(1, QColor(120, 160, 200));
    p.fillRect(pm.rect(), g);
    p.setFont(uiFont(36, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 150, pm.width(), 60), Qt::AlignCenter, "統一發票管理系統");
    p.setFont(uiFont(20));
    p.setPen(QColor(225, 235, 245));
    p.drawText(QRectF(0, 215, pm.width(), 30), Qt::AlignCenter, "Quillane");
    return pm;
}

// The pictures shown at start-up are drawn once and kept between runs: their large texts would
// each cost a font of their own at every start. Raise the version with any change to a drawing
// or to the panels' captions and colours.
QPixmap kept(const QString& name, const QSize& size, const std::function<QPixmap()>& draw) {
    return picturecache::get({"main-" + name, 1, size, {fonts::ming}}, draw);
}

// A toolbar button's icon, the style's own at the toolbar's size, likewise kept: the style finds
// it among its files and scales it at every start.
QIcon toolIcon(QToolBar* bar, QStyle::StandardPixmap which, const QString& name) {
    QStyle* style = bar->style();
    const QSize size = bar->iconSize();
    // The style name and icon theme are part of the key, since the same standard icon looks
    // different under another style or theme.
    return QIcon(picturecache::get({"main-" + name, 1, size, {}, {style->name(), QIcon::themeName()}},
                                   [&] { return style->standardIcon(which).pixmap(size); }));
}

QFrame* panel(QWidget* parent, const QString& name, const QColor& colour) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // Every panel gets the same rectangle, so they cover one another and only one is meant to be
    // visible at a time.
    f->setGeometry(QRect(QPoint(kMargin + kColumn, kMargin), kPanel));
    f->setFrameShape(QFrame::StyledPanel);
    // Without this a child frame would not paint the Window colour set below.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colour);
    f->setPalette(pal);
    // Makes move events arrive with no button pressed, which the hover handling in eventFilter
    // depends on.
    f->setMouseTracking(true);
    return f;
}

}  // namespace

frm主畫面::frm主畫面() {
    setObjectName("frm主畫面");
    setWindowTitle("Ostrevia");

    auto* central = new QWidget(this);
    // The width is two margins, two button columns and one panel. Being fixed, it determines the
    // size adjustSize gives the window later.
    central->setFixedSize(kMargin * 2 + kColumn * 2 + kPanel.width(), kMargin * 2 + kPanel.height());
    setCentralWidget(central);

    Pic主畫面 = panel(central, "Pic主畫面", QColor(226, 234, 243));
    Image2 = new QLabel(Pic主畫面);
    Image2->setObjectName("Image2");
    Image2->setGeometry(Pic主畫面->rect());
    Image2->setPixmap(kept("title", kPanel, titlePicture));
    面板 << Pic主畫面;
    圖片 << Image2;

    // Both arrays must keep the order and length of k功能面板, because the loop pairs them with its
    // entries by n alone.
    QPushButton** buttons[] = {&cmd發票作業, &cmd報價作業, &cmd基本資料, &cmd帳務管理, &cmd其它作業, &cmd系統維護};
    QFrame** panels[] = {&Pic發票作業, &Pic報價作業, &pic基本資料, &Pic帳務管理, &Pic其它作業, &Pic系統維護};
    int n = 0;
    for (const 功能面板& d : k功能面板) {
        QFrame* p = *panels[n] = panel(central, d.面板, QColor(244, 246, 250));
        p->installEventFilter(this);
        面板 << p;

        auto* b = *buttons[n] = new QPushButton(central);
        b->setObjectName(d.按鈕);
        b->setIcon(QIcon(kept(d.按鈕, {56, 56}, [&] { return buttonPicture(d.標題, d.色); })));
        b->setIconSize(QSize(56, 56));
        // Entries 0 to 2 go in the left column and 3 to 5 in the right. The 72 pixel button is
        // centred in its 120 pixel column, so the left ones start at 12 + 24 = 36.
        const int x = kMargin + (n < 3 ? 0 : kColumn + kPanel.width()) + (kColumn - 72) / 2;
        // n % 3 restarts the rows for the right column: the tops are 52, 212 and 372 on both
        // sides.
        const int y = kMargin + 40 + (n % 3) * 160;
        b->setGeometry(x, y, 72, 72);
        auto* caption = new QLabel(d.標題, central);
        caption->setObjectName(QString("lbl") + d.標題);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(uiFont(16));
        // Moves back to the column's edge so that the caption can use its full width, 4 pixels
        // below the button.
        caption->setGeometry(x - (kColumn - 72) / 2, y + 76, kColumn, 24);
        connect(b, &QPushButton::clicked, this, [this, p] { 顯示功能面板(p); });

        // Creates one clickable picture and registers it three times: in 待繪圖片 for its later
        // drawing, in 圖片 for the hover frame and in 點選 for its action.
        auto picture = [&](const QString& name, const QString& text, int top, bool exit,
                           std::function<void()> click) {
            auto* l = new QLabel(p);
            l->setObjectName(name);
            // Drawn when its panel is first shown: start-up paints only the home panel.
            const QColor colour = d.色;
            // Captures by value, because the closure runs long after the loop variables and the
            // argument strings are gone.
            待繪圖片[p] << [l, text, colour, exit] { l->setPixmap(itemPicture(text, colour, exit)); };
            l->setGeometry(twips::rectPx(1800, top, 3300, 600));
            l->setCursor(Qt::PointingHandCursor);
            l->setMouseTracking(true);
            l->installEventFilter(this);
            圖片 << l;
            點選.insert(l, std::move(click));
        };
        // Items are 600 high at steps of 900, in twips. The longest panel has six, the last at 420
        // + 5 * 900 = 4920 and ending at 5520, which leaves the exit picture at 6120 free; an
        // eighth item would overlap it.
        int top = 420;
        for (const 功能項目& item : d.項目) {
            const 開啟 open = item.視窗;
            picture(item.控制項, item.標題, top, false, [this, open] {
                // An entry without a window is still shown, but clicking it does nothing.
                if (open) (this->*open)();
            });
            top += 900;
        }
        picture(d.離開圖, "離開", 6120, true, [this] { 顯示首頁面板(); });
        ++n;
    }

    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn離開系統 = Toolbar1->addAction(toolIcon(Toolbar1, QStyle::SP_DialogCloseButton, "exit"), "離開系統");
    btn離開系統->setObjectName("exit");
    btn離開系統->setToolTip("離開系統");
    btn關於系統 = Toolbar1->addAction(toolIcon(Toolbar1, QStyle::SP_MessageBoxInformation, "about"), "關於系統");
    btn關於系統->setObjectName("about");
    btn關於系統->setToolTip("關於系統");
    // The keys passed here are the ones 工具列 compares against.
    connect(btn離開系統, &QAction::triggered, this, [this] { 工具列("exit"); });
    connect(btn關於系統, &QAction::triggered, this, [this] { 工具列("about"); });

    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        auto* l = 狀態格[i] = new QLabel(StatusBar1);
        l->setObjectName(QString("Panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(60);
        l->installEventFilter(this);
        StatusBar1->addWidget(l, i == 2 ? 1 : 0);  // panel 3, the version, is the widest
    }
    // Cells 0 and 3 hold fixed captions for the values in cells 1 and 4; 更新登入人數 rewrites only
    // those two values.
    狀態格[0]->setText("登入人數");
    狀態格[3]->setText("系統日期");
    狀態格[4]->setText(clock_::today().toString("yyyy/MM/dd"));

    // Only created here; the first showEvent sets its interval and starts it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    connect(Timer1, &QTimer::timeout, this, [this] { 更新登入人數(); });

    // Has to follow the loop, since it hides every panel registered in 面板 before showing the home
    // panel.
    顯示首頁面板();
    adjustSize();

    // Placed after adjustSize so that the window is centred at its final size.
    置中視窗(this);
    狀態格[2]->setText(版本文字() + "  ");
}

void frm主畫面::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    setEnabled(false);
    // Show events can come again, for example when a minimised window is restored; the flag keeps
    // the timer from being set up twice.
    if (首次啟動旗標) {
        首次啟動旗標 = false;
        // Milliseconds, so the count and date are refreshed every ten seconds.
        Timer1->setInterval(10000);
        Timer1->start();
        // Fills the count at once instead of leaving its cell blank until the first tick.
        更新登入人數();
    }
    setEnabled(true);
}

void frm主畫面::更新登入人數() {
    const short count = 取得登入人數();
    // On -1 the last count shown stays. The date below is updated either way, so it turns over
    // after midnight while the program runs.
    if (count != -1) 狀態格[1]->setText(QString::number(count));
    狀態格[4]->setText(clock_::today().toString("yyyy/MM/dd"));
}

void frm主畫面::顯示功能面板(QFrame* 面板_) {
    // take removes the list as it returns it, so each panel's pictures are drawn once. Later
    // showings, and the home panel, which has no entry, get an empty list.
    for (const auto& draw : 待繪圖片.take(面板_)) draw();
    for (QFrame* p : 面板) p->hide();
    面板_->show();
    面板_->raise();
}

void frm主畫面::顯示首頁面板() { 顯示功能面板(Pic主畫面); }

void frm主畫面::隱藏替換圖片() {
    for (QLabel* l : 圖片)
        if (l->objectName().endsWith('2') && l->property(kTagProperty).toString() != "-1") l->hide();
}

void frm主畫面::標示滑過項目(QLabel* 圖片_) {
    // Clears the frame of every other picture in the same pass, so at most one is marked.
    for (QLabel* l : 圖片) l->setFrameStyle(l == 圖片_ ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

bool frm主畫面::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // The cast gives null for panels, and the status cells are labels without an entry in 點選; both
    // fall through to the later branches.
    if (label && 點選.contains(label)) {
        if (event->type() == QEvent::MouseMove) {
            標示滑過項目(label);
            return true;  // not on to the panel beneath
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Acts on release and only inside the picture, so a clerk can cancel a click by
            // dragging off it before letting go.
            if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
                點選.value(label)();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove && 面板.contains(static_cast<QFrame*>(watched)) &&
               watched != Pic主畫面) {
        隱藏替換圖片();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == 狀態格[1]) {
        // All five status cells have the filter, but only the one showing the count responds to a
        // double click.
        windows::show<frm登入人數>();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frm主畫面::工具列(const QString& key) {
    if (key == "about") {
        frm關於系統 about;
        dialogs::showModal(about);
    } else if (key == "exit") {
        if (!dialogs::askYesNo("確定離開系統嗎?")) return;
        // Stopped first, so that no tick refreshes the count once the sign-off has begun.
        Timer1->stop();
        處理登入人數(false);
        // This close is not spontaneous, so closeEvent accepts it without asking again or
        // repeating the sign-off.
        close();
        結束程式();
    }
}

void frm主畫面::closeEvent(QCloseEvent* event) {
    // Only the close box asks; the exit button's own closing and the system's do not.
    if (!event->spontaneous()) return event->accept();
    // Ignoring the event keeps the window open, with the timer still running.
    if (!dialogs::askYesNo("確定離開系統嗎？")) return event->ignore();
    Timer1->stop();
    // The close box does not pass through 工具列, so the sign-off is done here as well.
    處理登入人數(false);
    event->accept();
}

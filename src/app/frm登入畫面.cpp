#include "app/frm登入畫面.h"

#include "app/版本.h"
#include "app/登入人數.h"
#include "common/createdb.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/密碼雜湊.h"
#include "common/資料庫壓縮.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/keypreview.h"
#include "platform/lineedit.h"
#include "platform/picturecache.h"
#include "platform/runaside.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

namespace {

const QString kTitle = "登入錯誤";

// A button face as the background and the highlighted pictures draw it.
void drawButton(QPainter& p, const QRectF& r, const QString& caption, bool highlighted) {
    QPainterPath path;
    path.addRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, highlighted ? QColor(255, 236, 170) : QColor(250, 250, 252));
    fill.setColorAt(1, highlighted ? QColor(245, 196, 80) : QColor(214, 222, 234));
    p.fillPath(path, fill);
    p.setPen(QPen(highlighted ? QColor(176, 120, 20) : QColor(120, 136, 160), highlighted ? 2 : 1));
    p.drawPath(path);
    QFont f(fonts::ming);
    f.setPixelSize(int(r.height() * (highlighted ? 0.5 : 0.55)));
    f.setBold(highlighted);
    p.setFont(f);
    p.setPen(QColor(30, 40, 60));
    p.drawText(r, Qt::AlignCenter, caption);
}

QPixmap background(const QRect& okZone, const QRect& cancelZone) {
    QPixmap pm(twips::sizePx(11895, 8250));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, pm.height());
    sky.setColorAt(0, QColor(38, 78, 130));
    sky.setColorAt(1, QColor(120, 160, 200));
    p.fillRect(pm.rect(), sky);
    // The card that holds the password box and the two buttons.
    const QRectF card = twips::rectPx(2400, 2100, 7100, 3800);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 12, 12);
    p.fillPath(cardPath, QColor(255, 255, 255, 235));
    QFont title(fonts::ming);
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, twips::toPx(600), pm.width(), 60), Qt::AlignCenter, "統一發票管理系統");
    QFont sub(fonts::ming);
    sub.setPixelSize(20);
    p.setFont(sub);
    p.setPen(QColor(225, 235, 245));
    p.drawText(QRectF(0, twips::toPx(1400), pm.width(), 30), Qt::AlignCenter, "Quillane");
    p.setFont(sub);
    p.setPen(QColor(38, 78, 130));
    p.drawText(card.adjusted(0, 16, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "使用者登入");
    drawButton(p, okZone, "確定", false);
    drawButton(p, cancelZone, "取消", false);
    return pm;
}

QPixmap highlightedButton(const QString& caption) {
    QPixmap pm(twips::sizePx(1440, 630));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawButton(p, QRectF(pm.rect()), caption, true);
    return pm;
}

// A highlighted button shows while the pointer is over its zone; it is drawn the first time.
void showHighlighted(QLabel* picture, const QString& caption, bool show) {
    if (show && picture->pixmap().isNull()) picture->setPixmap(highlightedButton(caption));
    picture->setVisible(show);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const QRect& geometry) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    lineedit::setMaxLength(b, 20);
    b->setGeometry(geometry);
    return b;
}

}  // namespace

密碼檢查 檢查使用者密碼(const QString& 名稱, const QString& 密碼) {
    BusyCursor busy;
    try {
        const auto 連線 = 開啟資料庫();
        // A file that has lost a table of its schema is damaged, and repaired as one that does
        // not open.
        if (缺少資料表(*連線)) return 密碼檢查::無法開啟;
        const sqldb::Rows rows = 連線->query("SELECT 密碼 FROM 使用者資料 WHERE 使用者 = ?1 ORDER BY rowid", {名稱});
        return !rows.empty() && 核對密碼(密碼, rows.rows[0][0]) ? 密碼檢查::相符 : 密碼檢查::不符;
    } catch (const sqldb::Error& e) {
        busy.release();
        if (e.cannotOpen()) return 密碼檢查::無法開啟;
        顯示錯誤("檢查使用者密碼錯誤", e);
        return e.busy() ? 密碼檢查::資料庫忙碌 : 密碼檢查::不符;
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("檢查使用者密碼錯誤", e);
        return 密碼檢查::不符;
    }
}

frm登入畫面::frm登入畫面() {
    setObjectName("frm登入畫面");
    setWindowTitle("登入畫面");
    setFixedSize(twips::sizePx(11895, 8250));

    const QRect okZone = twips::rectPx(4680, 4860, 1380, 510);
    const QRect cancelZone = twips::rectPx(6600, 4860, 1380, 510);
    Picture3 = label(this, "Picture3", {}, rect());
    // Drawn once and kept between runs: its texts would each cost a font of their own at every
    // start. Raise the version with any change to the drawing.
    Picture3->setPixmap(picturecache::get({"login-background", 1, size(), {fonts::ming}},
                                          [&] { return background(okZone, cancelZone); }));
    Picture3->setMouseTracking(true);
    // The picture covers the whole window: nothing beneath it needs painting first.
    Picture3->setAttribute(Qt::WA_OpaquePaintEvent);

    QFont font(fonts::ming);
    font.setPixelSize(16);
    Label4 = label(Picture3, "Label4", "請輸入名稱：", twips::rectPx(3300, 3000, 1800, 360));
    txt名稱 = box(Picture3, "txt名稱", twips::rectPx(5100, 2960, 2880, 420));
    Label4->hide();
    txt名稱->hide();
    Label3 = label(Picture3, "Label3", "請輸入密碼：", twips::rectPx(3300, 3740, 1800, 420));
    txt密碼 = box(Picture3, "txt密碼", twips::rectPx(5100, 3740, 2880, 420));
    txt密碼->setEchoMode(QLineEdit::Password);
    txt密碼->setStyleSheet("lineedit-password-character: 42");  // "*"
    txt密碼->setAttribute(Qt::WA_InputMethodEnabled, false);
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(txt密碼)}) w->setFont(font);
    lblVER = label(Picture3, "lblVER", 版本文字(), twips::rectPx(9000, 7700, 2700, 360));
    prg結構升級 = new QProgressBar(Picture3);
    prg結構升級->setObjectName("prg結構升級");
    prg結構升級->setGeometry(twips::rectPx(3300, 5580, 4680, 240));
    prg結構升級->setFormat("升級資料結構 %p%");
    prg結構升級->hide();
    lblVER->setStyleSheet("color: white;");

    Label1 = label(Picture3, "Label1", {}, okZone);
    Label2 = label(Picture3, "Label2", {}, cancelZone);
    Picture1 = label(Picture3, "Picture1", {}, twips::rectPx(4680, 4860, 1440, 630));
    Picture2 = label(Picture3, "Picture2", {}, twips::rectPx(6600, 4860, 1440, 630));
    for (QLabel* l : {Label1, Label2}) l->setMouseTracking(true);
    for (QLabel* p : {Picture1, Picture2}) {
        p->setCursor(Qt::PointingHandCursor);
        p->hide();
    }
    for (QObject* o : std::initializer_list<QObject*>{Picture3, Label1, Label2, Picture1, Picture2, txt密碼})
        o->installEventFilter(this);
    keypreview::install(this, [this](QKeyEvent* key) {
        if (keypreview::isEnter(key)) {
            // Enter in the password box is one press of OK; elsewhere it moves on.
            if (focusWidget() == txt密碼) 確定();
            else keypreview::moveFocusOn(this);
            return true;
        }
        // The window has no key of its own for Esc: it does not close.
        return key->key() == Qt::Key_Escape;
    });

    置中視窗(this);
    清除畫面欄位(this);
}

void frm登入畫面::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txt名稱->setText("demo");
    txt密碼->setFocus();
}

bool frm登入畫面::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == txt密碼) 全選欄位文字(txt密碼);
        break;
    case QEvent::MouseMove:
        if (watched == Label1 || watched == Label2) {
            showHighlighted(Picture1, "確定", watched == Label1);
            showHighlighted(Picture2, "取消", watched == Label2);
            return true;  // not on to the background beneath
        } else if (watched == Picture3) {
            Picture1->hide();
            Picture2->hide();
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* picture = qobject_cast<QWidget*>(watched);
        if ((watched == Picture1 || watched == Picture2) && mouse->button() == Qt::LeftButton &&
            picture->rect().contains(mouse->position().toPoint())) {
            if (watched == Picture1) 確定();
            else reject();  // Cancel ends the program: Main shows nothing more
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Only a check that found the password wrong counts: a press that met a busy or locked
// database, a failed repair or a failed registration says nothing about the password.
void frm登入畫面::確定() {
    const QString name = txt名稱->text(), password = txt密碼->text();
    密碼檢查 檢查 = 檢查使用者密碼(name, password);
    if (檢查 == 密碼檢查::不符) return 登入失敗("密碼己錯誤三次, 跳離!");
    if (檢查 == 密碼檢查::無法開啟) {
        // A file that does not open with the database password is told so, and the press counts
        // as a wrong password would; a repair that failed otherwise says nothing of a password.
        if (修復資料庫() != 處理結果::完成) return 密碼不符 ? 登入失敗("密碼己錯誤三次, 跳離!", true) : 回到密碼欄();
        檢查 = 檢查使用者密碼(name, password);
        // The login users were lost with the damage: the clerk has just been told who may log in.
        if (檢查 == 密碼檢查::不符 && 使用者已重設) return 回到密碼欄();
        if (檢查 == 密碼檢查::不符) return 登入失敗("密碼已錯誤三次, 跳離!");
    }
    if (檢查 != 密碼檢查::相符) return 回到密碼欄();
    if (!升級資料結構()) return 回到密碼欄();
    if (處理登入人數(true) != 處理結果::完成) return 回到密碼欄();
    登入成功 = true;
    accept();
}

void frm登入畫面::登入失敗(const QString& 第三次訊息, bool 已告知) {
    if (++登入嘗試次數 == 3) {
        dialogs::info(第三次訊息, kTitle);
        reject();  // the third failure ends the program: Main shows nothing more
        return;
    }
    if (!已告知) dialogs::info("密碼錯誤, 請再試一次!", kTitle);
    txt密碼->setFocus();
    全選欄位文字(txt密碼);
}

void frm登入畫面::回到密碼欄() {
    txt密碼->setFocus();
    全選欄位文字(txt密碼);
}

// A file made by an older version is brought to this one's schema before the workstation is
// registered, on a thread of its own while the window shows the progress under the hourglass and
// takes no input. The marker beside the database meanwhile makes the other workstations wait for
// it where they meet the database busy. A failed upgrade, or a file of a newer version, is told
// and the login goes no further; the file stays at the version of its last migration that went
// through, and the next press goes on from there.
bool frm登入畫面::升級資料結構() {
    BusyCursor busy;
    try {
        if (!需要升級(*開啟資料庫())) return true;
        結構升級標記 升級中;
        QProgressBar* 進度列 = prg結構升級;
        進度列->setRange(0, 0);
        進度列->show();
        runAside([&] {
            升級資料庫結構(*開啟資料庫(), [進度列](qint64 完成, qint64 全部) {
                const int 千分比 = 全部 > 0 ? int(完成 * 1000 / 全部) : 1000;
                QMetaObject::invokeMethod(進度列, [=] {
                    進度列->setRange(0, 1000);
                    進度列->setValue(千分比);
                }, Qt::QueuedConnection);
            });
        });
        進度列->hide();
        return true;
    } catch (const std::exception& e) {
        prg結構升級->hide();
        busy.release();
        顯示錯誤("資料庫升級錯誤", e);
        return false;
    }
}

處理結果 frm登入畫面::修復資料庫() {
    BusyCursor busy;
    密碼不符 = false;
    try {
        const 重建結果 結果 = 修復資料庫檔案(資料庫連線字串, 暫存資料庫路徑(), 資料庫密碼);
        使用者已重設 = 結果.使用者重設;
        // The clerk hears of every repair: where the damaged original is kept, and what was lost
        // with it, or that nothing was.
        busy.release();
        dialogs::message(重建說明(結果), dialogs::Buttons::Ok,
                         重建有損失(結果) ? dialogs::Icon::Warning : dialogs::Icon::Information, "訊息");
        return 處理結果::完成;
    } catch (const std::exception& e) {
        busy.release();
        dialogs::critical(重建錯誤說明(e, 資料庫連線字串), "修復資料庫錯誤");
        const auto* d = dynamic_cast<const sqldb::Error*>(&e);
        密碼不符 = d && d->kind() == sqldb::Error::Kind::NotADatabase;
        return 處理結果::失敗;
    }
}

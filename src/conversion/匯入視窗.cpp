/*
 * Builds the import dialog and carries one import from the start button to the closing message. 開始
 * takes the two paths, locks the buttons and calls 匯入資料, which opens the target, has the derived
 * window's 讀取 fetch the rows on another thread and hands them to its 存入. The callback given to 存入
 * leads to 顯示進度, which redraws the counters and the list at intervals. 執行中 is set for the whole
 * run, and closeEvent and reject both check it before they let the window go.
 */
#include "conversion/匯入視窗.h"

#include "common/mod一般.h"
#include "conversion/轉檔訊息.h"
#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/runaside.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The window repaints at most this often while an import runs.
constexpr qint64 k重繪毫秒 = 50;

QString 現在時間() { return clock_::now().time().toString("HH:mm:ss"); }

qint64 毫秒() {
    // Started by the first call and shared by all import windows. It measures elapsed time, not
    // the time of day that 現在時間 shows.
    static QElapsedTimer 計時;
    if (!計時.isValid()) 計時.start();
    return 計時.elapsed();
}

}  // namespace

匯入視窗::匯入視窗(const QString& 標題, const QString& 清單名稱, const QString& 清單標題, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(標題);
    setFont(fonts::application());

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    auto* 格式列 = new QHBoxLayout(Frame2);
    格式列->addWidget(new QLabel("資料庫格式:", Frame2));
    const char* 格式[] = {"DBF 資料", "MDB 資料", "TXT 資料"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(格式[i], Frame2);
        o->setObjectName(QString("opt資料(%1)").arg(i));
        格式列->addWidget(o);
        opt資料 << o;
    }
    格式列->addStretch();
    opt資料[0]->setChecked(true);

    auto 按鈕 = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // A QDialog presses an auto-default button on Enter; without this, Enter in a path field
        // could open a file dialog or start an import.
        b->setAutoDefault(false);
        return b;
    };
    auto 路徑欄 = [this](const QString& name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        return box;
    };
    txt舊資料庫路徑 = 路徑欄("txt舊資料庫路徑");
    cmd開啟舊資料庫檔案 = 按鈕("cmd開啟舊資料庫檔案", "...");
    txt新資料庫路徑 = 路徑欄("txt新資料庫路徑");
    cmd開啟新資料庫檔案 = 按鈕("cmd開啟新資料庫檔案", "...");
    auto* 路徑 = new QGridLayout;
    路徑->addWidget(new QLabel("來源檔路徑:", this), 0, 0);
    路徑->addWidget(txt舊資料庫路徑, 0, 1);
    路徑->addWidget(cmd開啟舊資料庫檔案, 0, 2);
    路徑->addWidget(new QLabel("資料庫路徑:", this), 1, 0);
    路徑->addWidget(txt新資料庫路徑, 1, 1);
    路徑->addWidget(cmd開啟新資料庫檔案, 1, 2);

    auto* SSPanel1 = new QGroupBox(this);
    SSPanel1->setObjectName("SSPanel1");
    auto* 計數 = new QGridLayout(SSPanel1);
    auto 計數欄 = [&](const QString& name, const QString& caption, int row) {
        auto* l = new QLabel(SSPanel1);
        l->setObjectName(name);
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        計數->addWidget(new QLabel(caption, SSPanel1), row, 0);
        計數->addWidget(l, row, 1);
        return l;
    };
    lbl資料總筆數 = 計數欄("lbl資料總筆數", "資料總筆數:", 0);
    lbl已轉檔筆數 = 計數欄("lbl已轉檔筆數", "已匯入筆數:", 1);
    lbl重複筆數 = 計數欄("lbl重複筆數", "重複的筆數:", 2);
    lbl開始時間 = 計數欄("lbl開始時間", "開始時間:", 3);
    lbl結束時間 = 計數欄("lbl結束時間", "結束時間:", 4);

    Frame1 = new QGroupBox(清單標題, this);
    Frame1->setObjectName("Frame1");
    lst重複名稱 = new QListWidget(Frame1);
    lst重複名稱->setObjectName(清單名稱);
    // Every row is one line of text alike: the list measures one row for all of them, rather
    // than the text of every row again at each repaint.
    lst重複名稱->setUniformItemSizes(true);
    (new QVBoxLayout(Frame1))->addWidget(lst重複名稱);

    自有區 = new QWidget(this);
    自有區->setObjectName("pic基本資料");
    cmd開始 = 按鈕("cmd開始", "開始匯入");
    cmd離開 = 按鈕("cmd離開", "回前畫面");
    auto* 按鈕列 = new QHBoxLayout;
    按鈕列->addStretch();
    按鈕列->addWidget(cmd開始);
    按鈕列->addWidget(cmd離開);

    auto* 中段 = new QHBoxLayout;
    中段->addWidget(SSPanel1);
    中段->addWidget(Frame1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addLayout(路徑);
    layout->addLayout(中段, 1);
    layout->addWidget(自有區);
    layout->addLayout(按鈕列);

    // The filter is asked for at the click, so it follows the option selected at that moment. 來源篩選
    // is pure virtual and could not be called while this constructor runs.
    connect(cmd開啟舊資料庫檔案, &QPushButton::clicked, this,
            [this] { 選擇檔案(txt舊資料庫路徑, 來源篩選(選項())); });
    connect(cmd開啟新資料庫檔案, &QPushButton::clicked, this,
            [this] { 選擇檔案(txt新資料庫路徑, "資料庫(*.db)"); });
    connect(cmd開始, &QPushButton::clicked, this, [this] { 開始(); });
    connect(cmd離開, &QPushButton::clicked, this, &QDialog::reject);

    resize(640, 480);
    置中視窗(this);
    清除畫面欄位(this);
    txt舊資料庫路徑->setText(QDir::homePath() + "/");
    txt新資料庫路徑->setText(資料庫連線字串);
    顯示計數({});
}

int 匯入視窗::選項() const {
    for (int i = 0; i < opt資料.size(); ++i)
        if (opt資料[i]->isChecked()) return i;
    return 0;
}

void 匯入視窗::選擇檔案(QLineEdit* 路徑欄, const QString& 篩選) {
    dialogs::FileRequest r;
    r.directory = 路徑欄->text();
    r.filter = 篩選;
    const QString 檔名 = dialogs::chooseFile(r);
    if (!檔名.isEmpty()) 路徑欄->setText(QFileInfo(檔名).absoluteFilePath());
}

void 匯入視窗::顯示計數(const 匯入計數& 計數) {
    lbl資料總筆數->setText(QString::number(計數.總筆數));
    lbl已轉檔筆數->setText(QString::number(計數.已匯入));
    lbl重複筆數->setText(QString::number(計數.重複));
}

void 匯入視窗::顯示進度(const 匯入計數& 計數, bool 已結束) {
    // A call less than 50 ms after the last repaint returns at once: with the last at 1000, a call
    // at 1049 does nothing and one at 1050 draws. The closing call with 已結束 true is not held back,
    // so the final counts show.
    if (!已結束 && 毫秒() - 上次重繪 < k重繪毫秒) return;
    顯示計數(計數);
    // The rows refused since the last repaint join the list in one batch.
    const int 已列出 = lst重複名稱->count();
    // The list holds the leading part of 重複名稱, so its length tells where to go on: with 3 listed
    // and 5 refused, mid(3) adds the last two. Names must therefore only be appended during an
    // import.
    if (已列出 < 計數.重複名稱.size()) lst重複名稱->addItems(計數.重複名稱.mid(已列出));
    if (已結束) return;
    上次重繪 = 毫秒();
    // Lets the window paint between two rows, but holds back keys and clicks so that no input is
    // handled in the middle of 存入.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void 匯入視窗::開始() {
    顯示計數({});
    lbl開始時間->clear();
    lbl結束時間->clear();
    const QString 來源 = vb::trim(txt舊資料庫路徑->text());
    const QString 目標 = vb::trim(txt新資料庫路徑->text());
    lbl開始時間->setText(現在時間());
    repaint();
    cmd開始->setEnabled(false);
    cmd離開->setEnabled(false);
    執行中 = true;
    // Returns normally after a std::exception too, having shown it as a message, so the lines
    // below unlock the window again.
    匯入資料(選項(), 來源, 目標);
    執行中 = false;
    cmd開始->setEnabled(true);
    cmd離開->setEnabled(true);
}

void 匯入視窗::匯入資料(int 選項, const QString& 來源, const QString& 目標) {
    // 顯示進度 counts the lines in this list to find the names still to add; leftovers of an earlier
    // import would hide new ones.
    lst重複名稱->clear();
    BusyCursor busy;
    repaint();
    匯入計數 計數;
    try {
        // The target first: a wrong path is told before a long read.
        sqldb::Connection 連線(目標, 資料庫密碼);
        // The source is read aside, the window repainting meanwhile.
        const sqldb::Rows 列 = runAside<sqldb::Rows>([&] { return 讀取(選項, 來源); });
        計數.總筆數 = 列.count();
        顯示計數(計數);
        存入(選項, 列, 連線, 計數, [&] { 顯示進度(計數, false); });
    } catch (const std::exception& e) {
        顯示進度(計數, true);
        // Released before the message box opens, so that the busy cursor does not stay while it
        // waits for an answer.
        busy.release();
        lbl結束時間->setText(現在時間());
        const 轉檔錯誤 錯誤 = 轉檔錯誤訊息(e, 資料檔);
        QString 訊息 = 錯誤.訊息;
        // Once rows were being stored, the clerk learns how many the database kept.
        if (計數.已匯入 + 計數.重複 > 0) 訊息 += QString("\n\n已存入資料庫的筆數: %1").arg(計數.已匯入);
        dialogs::message(訊息, dialogs::Buttons::Ok, 錯誤.路徑或格式 ? 路徑訊息圖示(選項) : dialogs::Icon::Critical,
                         "轉檔錯誤");
        return;
    }
    顯示進度(計數, true);
    busy.release();
    lbl結束時間->setText(現在時間());
    dialogs::info("轉檔完畢!", "訊息");
}

void 匯入視窗::closeEvent(QCloseEvent* event) {
    if (執行中) event->ignore();
    else QDialog::closeEvent(event);
}

// cmd離開 and the Escape key come here without a close event, so the check in closeEvent alone would
// not stop them.
void 匯入視窗::reject() {
    if (!執行中) QDialog::reject();
}

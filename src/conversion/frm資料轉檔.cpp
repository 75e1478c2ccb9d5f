/*
 * Replaces the contents of the current database with those of an older Access file and shows how
 * far it has come. 開始 locks the window and calls 轉換資料庫, which takes exclusive use of the database,
 * opens a transaction, writes a backup, opens the source, asks about missing tables, copies and
 * commits. The tidy-up, the data check and the closing message follow the commit. Throughout the
 * run 執行中 makes closeEvent and reject refuse to close the window.
 */
#include "conversion/frm資料轉檔.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/資料庫壓縮.h"
#include "conversion/資料轉檔.h"
#include "common/檢核資料.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <optional>

namespace {

// Panel 1 of the status bar, and the message when another program has the database open.
const QString k先退出其他電腦 = "執行轉檔前請先確認其他電腦已經退出軟體!";
// Panel 3 while the older database is being read.
const QString k讀取中 = "讀取來源檔中...";

}  // namespace

frm資料轉檔::frm資料轉檔(QWidget* parent) : QDialog(parent) {
    setObjectName("frm資料轉檔");
    setWindowTitle("資料轉檔");
    setFont(fonts::application());

    auto 標籤 = [this](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    auto 按鈕 = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Otherwise Enter in the path field would press one of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    Label2 = 標籤("Label2", "將舊資料庫轉換成目前資料庫格式");
    QFont 標題字 = Label2->font();
    標題字.setBold(true);
    Label2->setFont(標題字);
    Label1 = 標籤("Label1", "來源檔路徑:");
    txt舊資料庫路徑 = new QLineEdit(this);
    txt舊資料庫路徑->setObjectName("txt舊資料庫路徑");
    cmd開啟舊資料庫檔案 = 按鈕("cmd開啟舊資料庫檔案", "...");

    Frame1 = new QGroupBox("完成進度", this);
    Frame1->setObjectName("Frame1");
    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lbl總進度 = new QLabel(Frame1);
    lbl總進度->setObjectName("lbl總進度");
    lbl總進度->setMinimumWidth(60);
    lbl總進度->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* 進度列 = new QHBoxLayout(Frame1);
    進度列->addWidget(ProgressBar1, 1);
    進度列->addWidget(lbl總進度);

    scmd開始 = 按鈕("scmd開始", "開始轉檔");
    scmd離開 = 按鈕("scmd離開", "回前畫面");

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        狀態欄[i] = new QLabel(StatusBar1);
        狀態欄[i]->setObjectName(QString("StatusBar1.Panel%1").arg(i + 1));
        狀態欄[i]->setFrameShape(QFrame::Panel);
        狀態欄[i]->setFrameShadow(QFrame::Sunken);
        // The stretch factors 3, 1 and 1 give the long warning the largest share of the bar.
        StatusBar1->addWidget(狀態欄[i], i == 0 ? 3 : 1);
    }

    auto* 路徑列 = new QHBoxLayout;
    路徑列->addWidget(Label1);
    路徑列->addWidget(txt舊資料庫路徑, 1);
    路徑列->addWidget(cmd開啟舊資料庫檔案);
    auto* 按鈕列 = new QHBoxLayout;
    按鈕列->addStretch();
    按鈕列->addWidget(scmd開始);
    按鈕列->addWidget(scmd離開);
    auto* 內容 = new QVBoxLayout;
    內容->setContentsMargins(12, 12, 12, 12);
    內容->addWidget(Label2);
    內容->addLayout(路徑列);
    內容->addWidget(Frame1);
    內容->addLayout(按鈕列);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(內容, 1);
    layout->addWidget(StatusBar1);

    connect(cmd開啟舊資料庫檔案, &QPushButton::clicked, this, [this] { 選擇檔案(); });
    connect(scmd開始, &QPushButton::clicked, this, [this] { 開始(); });
    connect(scmd離開, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, sizeHint().height());
    置中視窗(this);
    狀態欄[0]->setText(k先退出其他電腦);
    lbl總進度->clear();
}

void frm資料轉檔::選擇檔案() {
    dialogs::FileRequest r;
    r.directory = txt舊資料庫路徑->text();
    r.filter = "Microsoft Access 資料庫(*.mdb *.MDB)";
    const QString 檔名 = dialogs::chooseFile(r);
    // Cancelling the dialog keeps the path entered before. The absolute form does not depend on
    // the working directory.
    if (!檔名.isEmpty()) txt舊資料庫路徑->setText(QFileInfo(檔名).absoluteFilePath());
}

void frm資料轉檔::開始() {
    if (vb::trim(txt舊資料庫路徑->text()).isEmpty()) {
        dialogs::critical("請選擇來源檔路徑!", "訊息");
        return;
    }
    // The callbacks of the run write to this window's labels, so the window has to stay until the
    // run is over.
    執行中 = true;
    for (QPushButton* b : {scmd離開, scmd開始, cmd開啟舊資料庫檔案}) b->setEnabled(false);
    轉換資料庫();
    scmd離開->setEnabled(true);
    scmd開始->setEnabled(true);
    執行中 = false;
    // Reached after a failure or a declined question as well, since 轉換資料庫 returns normally in
    // those cases. Accepted therefore means that a run has ended, not that data were converted.
    done(QDialog::Accepted);
}

QString frm資料轉檔::轉檔前備份() {
    repaint();
    const QString 檔名 = 轉檔備份檔名(QDir::homePath(), 取得民國日期());
    try {
        備份資料庫(資料庫連線字串, 檔名, 資料庫密碼);
    } catch (const std::exception& e) {
        // The new text names the backup file and the cause. 轉換資料庫 catches it before any table has
        // been converted, so there is no conversion without a backup.
        throw std::runtime_error(QString("無法寫入轉檔前的備份檔 %1，資料沒有轉換。\n%2")
                                     .arg(QDir::toNativeSeparators(檔名), 錯誤說明(e))
                                     .toStdString());
    }
    return 檔名;
}

void frm資料轉檔::轉換資料庫() {
    lbl總進度->clear();
    BusyCursor busy;
    轉檔進度 進度;
    進度.資料表 = [this](int k, int n, const QString& 資料表) {
        // The bar starts at 1, so with five tables k = 1 shows it empty, k = 3 half full and k = 5
        // full. The label beside it gets its own figure from 進度百分比.
        ProgressBar1->setRange(1, n);
        ProgressBar1->setValue(k);
        lbl總進度->setText(進度百分比(k, n));
        // An empty name leaves the last table on display.
        if (!資料表.isEmpty()) 狀態欄[1]->setText(資料表);
        狀態欄[2]->clear();
        repaint();
    };
    進度.列 = [this](int r, int 總數) {
        const QString 百分比 = 進度百分比(r, 總數);
        // Rows that leave the percentage text as it is cost no repaint, which keeps large tables
        // from being slowed down by drawing.
        if (狀態欄[2]->text() == 百分比) return;
        狀態欄[2]->setText(百分比);
        StatusBar1->repaint();
    };
    轉檔結果 結果;
    // Held to the end of the run, the tidy-up and the data check included.
    std::optional<獨佔使用> 獨佔;
    try {
        // Taken inside the try, so that a failure to get it is reported below, but stored outside,
        // so that it outlasts the block.
        獨佔.emplace(資料庫連線字串);
        // Declared before the transaction and so destroyed after it: on an early exit the
        // transaction ends while its connection is still open. The connection itself is gone
        // before the tidy-up starts.
        auto 目前 = 開啟資料庫();
        // The backup is read under the conversion's write lock: it holds exactly the data that
        // the conversion replaces.
        sqldb::Transaction 交易(*目前);
        // The returned name is not needed here; what matters is that a failed backup throws and
        // ends the run.
        轉檔前備份();
        repaint();
        auto 舊 = 開啟舊資料庫(vb::trim(txt舊資料庫路徑->text()));
        // Tables that the older file lacks would end up empty: the clerk says whether to go on.
        if (const QStringList 缺少 = 來源缺少的資料表(*目前, *舊); !缺少.isEmpty()) {
            // The wait cursor is taken off for the question and put back if the clerk goes on.
            // Declining leaves without the commit, so the current data stay, and the backup
            // written above is not removed.
            busy.release();
            if (!dialogs::askYesNo("來源檔中沒有下列資料表，轉檔後這些資料表的資料將全部清除：\n" + 缺少.join("\n") +
                                  "\n\n確定要轉檔嗎?",
                              "訊息", dialogs::Icon::Question, 2))
                return;
            busy.acquire();
        }
        結果 = 轉換資料表(*目前, *舊, 進度);
        交易.commit();
    } catch (const std::exception& e) {
        busy.release();
        // Only a database error can report that the database is busy. For other exceptions the
        // cast gives null, and their own text is shown.
        const auto* d = dynamic_cast<const sqldb::Error*>(&e);
        dialogs::critical(d && d->busy() ? k先退出其他電腦 : 錯誤說明(e), "資料庫轉檔錯誤");
        return;
    }
    busy.release();
    // An empty 重整標記 means that the tidy-up still has to run. The conversion is already committed,
    // so a failure from here on does not undo it.
    if (結果.重整標記.isEmpty()) 重整資料();
    檢核資料();
    dialogs::message(轉檔完畢訊息(結果), dialogs::Buttons::Ok,
                     結果.未轉入.isEmpty() ? dialogs::Icon::Information : dialogs::Icon::Warning, "訊息");
}

void frm資料轉檔::重整資料() {
    repaint();
    資料庫交易("資料重整錯誤", [](sqldb::Connection& c) { 重整統一編號(c, 取得民國日期()); });
}

// The callback keeps a pointer to this window, so the source must not outlive it; 轉換資料庫 holds it
// in a local variable.
std::unique_ptr<RowSource> frm資料轉檔::開啟舊資料庫(const QString& 路徑) {
    return openAccessFile(路徑, [this] { 讀取中(); });
}

void frm資料轉檔::讀取中() {
    // Called many times during one reading, so the label is touched only when its text differs.
    // The events below are processed on every call, which keeps the window painted.
    if (狀態欄[2]->text() != k讀取中) {
        狀態欄[2]->setText(k讀取中);
        StatusBar1->repaint();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frm資料轉檔::closeEvent(QCloseEvent* event) {
    if (執行中) event->ignore();
    else QDialog::closeEvent(event);
}

// Escape and the 回前畫面 button come through here rather than through closeEvent, so the same guard
// is needed in both.
void frm資料轉檔::reject() {
    if (!執行中) QDialog::reject();
}

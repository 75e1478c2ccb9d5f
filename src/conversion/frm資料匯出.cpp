/*
 * Writes the customers to a text file picked in a save dialog and reports afterwards which of them
 * the file could not hold unchanged. The start button locks the window's buttons and runs 匯出資料,
 * which has the path checked, opens the database and hands the writer a callback for the progress
 * bar. The writer returns lists of customer codes, which 代號清單 shortens for the closing warning.
 */
#include "conversion/frm資料匯出.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/寫入目標.h"
#include "conversion/客戶文字檔.h"
#include "conversion/轉檔訊息.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// At most this many codes are named in a message; the rest are counted.
constexpr int k列出代號數 = 20;

// The number added is the total, not the remainder: 25 codes give the first 20 followed by " 等共 25
// 筆", while exactly 20 are listed with nothing added.
QString 代號清單(const QStringList& 代號) {
    QString 清單 = QStringList(代號.mid(0, k列出代號數)).join("、");
    if (代號.size() > k列出代號數) 清單 += QString(" 等共 %1 筆").arg(代號.size());
    return 清單;
}

}  // namespace

frm資料匯出::frm資料匯出(QWidget* parent) : QDialog(parent) {
    setObjectName("frm資料匯出");
    setWindowTitle("資料匯出");
    setFont(fonts::application());

    Frame1 = new QGroupBox("選擇一項欲匯出的資料", this);
    Frame1->setObjectName("Frame1");
    auto* 選項 = new QRadioButton("客戶資料", Frame1);
    選項->setObjectName("opt匯出資料(0)");
    選項->setChecked(true);
    opt匯出資料 << 選項;
    (new QVBoxLayout(Frame1))->addWidget(選項);

    scmd確定 = new QPushButton("開始匯出", this);
    scmd確定->setObjectName("scmd確定");
    scmd離開 = new QPushButton("回前畫面", this);
    scmd離開->setObjectName("scmd離開");
    for (QPushButton* b : {scmd確定, scmd離開}) b->setAutoDefault(false);
    prg進度 = new QProgressBar(this);
    prg進度->setObjectName("prg進度");
    // A range of 0 to 0 would make Qt show the moving busy bar; 0 to 1 at value 0 shows an empty
    // one.
    prg進度->setRange(0, 1);
    prg進度->setValue(0);

    auto* 按鈕列 = new QHBoxLayout;
    按鈕列->addStretch();
    按鈕列->addWidget(scmd確定);
    按鈕列->addWidget(scmd離開);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(prg進度);
    layout->addLayout(按鈕列);

    connect(scmd確定, &QPushButton::clicked, this, [this] {
        // Both buttons stay off until 匯出資料 returns, its message boxes included. A failed export is
        // caught in there and returns normally, so the buttons come back after an error too.
        scmd確定->setEnabled(false);
        scmd離開->setEnabled(false);
        repaint();
        匯出資料();
        scmd確定->setEnabled(true);
        scmd離開->setEnabled(true);
    });
    connect(scmd離開, &QPushButton::clicked, this, &QDialog::reject);

    resize(360, sizeHint().height());
    置中視窗(this);
    清除畫面欄位(this);
}

QString frm資料匯出::選擇匯出檔案() {
    repaint();
    dialogs::FileRequest r;
    r.save = true;  // the save dialog asks before it replaces a file
    r.title = "匯出「客戶資料」至";
    r.directory = "客戶.TXT";
    r.filter = "Export Files 匯出檔案(*.txt *.TXT)";
    return dialogs::chooseFile(r);
}

void frm資料匯出::匯出資料() {
    const QString 路徑 = 選擇匯出檔案();
    if (路徑.isEmpty()) return;
    BusyCursor busy;
    repaint();
    prg進度->setValue(0);
    匯出問題 問題;
    try {
        // The target is checked before the writer runs, and a refusal thrown here is shown in the
        // same error box as a failed export.
        確認寫入目標(資料庫連線字串, 路徑, "匯出檔");
        auto 連線 = 開啟資料庫();
        問題 = 匯出客戶文字檔(*連線, 路徑, [this](int 已寫, int 總數) {
            // With no customers the total of 0 becomes a maximum of 1, which avoids the busy bar.
            prg進度->setRange(0, qMax(總數, 1));
            prg進度->setValue(已寫);
            // Lets pending repaints through during the export. User input stays queued, so a click
            // cannot start anything in the middle of it.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        busy.release();
        dialogs::critical(轉檔錯誤訊息(e, "業務檔").訊息, "匯出資料錯誤");
        return;
    }
    busy.release();
    dialogs::info("資料匯出至檔案完畢!", "訊息");
    QStringList 說明;
    // Each list that is not empty adds one paragraph; when all three are empty, the message above
    // is the last one.
    if (!問題.無法表示代號.isEmpty())
        說明 << "下列客戶的資料含有 Big5 沒有的字元，這些字元在檔案中寫成「?」：\n" + 代號清單(問題.無法表示代號);
    if (!問題.改寫代號.isEmpty())
        說明 << "下列客戶的資料含有「,」或換行，檔案中「,」寫成全形的「，」，換行寫成空白：\n" + 代號清單(問題.改寫代號);
    if (!問題.空值記號代號.isEmpty())
        說明 << "下列客戶有資料只是一個「;」，檔案中「;」代表沒有資料，匯入時這些資料會成為空白：\n" +
                    代號清單(問題.空值記號代號);
    if (!說明.isEmpty()) dialogs::warning(說明.join("\n\n"), "訊息");
}

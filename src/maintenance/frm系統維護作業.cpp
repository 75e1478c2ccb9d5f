/*
 * Runs the upkeep jobs on the database from one window and records when the last compaction and
 * backup took place. Each button leads to one private method or to a modal window; the static
 * methods open their own connection and need no window. The times and the password share the first
 * row of 使用者資料. A job stamps its time only after it has succeeded, and a busy cursor is released
 * before a message is shown. The constructor reads the stored times first and then proposes a
 * backup file name.
 */
#include "maintenance/frm系統維護作業.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/vb.h"
#include "common/密碼雜湊.h"
#include "common/工具列.h"
#include "common/狀態列.h"
#include "common/報表公司資訊.h"
#include "common/資料庫壓縮.h"
#include "conversion/frm資料匯入.h"
#include "conversion/frm資料匯出.h"
#include "conversion/frm資料轉檔.h"
#include "common/檢核資料.h"
#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keypreview.h"
#include "platform/lineedit.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// "2011/04/08  下午 03:04:05": the date, two blanks, the time of day as a Traditional Chinese
// setting writes it.
QString 時間戳記() {
    // One reading of the clock serves both parts, so date and time cannot disagree around
    // midnight.
    const QDateTime now = clock_::now();
    const QTime t = now.time();
    // Hours 0 and 12 both become 12: 00:05:09 is written 上午 12:05:09, 12:05:09 is 下午 12:05:09 and
    // 15:04:05 is 下午 03:04:05.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return now.date().toString("yyyy/MM/dd") + "  " + (t.hour() < 12 ? "上午 " : "下午 ") +
           QString("%1:%2:%3")
               .arg(hour12, 2, 10, QChar('0'))
               .arg(t.minute(), 2, 10, QChar('0'))
               .arg(t.second(), 2, 10, QChar('0'));
}

void 顯示時間(QLabel* 標籤) {
    // A label does not paint its own Window colour unless auto-fill is on.
    標籤->setAutoFillBackground(true);
    QPalette p = 標籤->palette();
    p.setColor(QPalette::Window, 色彩(12648447));
    p.setColor(QPalette::WindowText, 色彩(255));
    標籤->setPalette(p);
    標籤->setMinimumWidth(200);
}

}  // namespace

frm系統維護作業::frm系統維護作業() {
    setObjectName("frm系統維護作業");
    setWindowTitle("系統維護作業");

    Toolbar1 = 建立工具列(this, btn離開);
    // Connected to the whole toolbar, so an action added to it later would close the window too.
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this] { close(); });

    auto 按鈕 = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    auto 標籤 = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        顯示時間(l);
        return l;
    };

    auto* fra資料重整 = new QGroupBox("資料重整", this);
    cmd資料重整 = 按鈕("cmd資料重整", "資料重整");
    lbl重整時間 = 標籤("lbl重整時間");
    auto* g1 = new QHBoxLayout(fra資料重整);
    g1->addWidget(cmd資料重整);
    g1->addWidget(new QLabel("上次資料重整時間:", this));
    g1->addWidget(lbl重整時間, 1);

    auto* fra資料備份 = new QGroupBox("資料備份", this);
    txt資料備份目錄名稱 = new QLineEdit(this);
    txt資料備份目錄名稱->setObjectName("txt資料備份目錄名稱");
    cmd瀏覽 = 按鈕("cmd瀏覽", "...");
    cmd資料備份 = 按鈕("cmd資料備份", "資料備份");
    lbl備份時間 = 標籤("lbl備份時間");
    auto* g2 = new QGridLayout(fra資料備份);
    g2->addWidget(new QLabel("資料備份目錄名稱:", this), 0, 0);
    g2->addWidget(txt資料備份目錄名稱, 0, 1, 1, 2);
    g2->addWidget(cmd瀏覽, 0, 3);
    g2->addWidget(cmd資料備份, 1, 0);
    g2->addWidget(new QLabel("上次資料備份時間:", this), 1, 1);
    g2->addWidget(lbl備份時間, 1, 2, 1, 2);
    g2->setColumnStretch(2, 1);

    auto* fra變更密碼 = new QGroupBox("變更密碼", this);
    // Builds a password box for at most 20 characters. The limit lies in the box alone; 變更密碼 does
    // not check the length.
    auto 密碼欄 = [this](const QString& name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        lineedit::setMaxLength(box, 20);
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet("lineedit-password-character: 42");  // "*"
        // Keeps input methods out, so that no composition text is shown while a password is typed.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        return box;
    };
    txt舊的密碼 = 密碼欄("txt舊的密碼");
    txt新的密碼 = 密碼欄("txt新的密碼");
    txt確認新的密碼 = 密碼欄("txt確認新的密碼");
    cmd變更密碼 = 按鈕("cmd變更密碼", "變更密碼");
    auto* g3 = new QGridLayout(fra變更密碼);
    g3->addWidget(new QLabel("舊的密碼:", this), 0, 0);
    g3->addWidget(txt舊的密碼, 0, 1);
    g3->addWidget(new QLabel("新的密碼:", this), 1, 0);
    g3->addWidget(txt新的密碼, 1, 1);
    g3->addWidget(new QLabel("確認新的密碼:", this), 2, 0);
    g3->addWidget(txt確認新的密碼, 2, 1);
    g3->addWidget(cmd變更密碼, 2, 2);

    // The import chooser, the export and the conversion are shown modally from their buttons.
    auto* fra資料維護 = new QGroupBox("資料維護", this);
    scmd資料轉檔 = 按鈕("scmd資料轉檔", "資料轉檔");
    scmd資料匯入 = 按鈕("scmd資料匯入", "資料匯入");
    scmd資料匯出 = 按鈕("scmd資料匯出", "資料匯出");
    auto* g4 = new QHBoxLayout(fra資料維護);
    g4->addWidget(scmd資料轉檔);
    g4->addWidget(scmd資料匯入);
    g4->addWidget(scmd資料匯出);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    for (QGroupBox* frame : {fra資料重整, fra資料備份, fra變更密碼, fra資料維護}) body->addWidget(frame);
    StatusBar1 = 建立系統日期狀態列(this);
    排列工作視窗(this, Toolbar1, body, StatusBar1);

    // The focus order differs from the layout: 資料匯入 comes before 資料轉檔, although it stands to its
    // right.
    const QList<QWidget*> 順序 = {cmd資料重整, txt資料備份目錄名稱, cmd瀏覽,        cmd資料備份,
                                 txt舊的密碼, txt新的密碼,         txt確認新的密碼, cmd變更密碼,
                                 scmd資料匯入, scmd資料轉檔,       scmd資料匯出};
    for (int i = 1; i < 順序.size(); ++i) setTabOrder(順序[i - 1], 順序[i]);

    connect(cmd資料重整, &QPushButton::clicked, this, [this] { 資料重整(); });
    connect(cmd資料備份, &QPushButton::clicked, this, [this] { 資料備份(); });
    connect(cmd瀏覽, &QPushButton::clicked, this, [this] { 瀏覽(); });
    connect(cmd變更密碼, &QPushButton::clicked, this, [this] { 變更密碼按下(); });
    connect(scmd資料匯入, &QPushButton::clicked, this, [this] {
        // The window lives on the stack of this handler and is destroyed once showModal returns.
        frm資料匯入 匯入(this);
        dialogs::showModal(匯入);
    });
    connect(scmd資料轉檔, &QPushButton::clicked, this, [this] {
        frm資料轉檔 轉檔(this);
        dialogs::showModal(轉檔);
    });
    connect(scmd資料匯出, &QPushButton::clicked, this, [this] {
        frm資料匯出 匯出(this);
        dialogs::showModal(匯出);
    });

    keypreview::install(this, [this](QKeyEvent* e) {
        if (!keypreview::isEnter(e)) return false;
        keypreview::moveFocusOn(this);
        return true;
    });
    // Has to follow the creation of the boxes, since findChildren sees only those that exist by
    // now.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->installEventFilter(this);

    resize(520, sizeHint().height());
    置中視窗(this);
    清除畫面欄位(this);
    QString 備份時間, 重整時間;
    // Comes before 預設備份檔名, which reads 報表公司名稱, because this call also runs 取得報表公司資訊.
    取得上次備份時間與重整時間(備份時間, 重整時間);
    lbl備份時間->setText(備份時間);
    lbl重整時間->setText(重整時間);
    txt資料備份目錄名稱->setText(預設備份檔名());
}

QString frm系統維護作業::預設備份檔名() {
    // With the name ABCDEF on 1130507 the file is ABCD-1130507.db in the home folder; a second
    // backup on the same day is offered the same name.
    return QDir(QDir::homePath()).filePath(報表公司名稱.left(4) + "-" + 取得民國日期() + ".db");
}

void frm系統維護作業::取得上次備份時間與重整時間(QString& 備份時間, QString& 重整時間) {
    // Cleared first, so that a missing row or an error leaves both results empty rather than
    // holding the caller's old text.
    備份時間.clear();
    重整時間.clear();
    BusyCursor busy;
    try {
        auto c = 開啟資料庫();
        const sqldb::Rows r = c->query("SELECT 備份時間, 重整時間 FROM 使用者資料 LIMIT 1");
        if (!r.empty()) {
            備份時間 = vb::trim(vb::text(r.rows[0][0]));
            重整時間 = vb::trim(vb::text(r.rows[0][1]));
        }
        // Uses the connection that is already open; an error here is reported under the same title
        // as a failed read of the times.
        取得報表公司資訊(*c);
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("取得上次備份時間與重整時間錯誤", e);
    }
}

void frm系統維護作業::儲存備份時間與重整時間(const QString& 備份時間, const QString& 重整時間) {
    // A blank text becomes NULL, which coalesce in the update takes as "keep the stored value". A
    // caller can thus set one time and pass an empty text for the other.
    auto 值 = [](const QString& s) { return vb::trim(s).isEmpty() ? QVariant() : QVariant(vb::trim(s)); };
    BusyCursor busy;
    try {
        auto c = 開啟資料庫();
        // The rowid pins the update to the row just found; with no row yet, one is inserted and a
        // blank time is stored as NULL.
        const QVariant first = c->scalar("SELECT rowid FROM 使用者資料 LIMIT 1");
        if (first.isValid())
            c->exec("UPDATE 使用者資料 SET 備份時間 = coalesce(?1, 備份時間), "
                    "重整時間 = coalesce(?2, 重整時間) WHERE rowid = ?3",
                    {值(備份時間), 值(重整時間), first});
        else
            c->exec("INSERT INTO 使用者資料 (備份時間, 重整時間) VALUES (?1, ?2)",
                    {值(備份時間), 值(重整時間)});
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("儲存備份時間與重整時間錯誤", e);
    }
}

// Checks the old password, then replaces the stored value only if it is still the one that was
// checked. The result separates a refusal, which the caller must report, from an error, which has
// already been shown here.
frm系統維護作業::密碼變更 frm系統維護作業::變更密碼(const QString& 舊的密碼, const QString& 新的密碼) {
    BusyCursor busy;
    try {
        auto c = 開啟資料庫();
        const sqldb::Rows r = c->query("SELECT rowid, 密碼 FROM 使用者資料 LIMIT 1");
        if (r.empty()) return 密碼變更::拒絕;
        const QVariant 儲存值 = r.rows[0][1];
        if (儲存值.isValid() && !核對密碼(舊的密碼, 儲存值)) return 密碼變更::拒絕;
        // An empty password is kept as the empty text: no password. The hash is slow on
        // purpose, so it is made outside any lock; the update then only takes effect on the
        // value that was checked.
        const QString 新值 = 新的密碼.isEmpty() ? QString("") : 密碼雜湊(新的密碼);
        // IS also matches NULL with NULL, where = would find no row. If another session has
        // changed the password since the read, no row is updated and the change is refused.
        return c->exec("UPDATE 使用者資料 SET 密碼 = ?1 WHERE rowid = ?2 AND 密碼 IS ?3",
                       {新值, r.rows[0][0], 儲存值}) == 1
                   ? 密碼變更::已變更
                   : 密碼變更::拒絕;
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("變更密碼錯誤", e);
        return 密碼變更::失敗;
    }
}

void frm系統維護作業::資料重整() {
    // A damaged file is rebuilt at once; the data check runs on a file that can be read. The
    // file is read through once: the compaction goes by what this check found.
    BusyCursor busy;
    // Stays empty when the check throws a sqldb::Error.
    std::optional<檔案狀態> 狀態;
    try {
        狀態 = 檢查資料庫檔案(資料庫連線字串, 資料庫密碼, true);
    } catch (const sqldb::Error&) {
        // A missing or busy file: the compaction tells why.
    }
    // An empty 狀態 also compares unequal to 損壞, so the data check is skipped only for a file found
    // to be damaged.
    if (狀態 != 檔案狀態::損壞) {
        busy.release();
        檢核資料();
        busy.acquire();
    }
    // Holds a value only when the file was rebuilt; the closing message depends on it.
    std::optional<重建結果> 重建;
    try {
        重建 = 重整資料庫(資料庫連線字串, 暫存資料庫路徑(), 資料庫密碼, 狀態);
    } catch (const std::exception& e) {
        busy.release();
        dialogs::critical(重建錯誤說明(e, 資料庫連線字串), "錯誤");
        // Leaves before the stamp is made, so the label and the table keep the time of the last
        // successful run.
        return;
    }
    const QString 戳記 = 時間戳記();
    lbl重整時間->setText(戳記);
    // The empty first argument leaves the stored backup time as it is.
    儲存備份時間與重整時間("", 戳記);
    busy.release();
    // A damaged file was rebuilt from its rows: the clerk hears what became of them.
    if (重建) dialogs::message("資料庫已重整成功!\n" + 重建說明(*重建), dialogs::Buttons::Ok,
                               重建有損失(*重建) ? dialogs::Icon::Warning : dialogs::Icon::Information, "訊息");
    else dialogs::info("資料庫已重整成功!", "訊息");
}

void frm系統維護作業::資料備份() {
    BusyCursor busy;
    try {
        // Takes the target from the box as it stands, so a path typed by hand works as well as one
        // chosen with 瀏覽.
        備份資料庫(資料庫連線字串, txt資料備份目錄名稱->text(), 資料庫密碼);
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("錯誤", e);
        return;
    }
    const QString 戳記 = 時間戳記();
    lbl備份時間->setText(戳記);
    // The counterpart of the call in 資料重整: only the backup time is replaced.
    儲存備份時間與重整時間(戳記, "");
    busy.release();
    dialogs::info("資料庫已備份成功!", "訊息");
}

void frm系統維護作業::瀏覽() {
    dialogs::FileRequest r;
    r.save = true;
    // The dialog is started from the full text of the box, file name included.
    r.directory = txt資料備份目錄名稱->text();
    r.filter = "資料庫(*.db)";
    const QString 檔名 = dialogs::chooseFile(r);
    // An empty result means that no file was chosen, and the box keeps its text.
    if (!檔名.isEmpty()) txt資料備份目錄名稱->setText(QFileInfo(檔名).absoluteFilePath());
}

void frm系統維護作業::變更密碼按下() {
    // Compared before the database is touched; the old password stays in its box, so that only the
    // new one has to be typed again.
    if (txt新的密碼->text() != txt確認新的密碼->text()) {
        dialogs::critical("新的密碼與確認新的密碼不一樣!請重新輸入!", "訊息");
        txt新的密碼->clear();
        txt確認新的密碼->clear();
        txt新的密碼->setFocus();
        return;
    }
    switch (變更密碼(txt舊的密碼->text(), txt新的密碼->text())) {
    case 密碼變更::已變更: dialogs::info("密碼變更成功!", "訊息"); break;
    case 密碼變更::拒絕: dialogs::critical("密碼輸入錯誤!", "訊息"); break;
    // 變更密碼 has already shown the error, so a second message would repeat it.
    case 密碼變更::失敗: break;
    }
    // Whatever the outcome, no password stays in the boxes, and the next attempt starts from the
    // old one.
    txt舊的密碼->clear();
    txt新的密碼->clear();
    txt確認新的密碼->clear();
    txt舊的密碼->setFocus();
}

bool frm系統維護作業::eventFilter(QObject* watched, QEvent* event) {
    // The cast holds because the constructor installs this filter on line edits only.
    if (event->type() == QEvent::FocusIn) 全選欄位文字(static_cast<QLineEdit*>(watched));
    return QWidget::eventFilter(watched, event);
}

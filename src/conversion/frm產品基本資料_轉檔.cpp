/*
 * Imports products from an Access table: the window supplies the reader and five read-only boxes,
 * and the free function 匯入產品資料 does the conversion. That function finds the source columns, orders
 * the rows and gives 逐筆匯入 a callback that builds one row at a time. Each built row passes through
 * 顯示, which the window uses to fill its boxes. The column table, the boxes and the values of a row
 * share one order.
 */
#include "conversion/frm產品基本資料_轉檔.h"

#include "conversion/rowsource.h"
#include "platform/vb.h"
#include "platform/lineedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The columns of 品名資料 with their widths (0: a number) and the 產品資料 columns they come from.
struct 產品欄 {
    const char* 欄名;
    int 寬度;
    const char* 來源欄;
};
const 產品欄 k產品欄[] = {
    {"品名代號", 20, "產品編號"}, {"建檔日期", 7, "建檔日期"}, {"發票品名", 50, "產品名稱"},
    {"單價", 0, "單價"},          {"備註", 50, "備註"},
};
// Positions in k產品欄, which must change when its entries are reordered.
constexpr int k建檔日期 = 1, k品名 = 2;

}  // namespace

frm產品基本資料_轉檔::frm產品基本資料_轉檔(QWidget* parent)
    : 匯入視窗("匯入「產品基本資料」", "lst重複產品名稱", "重複產品名稱", parent) {
    setObjectName("frm產品基本資料_轉檔");
    lst重複產品名稱 = lst重複名稱;
    資料檔 = "產品檔";
    // With only option 1 left to choose, 讀取 and 存入 can ignore their option.
    opt資料[0]->setEnabled(false);
    opt資料[2]->setEnabled(false);
    opt資料[1]->setChecked(true);

    auto* grid = new QGridLayout(自有區);
    grid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    auto box = [&](const char* name, const char* caption, int limit) {
        auto* b = new QLineEdit(自有區);
        b->setObjectName(name);
        lineedit::setMaxLength(b, limit);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Three label and box pairs fill a grid row: the fifth (i = 4) lands in row 1, columns 2
        // and 3.
        grid->addWidget(new QLabel(caption, 自有區), i / 3, (i % 3) * 2);
        grid->addWidget(b, i / 3, (i % 3) * 2 + 1);
        ++i;
        return b;
    };
    txt品名代號 = box("txt品名代號", "品名代號:", 20);
    txt建檔日期 = box("txt建檔日期", "建檔日期:", 7);
    txt發票品名 = box("txt發票品名", "發票品名:", 50);
    txt單價 = box("txt單價", "單價:", 10);
    txt備註 = box("txt備註", "備註:", 50);
}

QString frm產品基本資料_轉檔::來源篩選(int 選項) const {
    switch (選項) {
    case 0: return "dBase 資料(*.dbf *.DBF)";
    case 1: return "Microsoft Access 資料庫(*.mdb *.MDB)";
    default: return "產品資料(產品.txt)(*.txt *.TXT)";
    }
}

sqldb::Rows frm產品基本資料_轉檔::讀取(int, const QString& 路徑) {
    return openAccessFile(路徑)->read("產品資料");
}

void frm產品基本資料_轉檔::存入(int, const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
                              const std::function<void()>& 每筆之後) {
    const QList<QLineEdit*> 欄 = {txt品名代號, txt建檔日期, txt發票品名, txt單價, txt備註};
    匯入產品資料(
        來源, 目標, 計數,
        [&](const QVariantList& 值) {
            for (int i = 0; i < 欄.size(); ++i) 欄[i]->setText(vb::text(值[i]));
        },
        每筆之後);
}

dialogs::Icon frm產品基本資料_轉檔::路徑訊息圖示(int) const { return dialogs::Icon::Warning; }

void 匯入產品資料(const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
                  const std::function<void(const QVariantList&)>& 顯示, const std::function<void()>& 每筆之後) {
    QStringList 欄名, 來源欄名;
    for (const 產品欄& c : k產品欄) 欄名 << c.欄名, 來源欄名 << c.來源欄;
    const QVector<int> 位置 = 來源欄位置(來源, 來源欄名);
    // Holds source row numbers sorted by 產品編號, so the callback's r is a place in that order and
    // not a source row.
    const QVector<int> 順序 = 依欄排序(來源, 位置[0]);
    計數.總筆數 = 來源.count();
    逐筆匯入(目標, "品名資料", 欄名, 來源.count(),
             [&](int r) {
                 QVariantList 值;
                 bool 拒絕 = false;
                 for (int i = 0; i < 位置.size(); ++i) {
                     QString 文字 = vb::text(來源.rows[順序[r]].value(位置[i]));
                     if (i == k建檔日期) {
                         try {
                             // When this throws, 文字 keeps the text as read, so a refused row is
                             // still built in full and shown.
                             文字 = 舊建檔日期(文字);
                         } catch (const std::runtime_error&) {
                             拒絕 = true;  // a date before 1912
                         }
                     }
                     // Width 0 selects the number branch, so 單價 is stored as a number and the
                     // other columns as text.
                     值 << (k產品欄[i].寬度 ? QVariant(欄內文字(文字, k產品欄[i].寬度)) : QVariant(vb::val(文字)));
                 }
                 if (顯示) 顯示(值);
                 return 匯入列{值, 值[k品名].toString(), 拒絕};
             },
             計數, 每筆之後);
}

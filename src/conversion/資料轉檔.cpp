#include "conversion/資料轉檔.h"

#include "common/createdb.h"
#include "common/mod一般.h"
#include "common/密碼雜湊.h"
#include "conversion/匯入程序.h"
#include "platform/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

// The company row of a database whose older file brought none: nothing made up that could reach a
// printed invoice, only the program's own credit line; the clerk fills in the company window.
const char* const k公司欄[] = {"公司名稱", "請款名稱", "公司地址", "電話", "傳真", "統一編號"};

// A name of the schema as SQL: tables come from the database's own list, never from typed text.
QString 識別名(const QString& 名稱) { return '"' + QString(名稱).replace('"', "\"\"") + '"'; }

struct 欄位 {
    QString 名稱;
    bool 數值 = false;
    int 寬度 = 0;  // characters; 0: no limit
    bool 建檔日期 = false;
};

// The columns of a table in their order, with what each can hold: a numeric column (SQLite's
// numeric affinities), and a text column's width from its CHECK (length(column) <= width). A
// record's identity is not among them: the database gives each row its own.
QVector<欄位> 資料表欄位(sqldb::Connection& c, const QString& 表) {
    static const QRegularExpression 寬度規則(R"re(length\s*\(\s*"?([^\s"()]+)"?\s*\)\s*<=\s*(\d+))re");
    QHash<QString, int> 寬度;
    const QString sql = vb::text(c.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", {表}));
    for (auto m = 寬度規則.globalMatch(sql); m.hasNext();) {
        const QRegularExpressionMatch 一個 = m.next();
        寬度.insert(一個.captured(1).toLower(), 一個.captured(2).toInt());
    }
    QVector<欄位> 欄;
    for (const QVariantList& r : c.query("PRAGMA table_info(" + 識別名(表) + ")").rows) {
        const QString 型別 = r[2].toString().toUpper();
        if (型別 == "INTEGER" && r[5].toInt() == 1) continue;
        const bool 文字 = 型別.isEmpty() || 型別.contains("CHAR") || 型別.contains("CLOB") || 型別.contains("TEXT") ||
                          型別.contains("BLOB");
        欄 << 欄位{r[1].toString(), 型別.contains("INT") || !文字, 寬度.value(r[1].toString().toLower()),
                   r[1].toString() == "建檔日期"};
    }
    return 欄;
}

// What a column takes of an older value's text; nothing when it cannot hold it (it keeps its
// default then).
std::optional<QVariant> 欄位值(const 欄位& 欄, QString 文字) {
    // A date column of the older file: the ROC date text that the column holds.
    if (const QDate 日期 = 欄.建檔日期 ? 資料庫日期(文字) : QDate(); 日期.isValid()) {
        if (日期.year() < 1912) return std::nullopt;
        const QString 民國 = 民國日期文字(日期);
        文字 = 欄.寬度 == 9 ? 民國.left(3) + '-' + 民國.mid(3, 2) + '-' + 民國.mid(5) : 民國;
    }
    if (欄.數值) return vb::isNumeric(文字) ? std::optional<QVariant>(vb::val(文字)) : std::nullopt;
    if (欄.寬度 > 0 && 文字.toUcs4().size() > 欄.寬度) return std::nullopt;
    return QVariant(文字);
}

// Copies the older rows into the emptied table 表; returns how many rows it refused.
int 複製資料列(sqldb::Connection& c, const QString& 表, const sqldb::Rows& 來源, const 轉檔進度& 進度) {
    const QVector<欄位> 欄 = 資料表欄位(c, 表);
    QVector<int> 位置;
    for (const 欄位& f : 欄) 位置 << columnIndex(來源, f.名稱);
    // One INSERT for each set of columns that have a value; the others keep their defaults.
    std::map<QString, std::unique_ptr<sqldb::Statement>> 新增;
    int 拒絕 = 0;
    for (int r = 0; r < 來源.count(); ++r) {
        QStringList 名稱;
        QVariantList 值;
        for (int i = 0; i < 欄.size(); ++i) {
            if (位置[i] < 0) continue;
            const std::optional<QVariant> v = 欄位值(欄[i], vb::trim(vb::text(來源.rows[r].value(位置[i]))));
            if (!v) continue;
            名稱 << 識別名(欄[i].名稱);
            值 << *v;
        }
        std::unique_ptr<sqldb::Statement>& 語句 = 新增[名稱.join(", ")];
        if (!語句) {
            QStringList marks;
            for (int i = 1; i <= 名稱.size(); ++i) marks << QString("?%1").arg(i);
            語句 = std::make_unique<sqldb::Statement>(
                c, 名稱.isEmpty() ? "INSERT INTO " + 識別名(表) + " DEFAULT VALUES"
                                  : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(識別名(表), 名稱.join(", "), marks.join(", ")));
        }
        if (!存入一列(*語句, 值)) ++拒絕;
        if (進度.列) 進度.列(r + 1, 來源.count());
    }
    return 拒絕;
}

// Older files keep login passwords in clear: each becomes the program's hash.
void 雜湊舊密碼(sqldb::Connection& c) {
    for (const QVariantList& r : c.query("SELECT rowid, 密碼 FROM 使用者資料 WHERE 密碼 <> ''").rows)
        c.exec("UPDATE 使用者資料 SET 密碼 = ?1 WHERE rowid = ?2", {密碼雜湊(r[1].toString()), r[0]});
}

bool 有資料列(sqldb::Connection& c, const QString& 表) {
    return c.scalar("SELECT 1 FROM " + 識別名(表) + " LIMIT 1").isValid();
}

}  // namespace

QStringList 轉檔資料表(sqldb::Connection& 目前) {
    QStringList 表;
    for (const QVariantList& r :
         目前.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                    "ORDER BY rowid")
             .rows)
        if (!由觸發維護(目前, r[0].toString())) 表 << r[0].toString();
    return 表;
}

QStringList 來源缺少的資料表(sqldb::Connection& 目前, RowSource& 舊) {
    QSet<QString> 舊表;  // the names in lower case
    for (const QString& t : 舊.tables()) 舊表.insert(t.toLower());
    QStringList 缺少;
    bool 有共同資料表 = false;
    for (const QString& t : 轉檔資料表(目前)) {
        if (t == k工作站資料表) continue;
        if (舊表.contains(t.toLower())) 有共同資料表 = true;
        else 缺少 << t;
    }
    // A wrong file would otherwise empty every table.
    if (!有共同資料表) throw SourceError(SourceError::Kind::NoTable, "來源檔中沒有本系統的任何資料表，資料沒有轉換。");
    return 缺少;
}

轉檔結果 轉換資料表(sqldb::Connection& 目前, RowSource& 舊, const 轉檔進度& 進度) {
    來源缺少的資料表(目前, 舊);
    const QStringList 表 = 轉檔資料表(目前);
    QHash<QString, QString> 舊表;  // by the name in lower case
    for (const QString& t : 舊.tables()) 舊表.insert(t.toLower(), t);

    轉檔結果 結果;
    for (int k = 0; k < 表.size(); ++k) {
        const QString t = vb::trim(表[k]);
        const bool 保留 = t == k工作站資料表;
        if (進度.資料表) 進度.資料表(k + 1, int(表.size()), 保留 ? QString() : t);
        if (保留) continue;
        目前.exec("DELETE FROM " + 識別名(t));
        const auto 來源名 = 舊表.constFind(t.toLower());
        if (來源名 == 舊表.cend()) continue;
        sqldb::Rows 來源;
        try {
            來源 = 舊.read(*來源名);
        } catch (const SourceError& e) {
            if (e.kind() != SourceError::Kind::NoTable) throw;
        }
        if (const int 拒絕 = 複製資料列(目前, t, 來源, 進度)) 結果.未轉入 << qMakePair(t, 拒絕);
    }

    雜湊舊密碼(目前);
    if (!有資料列(目前, "使用者資料")) 目前.exec("INSERT INTO 使用者資料 (使用者) VALUES ('demo')");
    if (有資料列(目前, "公司基本資料")) {
        結果.重整標記 = vb::trim(vb::text(目前.scalar("SELECT 重整 FROM 公司基本資料 LIMIT 1")));
    } else {
        QStringList 名稱, marks;
        QVariantList 值;
        for (const char* 欄 : k公司欄) {
            名稱 << 欄;
            marks << QString("?%1").arg(名稱.size());
            值 << QString("");
        }
        目前.exec(QString("INSERT INTO 公司基本資料 (%1, 系統設定) VALUES (%2, ?%3)")
                      .arg(名稱.join(", "), marks.join(", "))
                      .arg(名稱.size() + 1),
                  值 << 系統設定字樣);
    }
    return 結果;
}

void 重整統一編號(sqldb::Connection& 目前, const QString& 今天) {
    目前.exec("UPDATE 發票列印作業 SET 統一編號 = '' WHERE 統一編號 IS NULL");
    目前.exec(
        "UPDATE 發票列印作業 SET 統一編號 = "
        "(SELECT coalesce(trim(客戶資料.統一編號, ' '), '') FROM 客戶資料 "
        "WHERE 客戶資料.客戶代號 = trim(發票列印作業.客戶代號, ' ')) "
        "WHERE 統一編號 = '' AND EXISTS "
        "(SELECT 1 FROM 客戶資料 WHERE 客戶資料.客戶代號 = trim(發票列印作業.客戶代號, ' '))");
    目前.exec("UPDATE 公司基本資料 SET 重整 = ?1", {今天});
}

QString 進度百分比(int k, int n) { return vb::format(n > 0 ? 100.0 * k / n : 0, "0") + " %"; }

QString 轉檔備份檔名(const QString& 資料夾, const QString& 日期) {
    const QDir 目錄(資料夾);
    QString 檔名 = 目錄.filePath(日期 + ".db");
    // A dangling link is taken too: renaming onto it would replace it.
    for (int i = 2; QFileInfo::exists(檔名) || QFileInfo(檔名).isSymLink(); ++i)
        檔名 = 目錄.filePath(QString("%1-%2.db").arg(日期).arg(i));
    return 檔名;
}

QString 轉檔完畢訊息(const 轉檔結果& 結果) {
    QString 訊息 = "資料轉檔完畢！";
    if (結果.未轉入.isEmpty()) return 訊息;
    訊息 += "\n\n下列資料表有資料列因代號重複、空白或不合欄位規定而未轉入：";
    for (const auto& [表, 筆數] : 結果.未轉入) 訊息 += QString("\n%1 %2 筆").arg(表).arg(筆數);
    return 訊息;
}

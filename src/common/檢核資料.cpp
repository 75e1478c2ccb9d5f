#include "common/檢核資料.h"

#include "common/database.h"
#include "platform/vb.h"
#include "platform/busycursor.h"

#include <QStringList>

namespace {

const QStringList 縣名 = {"高雄縣", "台南縣", "臺南縣", "台中縣", "臺中縣"};

const QStringList 鄉鎮名 = {
    // Taipei County
    "板橋市", "三重市", "中和市", "永和市", "新莊市", "新店市", "土城市", "蘆洲市", "樹林市",
    "汐止市", "鶯歌鎮", "三峽鎮", "淡水鎮", "瑞芳鎮", "五股鄉", "泰山鄉", "林口鄉", "深坑鄉",
    "石碇鄉", "坪林鄉", "三芝鄉", "石門鄉", "八里鄉", "平溪鄉", "雙溪鄉", "貢寮鄉", "金山鄉",
    "萬里鄉", "烏來鄉",
    // Kaohsiung County
    "鳳山市", "岡山鎮", "旗山鎮", "美濃鎮", "大寮鄉", "林園鄉", "仁武鄉", "大樹鄉", "鳥松鄉",
    "梓官鄉", "大社鄉", "燕巢鄉", "茄萣鄉", "阿蓮鄉", "湖內鄉", "彌陀鄉", "內門鄉", "六龜鄉",
    "永安鄉", "杉林鄉", "田寮鄉", "甲仙鄉", "桃源鄉", "茂林鄉", "橋頭鄉", "三民鄉", "路竹鄉",
    // Tainan County
    "鹽水鎮", "白河鎮", "柳營鄉", "後壁鄉", "東山鄉", "麻豆鄉", "下營鄉", "六甲鄉", "官田鄉",
    "大內鄉", "佳里鎮", "學甲鎮", "西港鄉", "七股鄉", "將軍鄉", "北門鄉", "新化鎮", "善化鎮",
    "新市鄉", "安定鄉", "山上鄉", "玉井鄉", "楠西鄉", "南化鄉", "左鎮鄉", "仁德鄉", "歸仁鄉",
    "關廟鄉", "龍崎鄉", "永康市", "新營市",
    // Taichung County
    "豐原市", "東勢鎮", "大甲鎮", "清水鎮", "沙鹿鎮", "梧棲鎮", "后里鄉", "神岡鄉", "潭子鄉",
    "大雅鄉", "新社鄉", "石岡鄉", "外埔鄉", "大安鄉", "烏日鄉", "大肚鄉", "龍井鄉", "霧峰鄉",
    "太平市", "大里市", "和平鄉"};

short 尋找位置(const QString& 地址, const QStringList& 名單) {
    for (const QString& 名 : 名單) {
        const qsizetype i = 地址.indexOf(名);
        if (i >= 0) return short(i + 1);
    }
    return 0;
}

const QStringList 地址欄位 = {"通訊地址", "送貨地址1", "送貨地址2", "送貨地址3"};
// The width of the address columns. "北縣" becoming "新北市" makes an address one character
// longer; a full-width address that would no longer fit is left as it was, so that one address
// cannot make the whole conversion fail at every check.
constexpr int 地址長度 = 80;

}  // namespace

short 尋找縣名位置(const QString& 地址) { return 尋找位置(地址, 縣名); }

short 尋找鄉鎮名位置(const QString& 地址) { return 尋找位置(地址, 鄉鎮名); }

std::optional<QString> 轉換地址(const QString& 地址) {
    QString t = vb::trim(地址);
    bool changed = false;
    for (const QString 舊名 : {"台北縣", "臺北縣", "北縣"}) {
        const qsizetype i = t.indexOf(舊名);
        if (i >= 0) {
            t.replace(i, 舊名.size(), "新北市");
            changed = true;
            break;
        }
    }
    // The third character of the name found becomes 市 (a county) or 區 (a township).
    if (const short p = 尋找縣名位置(t)) {
        t[p + 1] = QChar(u'市');
        changed = true;
    }
    if (const short p = 尋找鄉鎮名位置(t)) {
        t[p + 1] = QChar(u'區');
        changed = true;
    }
    return changed ? std::optional<QString>(t) : std::nullopt;
}

void 檢核資料() {
    QString 選項;
    const bool 成功 = 資料庫交易("檢核資料錯誤", [&](sqldb::Connection& c) {
        c.exec("DELETE FROM 發票列印作業 WHERE instr(發票號碼, '#') > 0");
        c.exec("DELETE FROM 發票明細 WHERE instr(發票號碼, '#') > 0");
        c.exec("DELETE FROM 報價作業 WHERE instr(報價單號, '#') > 0");
        c.exec("DELETE FROM 報價明細 WHERE instr(報價單號, '#') > 0");
        選項 = vb::trim(vb::text(c.scalar("SELECT 選項 FROM 公司基本資料 LIMIT 1")));
    });
    if (成功 && 選項.size() <= 1) 修正資料1();
}

void 修正資料1() {
    資料庫交易("修正資料1錯誤", [](sqldb::Connection& c) {
        const sqldb::Rows rows = c.query(
            "SELECT rowid, " + 地址欄位.join(", ") + " FROM 客戶資料 WHERE " +
            地址欄位.join(" <> '' OR ") + " <> ''");
        for (const QVariantList& row : rows.rows) {
            for (int i = 0; i < 地址欄位.size(); ++i) {
                const std::optional<QString> 新地址 = 轉換地址(vb::text(row[i + 1]));
                if (新地址 && 新地址->size() <= 地址長度)
                    c.exec("UPDATE 客戶資料 SET " + 地址欄位[i] + " = ?1 WHERE rowid = ?2",
                           {*新地址, row[0]});
            }
        }
        // The flag needs a row to live in: without one the conversion would run again at every
        // check and convert what it had already converted.
        if (c.exec("UPDATE 公司基本資料 SET 選項 = '11' "
                   "WHERE rowid = (SELECT rowid FROM 公司基本資料 LIMIT 1)") == 0)
            c.exec("INSERT INTO 公司基本資料 (選項) VALUES ('11')");
    });
}

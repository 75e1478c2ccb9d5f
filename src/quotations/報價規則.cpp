#include "quotations/報價規則.h"

#include "common/mod一般.h"
#include "platform/sqldb.h"
#include "platform/vb.h"

QString 報價單號字首(const QString& 報價日期) {
    const QString 日期 = vb::trim(報價日期);
    return (日期.isEmpty() ? 取得民國日期() : 日期).left(5);
}

報價單號已滿::報價單號已滿(const QString& 字首)
    : std::runtime_error(("報價單號 " + 字首 + " 本月已用到 9999 號, 無法再取號, 請自行輸入報價單號!").toStdString()) {}

QString 下一報價單號(const QString& 字首, const QString& 最大單號) {
    int 序號 = 0;
    for (QChar c : 最大單號.right(4)) {
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        序號 = 序號 * 10 + c.digitValue();
    }
    if (序號 >= 9999) throw 報價單號已滿(字首);
    return 字首 + QString("%1").arg(序號 + 1, 4, 10, QChar('0'));
}

// The numbers under the prefix are the range from the prefix up to the prefix with its last
// character raised by one, which the key's index answers in one seek.
QString 取得下一報價單號(sqldb::Connection& 連線, const QString& 字首) {
    QString 上限 = 字首;
    if (!上限.isEmpty()) 上限.back() = QChar(上限.back().unicode() + 1);
    const QVariant 最大 = 連線.scalar(
        "SELECT 報價單號 FROM 報價作業 WHERE 報價單號 >= ?1 AND 報價單號 < ?2 ORDER BY 報價單號 DESC LIMIT 1",
        {字首, 上限});
    return 下一報價單號(字首, vb::text(最大));
}

報價合計值 計算報價合計(double 金額總和, double 稅率) {
    const double 稅額 = vb::round(金額總和 * 稅率 / 100, 0);
    return {金額總和, 稅額, 金額總和 + 稅額};
}

QString 計算成交總價(const QString& 數量, const QString& 成交單價) {
    return vb::format(vb::val(數量) * vb::val(成交單價), "0");
}

QString 計算成交單價(const QString& 數量, double 合計) {
    const double n = vb::val(數量);
    if (n == 0 || 合計 == 0) return {};
    return vb::format(合計 / n, "0.00");
}

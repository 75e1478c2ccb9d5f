/*
 * Lists the rows of SYSUSER, one line each with date, time and workstation. The constructor only
 * builds and centres the empty window; the query waits for the first show event, which fills the
 * list while the window is disabled. Each date is formatted on its way from row to line.
 */
#include "app/frm登入人數.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "platform/vb.h"
#include "platform/busycursor.h"
#include "platform/keypreview.h"
#include "platform/twips.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <cmath>

QString 登入日期文字(const QString& IDATE) {
    const double n = vb::round(vb::val(vb::trim(IDATE)), 0);
    QString digits = n == 0 ? QString() : QString::number(qlonglong(std::fabs(n)));
    // The pattern fills its digit places from the right; digits beyond it stand in front.
    const QString pattern = "###/##/##";
    QString out;
    // Slashes go in even after the digits run out: 507 gives "/5/07" and 0 gives "//".
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        if (pattern[i] != '#') {
            out.prepend(pattern[i]);
        } else if (!digits.isEmpty()) {
            out.prepend(digits.back());
            digits.chop(1);
        }
    }
    // Digits beyond the pattern's seven places lead the text: 12345678 gives 1234/56/78.
    return (n < 0 ? "-" : "") + digits + out;
}

frm登入人數::frm登入人數() {
    setObjectName("frm登入人數");
    setWindowTitle("登入人數");
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    lstUser = new QListWidget(Frame1);
    lstUser->setObjectName("lstUser");
    lstUser->setFixedSize(twips::sizePx(4155, 3480));
    (new QVBoxLayout(Frame1))->addWidget(lstUser);
    (new QVBoxLayout(this))->addWidget(Frame1);
    keypreview::install(this, [this](QKeyEvent* key) {
        if (keypreview::isEnter(key)) keypreview::moveFocusOn(this);
        else if (key->key() == Qt::Key_Escape) close();
        else return false;
        return true;
    });
    adjustSize();

    置中視窗(this);
    清除畫面欄位(this);
}

void frm登入人數::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event again whenever the window reappears; the flag, cleared before the
    // query, keeps the list from loading twice.
    if (!首次啟動旗標) return;
    BusyCursor busy;
    setEnabled(false);
    首次啟動旗標 = false;
    取得所有登入資料();
    setEnabled(true);
}

void frm登入人數::取得所有登入資料() {
    // Emptied first, so a query that fails leaves no rows of an earlier fill.
    lstUser->clear();
    資料庫動作("取得所有登入資料錯誤", [this](sqldb::Connection& db) {
        const auto rows = db.query("SELECT IDATE, ITIME, ID FROM SYSUSER ORDER BY IDATE, ITIME");
        for (const auto& r : rows.rows)
            lstUser->addItem(登入日期文字(vb::text(r[0])) + "  " + vb::trim(vb::text(r[1])) + "    " +
                             vb::trim(vb::text(r[2])));
    });
}

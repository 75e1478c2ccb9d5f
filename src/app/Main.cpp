#include "app/Main.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/settings.h"

#include <QApplication>

int Main(QApplication& app) {
    Q_UNUSED(app);
    登入成功 = false;
    資料庫密碼 = settings::dbPassword();
    資料庫連線字串 = 資料庫檔案路徑();
    設定表格顏色();
    return 0;
}

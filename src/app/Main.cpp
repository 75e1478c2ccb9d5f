#include "app/Main.h"

#include "app/frm主畫面.h"
#include "app/frm登入畫面.h"
#include "app/登入人數.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "common/資料庫壓縮.h"
#include "platform/dialogs.h"
#include "platform/fileusers.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QUrl>
#include <cstdio>

std::unique_ptr<QLockFile> 取得執行鎖(const QString& 資料夾) {
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(工作站代號()));
    auto lock = std::make_unique<QLockFile>(QDir(資料夾).filePath("Quillane-" + name + ".lock"));
    // Held for as long as the program runs: only a lock whose process has gone is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

void 設定啟動狀態() {
    登入成功 = false;
    資料庫密碼 = settings::dbPassword();
    資料庫連線字串 = 資料庫檔案路徑();
    設定表格顏色();
    fonts::useApplicationFont();
    dialogs::useChineseQtTexts();
}

int Main(QApplication& app) {
    設定啟動狀態();
    const auto running = 取得執行鎖();
    if (!running) {
        // Nothing shows on the clerk's screen; whoever started it from a terminal reads why.
        std::fputs(qPrintable(QString("Quillane 已在此工作站執行中 (%1)，不再開啟第二份。\n").arg(工作站代號())), stderr);
        return 0;
    }
    // Held until the process ends, so that no other program takes the database to itself while
    // this one runs; a program that cannot hold it does not run.
    int 錯誤碼 = 0;
    switch (fileusers::holdWhileRunning(資料庫連線字串, &錯誤碼)) {
    case fileusers::Hold::Held: break;
    case fileusers::Hold::InUse:
        顯示錯誤("Quillane", sqldb::Error::inUse("資料庫正由其他程式獨佔使用中。"));
        return 0;
    case fileusers::Hold::Unavailable:
        dialogs::critical(鎖定檔說明(資料庫連線字串, 錯誤碼, false), "Quillane");
        return 0;
    }

    // The login window closes before the main window opens: that is no reason to quit.
    app.setQuitOnLastWindowClosed(false);
    {
        frm登入畫面 login;
        dialogs::showModal(login);
    }
    if (!登入成功) return 0;
    windows::show<frm主畫面>();
    app.setQuitOnLastWindowClosed(true);
    const int code = app.exec();
    // The last window's closing may have asked to quit as well: that request must not end the
    // next event loop of the application.
    QCoreApplication::removePostedEvents(&app, QEvent::Quit);
    return code;
}

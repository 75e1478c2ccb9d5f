#pragma once
// The login window: the password of the user "demo" (the name box is hidden), three tries,
// the repair of a database that cannot be opened, and the registration of the workstation.
#include "common/mod一般.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;

// What 檢查使用者密碼 found, with the codes of old.
enum class 密碼檢查 : short {
    相符 = 0,      // the name exists and the password matches
    資料庫忙碌 = 7,  // another workstation kept the database locked beyond the busy timeout (already
                   // shown; not a wrong password)
    無法開啟 = 8,  // the database cannot be opened (nothing shown)
    不符 = 9,      // no such user, wrong password, or another error (already shown)
};
密碼檢查 檢查使用者密碼(const QString& 名稱, const QString& 密碼);

class frm登入畫面 : public QDialog {
public:
    frm登入畫面();

    // Rebuilds the database through Tmp.db and writes it back into the same file; a failure has
    // been shown. 使用者已重設 tells whether the login users were lost and the default one added;
    // 密碼不符, whether the file did not open with the database password (or is another program's).
    處理結果 修復資料庫();
    bool 使用者已重設 = false;
    bool 密碼不符 = false;

    QLabel* Picture3;
    QLabel* Label4;
    QLineEdit* txt名稱;
    QLabel* Label3;
    QLineEdit* txt密碼;
    QLabel* lblVER;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Picture1;
    QLabel* Picture2;
    // The progress of the upgrade of a file made by an older version; shown while it runs.
    QProgressBar* prg結構升級;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void 確定();
    // Counts a wrong password: the third ends the program; the others are told, unless 已告知.
    void 登入失敗(const QString& 第三次訊息, bool 已告知 = false);
    void 回到密碼欄();
    bool 升級資料結構();

    // The presses whose check found the password wrong.
    short 登入嘗試次數 = 0;
};

#pragma once
// The access prompt before the conversion: it lets the clerk through only with the database
// password. Shown modally; its outcome is 通關確認.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Cleared by whoever shows the prompt, set by the prompt when the right password is given.
inline bool 通關確認 = false;

class frm通關密碼1 : public QDialog {
public:
    explicit frm通關密碼1(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLineEdit* txt密碼;
    QPushButton* cmd確定;
    QPushButton* cmd取消;

    // The typed text, exactly as typed, against the database password: right, 通關確認 is set and
    // the prompt closes; wrong, "KV Error！" and the prompt stays open.
    void 檢查通關密碼();
};

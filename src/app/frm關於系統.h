#pragma once
// The about box: the version and the warning against unauthorised copying.
#include <QDialog>

class QLabel;
class QPushButton;

class frm關於系統 : public QDialog {
public:
    frm關於系統();

    QLabel* Picture1;
    QLabel* Label1;
    QLabel* lbl版本號碼;
    QLabel* lbl警告內容;
    QPushButton* cmdOK;
};

// The four lines of the warning, in order.
extern const QStringList 警告內容;

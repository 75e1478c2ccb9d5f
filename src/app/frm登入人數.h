#pragma once
// The list of logged-in workstations, filled once on the window's first activation.
#include <QWidget>

class QGroupBox;
class QListWidget;

// An IDATE as the list shows it: its numeric value through the pattern "###/##/##"
// (1130507 gives 113/05/07, 0990507 gives 99/05/07).
QString 登入日期文字(const QString& IDATE);

class frm登入人數 : public QWidget {
public:
    frm登入人數();

    void 取得所有登入資料();

    QGroupBox* Frame1;
    QListWidget* lstUser;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool 首次啟動旗標 = true;
};

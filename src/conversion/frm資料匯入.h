#pragma once
// The import chooser: the customer or the product import, and, behind a label showing a single
// full stop and the access prompt, the database conversion.
#include <QDialog>
#include <QVector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frm資料匯入 : public QDialog {
public:
    explicit frm資料匯入(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QVector<QRadioButton*> opt匯入資料;  // 0 "客戶資料", 1 "產品資料"
    QPushButton* scmd確定;
    QPushButton* scmd離開;
    QLabel* lbl轉檔;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void 確定();
    void 轉檔();
};

#pragma once
// The invoice printer settings: top and left margin of the invoice form, the layouts to print
// with, and whether the invoice time is printed. Shown modally by the invoice window.
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frm發票列印作業_邊界設定 : public QDialog {
public:
    explicit frm發票列印作業_邊界設定(QWidget* parent = nullptr);

    void 取得資料();
    void 儲存資料();

    QGroupBox* fra設定;
    std::array<QLabel*, 3> lbl代號;
    QLineEdit* txt上;
    QLineEdit* txt左;
    std::array<QRadioButton*, 2> opt作業系統;  // 0 "Win 2000", 1 "Win XP"
    QCheckBox* chk不印時間;
    QPushButton* scmd確定;
    QPushButton* scmd取消;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The check box's state for a stored 不印時間: ticked when its number, rounded, is 1.
bool 不印時間勾選(const QString& 不印時間);

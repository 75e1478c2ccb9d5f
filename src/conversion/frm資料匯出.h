#pragma once
// The export: every customer into the customer text file that the clerk names.
#include <QDialog>
#include <QVector>

class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frm資料匯出 : public QDialog {
public:
    explicit frm資料匯出(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QVector<QRadioButton*> opt匯出資料;
    QPushButton* scmd確定;
    QPushButton* scmd離開;
    // How far the export has come.
    QProgressBar* prg進度;

    // The file chosen in the save dialog, or empty when the clerk cancelled.
    QString 選擇匯出檔案();
    void 匯出資料();
};

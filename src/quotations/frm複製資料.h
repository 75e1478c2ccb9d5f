#pragma once
// The copy dialog: the number and the date under which a document is copied, offered by the
// caller and confirmed or changed by the clerk. The caller sets the kind and the offered
// number, shows the dialog modally and, when 複製確認 is set afterwards, copies under
// 複製新單號 and 複製新日期.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frm複製資料 : public QDialog {
public:
    explicit frm複製資料(QWidget* parent = nullptr);

    QLabel* lbl代號;
    QLineEdit* txt代號;
    QLabel* lbl日期;
    QLineEdit* txt日期;
    QPushButton* scmd複製;
    QPushButton* scmd取消;

    QString 複製資料類別;
    QString 複製新單號;
    QString 複製新日期;  // YYYMMDD
    bool 複製確認 = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool 首次啟動旗標 = true;
};

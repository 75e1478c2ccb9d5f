#pragma once
// The three remark lines that every new invoice starts with.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

// The default remarks into the three boxes (unchanged when there are none); throws when the
// database fails.
void 填入發票備註預設(QLineEdit* 備註1, QLineEdit* 備註2, QLineEdit* 備註3);

class frm發票備註預設 : public QWidget {
public:
    explicit frm發票備註預設(QWidget* parent = nullptr);

    void 取得發票備註預設();
    void 儲存發票備註預設();

    QGroupBox* fra備註;
    QLineEdit* txt備註1;
    QLineEdit* txt備註2;
    QLineEdit* txt備註3;
    QPushButton* scmd確定;
    QPushButton* scmd取消;

protected:
    bool event(QEvent* event) override;

private:
    bool 按鍵(QKeyEvent* event);

    // Set while a load error is shown: closing the message box activates the window again,
    // and that activation must not load (and fail) once more.
    bool 略過下次啟動 = false;
};

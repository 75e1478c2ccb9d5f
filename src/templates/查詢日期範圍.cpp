/*
 * Builds a pair of labelled date boxes into the caller's vectors, then in a separate, later call
 * captions, shows and fills them.
 */
#include "templates/查詢日期範圍.h"

#include "common/mod一般.h"
#include "platform/lineedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

void 加入查詢日期範圍(QWidget* 面板, QVBoxLayout* 區, QVector<QLabel*>& 標籤, QVector<QLineEdit*>& 欄) {
    auto* range = new QGridLayout;
    for (int i = 1; i <= 2; ++i) {
        auto* l = new QLabel(面板);
        l->setObjectName(QString("lbl查詢名稱(%1)").arg(i));
        auto* b = new QLineEdit(面板);
        b->setObjectName(QString("txt查詢內容(%1)").arg(i));
        lineedit::setMaxLength(b, 7);
        設定按鍵過濾(b, 按鍵模式::數字);
        QObject::connect(b, &QLineEdit::editingFinished, b, [b] { 補足日期位數(b, 7); });
        range->addWidget(l, i, 0);
        range->addWidget(b, i, 1);
        // The caller's vectors must hold exactly element 0 beforehand, so that these land at 1 and
        // 2, where 設定查詢日期 indexes them.
        標籤 << l;
        欄 << b;
    }
    區->addLayout(range);
}

void 設定查詢日期(const QVector<QLabel*>& 標籤, const QVector<QLineEdit*>& 欄, const QString& 起始標題,
                  const QString& 結束標題) {
    標籤[1]->setText(起始標題);
    標籤[2]->setText(結束標題);
    for (int i = 1; i <= 2; ++i) {
        標籤[i]->show();
        欄[i]->show();
        lineedit::setMaxLength(欄[i], 7);
    }
    // Five characters keep year and month, so 1130517 becomes 1130501.
    欄[1]->setText(取得六十天前日期().left(5) + "01");
    欄[2]->setText(取得本月底日期());
}

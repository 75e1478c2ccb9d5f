/*
 * Builds the about box in one pass: emblem, version, warning text and a button that closes it. The
 * emblem is painted in code, and the constructor sets every text, so showing the window needs no
 * further call.
 */
#include "app/frm關於系統.h"

#include "app/版本.h"
#include "common/mod一般.h"
#include "platform/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

// The header declares this extern, which gives the const list external linkage; without that
// include it would be local to this file.
const QStringList 警告內容 = {
    "警告：本程式受著作權法及國際條約保護。",
    "未經授權，不得擅自複製、散布或修改本程式之全部或部分，",
    "違者將依法追究民事及刑事責任，",
    "並於法律許可之最大範圍內受到起訴。",
};

namespace {

// The program's emblem: an invoice slip.
QPixmap emblem() {
    QPixmap pm(64, 64);
    // A new pixmap holds undefined pixels; clearing it keeps the corners outside the rounded
    // square see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(38, 78, 130));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 12, 28, 40));
    p.setPen(QPen(QColor(38, 78, 130), 2));
    // Four lines, at y 20, 28, 36 and 44, each 5 units in from the slip's sides.
    for (int y = 20; y <= 44; y += 8) p.drawLine(QPointF(23, y), QPointF(41, y));
    return pm;
}

}  // namespace

frm關於系統::frm關於系統() {
    setObjectName("frm關於系統");
    setWindowTitle("關於本系統");
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(emblem());
    Label1 = new QLabel("版本:", this);
    Label1->setObjectName("Label1");
    lbl版本號碼 = new QLabel(版本號碼(), this);
    lbl版本號碼->setObjectName("lbl版本號碼");
    lbl警告內容 = new QLabel(警告內容.join('\n'), this);
    lbl警告內容->setObjectName("lbl警告內容");
    lbl警告內容->setFrameShape(QFrame::StyledPanel);
    lbl警告內容->setMargin(8);
    cmdOK = new QPushButton("確定", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(lbl版本號碼, 0, 2);
    // Column 2 takes the spare width, so the version stays beside its caption.
    grid->setColumnStretch(2, 1);
    grid->addWidget(lbl警告內容, 1, 1, 1, 2);
    grid->addWidget(cmdOK, 2, 2, Qt::AlignRight);
    // Centred at the size its texts give it.
    adjustSize();
    置中視窗(this);
}

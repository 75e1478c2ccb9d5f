#include "quotations/frm報價作業系統.h"
#include "quotationwindowtest.h"

#include "platform/flexgrid.h"
#include "support/clerkinput.h"
#include "support/drawn.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class 報價列印視窗 : public 報價作業系統 {
protected:
    void SetUp() override {
        報價作業系統::SetUp();
        db.open()->exec("INSERT INTO 公司基本資料 (公司名稱, 公司地址, 電話, 傳真)"
                        " VALUES ('測試印刷有限公司', '台北市中山路1號', '02-1111', '02-2222')");
        Quotation 長{"114050001", "1140507", "N", "C001", 11757, 588, 12345};
        for (int i = 1; i <= 40; ++i) 長.lines << Line{"A1", QString("項目%1").arg(i), "厚", double(i), "令", 1234.5, 1234.5 * i};
        quotation(長);
        quotation({"114050002", "1140510", "N", "C002", 100, 0, 100, {{"B2", "上光", "", 1, "張", 100, 100}}});
        quotation({"114060001", "1140601", "N", "C002", 100, 0, 100, {{"B2", "上光", "", 1, "張", 100, 100}}});
    }
    QStringList pdfs() { return QDir(db.folder()).entryList({"rpt報價單-*.pdf"}, QDir::Files, QDir::Name); }
    // The quotations that the print run of `run` printed, as the PDF it wrote shows them; a
    // preview prints through its print button.
    QStringList printed(const std::function<void()>& run, bool preview = false) {
        const QStringList before = pdfs();
        if (preview)
            rec.onModal([](QDialog& dialog) {
                for (QAction* a : dialog.findChildren<QAction*>())
                    if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) a->trigger();
                return 0;
            });
        run();
        QStringList made = pdfs();
        for (const QString& f : before) made.removeOne(f);
        if (made.size() != 1) return {"no PDF"};
        QStringList out;
        static const QRegularExpression number("^\\d{9}$");
        for (const PrintedWord& word : readPdf(QDir(db.folder()).filePath(made[0])).words)
            if (number.match(word.text).hasMatch() && !out.contains(word.text)) out << word.text;
        return out;
    }
    // Opens the window, finds the quotation (of this month) through the search pane and
    // enters the print pane with the toolbar.
    void 列印窗格(const QString& 號碼) {
        open();
        key(Qt::Key_F2);
        FlexGrid* g = w->MSHFlexGrid1;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, g->cols() - 1) == 號碼) g->setRow(r);
        key(Qt::Key_Return);
        ASSERT_EQ(w->txt報價單號->text(), 號碼);
        tool(工具列鍵::print);
    }
};

}  // namespace

TEST_F(報價列印視窗, ThePrintPaneShowsItsScopesAndLocksTheRangeOnReturn) {
    列印窗格("114050002");
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);
    EXPECT_TRUE(w->pic列印->isVisible());
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;
    EXPECT_TRUE(w->sopt條件設定[0]->isChecked());
    EXPECT_EQ(w->sopt條件設定[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w->sopt條件設定[1]->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(w->lbl列印單筆->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->lbl列印單筆->text(), "114050002");
    EXPECT_EQ(w->txt列印範圍[0]->text(), "114050002");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "zzzzzzzzz");
    for (QLineEdit* r : w->txt列印範圍) EXPECT_TRUE(r->isReadOnly());

    // 列印範圍 opens the boxes, where letters become capitals; the pane comes back with that
    // choice, its boxes locked again.
    clickOption(w->sopt條件設定[2]);
    EXPECT_EQ(focus(), w->txt列印範圍[0]);
    EXPECT_FALSE(w->txt列印範圍[0]->isReadOnly());
    retype(w->txt列印範圍[1], "abc");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "ABC");
    tool(工具列鍵::edit);
    tool(工具列鍵::print);
    EXPECT_TRUE(w->sopt條件設定[2]->isChecked());
    for (QLineEdit* r : w->txt列印範圍) EXPECT_TRUE(r->isReadOnly());
    EXPECT_EQ(w->txt列印範圍[1]->text(), "zzzzzzzzz");

    // 回前畫面 goes back to the mode the print button was pressed in.
    clickOption(w->ssc回前畫面_列印);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_TRUE(w->按鈕(工具列鍵::del)->isEnabled());
}

// Each scope of the pane prints its quotations; 預覽 previews the quotation on screen whatever
// the pane's choice.
TEST_F(報價列印視窗, EachScopePrintsItsQuotationsAndPreviewShowsTheOneOnScreen) {
    列印窗格("114050002");
    EXPECT_EQ(printed([&] { clickOption(w->ssc列印); }), QStringList({"114050002"}));
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    clickOption(w->sopt條件設定[1]);
    EXPECT_EQ(printed([&] { clickOption(w->ssc列印); }), QStringList({"114050001", "114050002", "114060001"}));
    clickOption(w->sopt條件設定[2]);
    retype(w->txt列印範圍[0], "11405");
    retype(w->txt列印範圍[1], "114059999");
    EXPECT_EQ(printed([&] { clickOption(w->ssc預覽列印); }, true), QStringList({"114050001", "114050002"}));
    EXPECT_EQ(rec.modalTitles, QStringList({"報價單"}));
    EXPECT_EQ(pdfs().size(), 3);
    EXPECT_EQ(rec.printerDialogs, 0);

    tool(工具列鍵::edit);  // the newest quotation
    EXPECT_EQ(printed([&] { w->Toolbar1->findChild<QAction*>("preview")->trigger(); }, true), QStringList({"114060001"}));
    EXPECT_EQ(rec.modalTitles.size(), 2);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();

    // Nothing stored yet under the single number: the clerk is told, nothing prints.
    tool(工具列鍵::print);
    clickOption(w->sopt條件設定[0]);
    w->lbl列印單筆->clear();
    clickOption(w->ssc列印);
    EXPECT_EQ(rec.texts(), QStringList({"資料庫中沒有符合條件的資料!"}));
    EXPECT_EQ(pdfs().size(), 4);
}

// The printed quotation as a reader finds it in the PDF: Letter pages, the 40 lines on three
// pages numbered 1 to 3, continuation marks on the first two, the amounts on the third, the
// places in twips from the paper's edge.
TEST_F(報價列印視窗, AFortyLineQuotationPrintsAsAThreePagePdf) {
    列印窗格("114050001");
    clickOption(w->ssc列印);
    ASSERT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    ASSERT_EQ(pdfs().size(), 1);
    const PrintedPdf pdf = readPdf(QDir(db.folder()).filePath(pdfs()[0]));
    ASSERT_EQ(pdf.pages.size(), 3);
    for (const QSizeF& p : pdf.pages) EXPECT_EQ(p, QSizeF(12240, 15840));

    // Left edge for left-aligned items, right edge for right-aligned ones; tops all round.
    const double 明細頂 = 400 + 3975, 第十五列 = 明細頂 + 14 * 455;
    struct Case {
        QString 字;
        int 頁;
        bool 右;
        double x, y;
    } cases[] = {
        {"114050001", 1, false, 400 + 8370, 400 + 2655},
        {"114/05/07", 2, false, 400 + 9540, 400 + 1800},
        {"甲公司", 3, false, 400 + 1080, 400 + 1710},
        {"2", 2, false, 400 + 9540, 400 + 1440},
        {"3", 3, false, 400 + 9540, 400 + 1440},
        {"項目1", 1, false, 400 + 135, 明細頂 + 60},
        {"項目16", 2, false, 400 + 135, 明細頂 + 60},
        {"項目40", 3, false, 400 + 135, 明細頂 + 9 * 455 + 60},
        {"1,234.50", 1, true, 400 + 8190 + 1170, 明細頂 + 60},
        {"49,380", 3, true, 400 + 9405 + 1350, 明細頂 + 9 * 455 + 60},
        {"接", 1, false, 400 + 1350, 第十五列 + 3195},
        {"接", 2, false, 400 + 1350, 第十五列 + 3195},
        {"12,345", 3, false, 0, 第十五列 + 3195},
        {"11,757", 3, true, 400 + 9270 + 1485, 第十五列 + 3030},
        {"588", 3, true, 400 + 9270 + 1485, 第十五列 + 3465},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.字 + " " + QString::number(k.頁)).toStdString());
        const QVector<PrintedWord> found = pdf.find(k.字, k.頁);
        ASSERT_FALSE(found.isEmpty());
        const QRectF& r = found[0].rect;
        if (k.x) {
            EXPECT_NEAR(k.右 ? r.right() : r.left(), k.x, 40);
        }
        EXPECT_NEAR(emTop(found[0]), k.y, 40);  // the top of its em box
    }
    EXPECT_TRUE(pdf.find("接", 3).isEmpty());
    EXPECT_TRUE(pdf.find("***********", 3).isEmpty());
    EXPECT_EQ(pdf.find("***********", 1).size(), 2);
    EXPECT_EQ(printedLine(pdf, 第十五列 + 3195, 3), "總金額：NT$12,345元整單價：1.50");
}

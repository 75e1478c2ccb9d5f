/*
 * Drives the customer and product pick-lists the way a caller does and checks which rows they
 * list, how a row is chosen and what comes back. Two globals carry the exchange: the caller puts
 * its filter in 輔助視窗篩選 and reads the chosen row from 輔助選取資料, so the base fixture resets both
 * before a test. Its show() sets the filter, queues an action that plays the clerk, and runs the
 * window modally; the action starts once the grid is filled. The two derived fixtures add rows
 * whose codes and names are picked to tell the filter rules apart. The failed customer fill uses a
 * recorder of its own, because its clerk has to act during the fill.
 */
#include "templates/frm客戶輔助視窗.h"
#include "masterdata/frm品名輔助視窗.h"

#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/twips.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Column texts of every data row that the grid shows.
QStringList column(const FlexGrid& g, int c) {
    QStringList out;
    // Row 0 is the heading, so data starts at 1. The loop goes by rows() and not by height, so the
    // zero-height row that stands for an empty table would be returned too.
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

// Grid rows count the heading as row 0 but the model starts at the first data row, hence r - 1:
// grid row 3 is model row 2. The point is in viewport coordinates, so mouse events must be sent to
// g.viewport().
QPoint cellCentre(FlexGrid& g, int r, int c = 0) { return g.visualRect(g.model()->index(r - 1, c)).center(); }

QStringList buffer() {
    QStringList out;
    // An element never filled is an invalid variant and would read as "" like a blank field; the
    // marker keeps the two apart.
    for (const QVariant& v : 輔助選取資料) out << (v.isValid() ? v.toString() : "<empty>");
    return out;
}

class PickList : public ::testing::Test {
protected:
    // Derived fixtures call this before adding rows, since the add helpers write through c.
    void SetUp() override {
        c = db.open();
        輔助視窗篩選.clear();
        清除輔助選取資料();
    }

    // A given rest replaces all seven values after the name, from the telephone to 統一編號, and must
    // hold exactly seven to fill the nine placeholders.
    void addCustomer(const QString& code, const QString& name, const QVariantList& rest = {}) {
        QVariantList v{code, name};
        v += rest.isEmpty() ? QVariantList{"02-1", "02-2", "王", 0.05, "25", 0, "12345678"} : rest;
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 電話1, 傳真號碼, 聯絡人, 發票稅率, 結帳日, 內稅, "
                "統一編號) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                v);
    }
    void addProduct(const QString& code, const QString& name, double price) {
        c->exec("INSERT INTO 品名資料 (品名代號, 發票品名, 單價) VALUES (?, ?, ?)", {code, name, price});
    }

    // Shows the pick-list the way a caller does, with the filter handed in, and acts inside it.
    template <class W>
    int show(const QString& filter, std::function<void(W&)> act) {
        // The filter and the action are both in place before the window is built and shown. The
        // result is read after act, so an Enter or Esc pressed inside it decides what showModal
        // returns.
        輔助視窗篩選 = filter;
        rec.onModal([&](QDialog& d) {
            act(static_cast<W&>(d));
            return d.result();
        });
        W w;
        return dialogs::showModal(w);
    }
    // The codes listed for a filter.
    template <class W>
    QStringList listed(const QString& filter) {
        QStringList codes;
        // The codes are copied out while the window still exists; the grid is gone once show()
        // returns.
        show<W>(filter, [&](W& w) { codes = column(*w.MSHFlexGrid1, 0); });
        return codes;
    }

    KeepPickList pickList;
    TestDb db;
    // Declared after db, so the connection closes before the test database is torn down.
    std::unique_ptr<sqldb::Connection> c;
    DialogRecorder rec;
};

// Rows go in out of code order, so a sorted list can only come from the window. AB stands at the
// start of one code, at the end of another and inside two names, one of them after a space.
class CustomerPickList : public PickList {
protected:
    void SetUp() override {
        PickList::SetUp();
        addCustomer("XAB", "乙商行");
        addCustomer("C01", "大AB公司");
        addCustomer("AB01", "甲公司");
        addCustomer("D02", "東 AB行");
        addCustomer("E05", "O'Neil");
        addCustomer("F07", "百分之50%");
    }
    QStringList listed(const QString& filter) { return PickList::listed<frm客戶輔助視窗>(filter); }
};

const QStringList allCustomers{"AB01", "C01", "D02", "E05", "F07", "XAB"};

// "A%1" finds only AB01, where an A is followed later by a 1. "_AB" needs a character before AB,
// so it drops AB01 and keeps XAB and the two names.
TEST_F(CustomerPickList, ListsCodesAndShortNamesContainingTheFilterAsTyped) {
    const struct {
        QString filter;
        QStringList codes;
    } cases[] = {
        {"AB", {"AB01", "C01", "D02", "XAB"}},
        {"ab", {"AB01", "C01", "D02", "XAB"}},  // letter case does not matter
        {" AB", {"D02"}},                        // not trimmed
        {"", allCustomers},
        {"nothing", allCustomers},  // no match: every customer, in code order
        {"A%1", {"AB01"}},          // the clerk's wildcards stay wildcards
        {"_AB", {"C01", "D02", "XAB"}},
        {"%", allCustomers},
        {"O'N", {"E05"}},           // a quote is only text
        {"'; DROP TABLE 客戶資料; --", allCustomers},
    };
    for (const auto& t : cases) EXPECT_EQ(listed(t.filter), t.codes) << t.filter.toStdString();
    // All six rows remaining shows that the last filter was matched as text and not run as a
    // statement.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 客戶資料").toInt(), 6);
}

TEST_F(CustomerPickList, ChoosesTheHighlightedRowByEnterDoubleClickOrRightButton) {
    const struct {
        const char* way;
        std::function<void(FlexGrid&)> act;
        QString chosen;
    } cases[] = {
        {"Enter", [](FlexGrid& g) { QTest::keyClick(&g, Qt::Key_Return); }, "AB01"},
        {"Down, Enter",
         [](FlexGrid& g) {
             QTest::keyClick(&g, Qt::Key_Down);
             QTest::keyClick(&g, Qt::Key_Enter);
         },
         "C01"},
        {"double-click", [](FlexGrid& g) { QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cellCentre(g, 3)); },
         "D02"},
        // the row under the pointer does not count, only the highlighted one
        {"right button",
         [](FlexGrid& g) {
             // Row 2 is C01 and row 5 is F07, so the expected code tells which of the two rows was
             // taken.
             g.setRow(2);
             QTest::mousePress(g.viewport(), Qt::RightButton, {}, cellCentre(g, 5));
         },
         "C01"},
    };
    for (const auto& t : cases) {
        // Without this, a way that chose nothing could pass on the row left by the case before it.
        清除輔助選取資料();
        const int r = show<frm客戶輔助視窗>("", [&](frm客戶輔助視窗& w) { t.act(*w.MSHFlexGrid1); });
        EXPECT_EQ(r, QDialog::Accepted) << t.way;
        EXPECT_EQ(輔助選取資料[0].toString(), t.chosen) << t.way;
    }
}

TEST_F(CustomerPickList, FillsElementsZeroToEightWithTheRowAsShown) {
    c->exec("DELETE FROM 客戶資料");
    addCustomer("K01", "客一", {"02-2345", QVariant(), "林", 0.05, "25", 1, "87654321"});
    show<frm客戶輔助視窗>("K", [](frm客戶輔助視窗& w) { QTest::keyClick(w.MSHFlexGrid1, Qt::Key_Return); });
    QStringList expected{"K01", "客一", "02-2345", "", "林", "0.05", "25", "1", "87654321"};
    // Nine columns fill elements 0 to 8; the twelve after them stay unset, which makes 21 in all.
    for (int i = 9; i <= 20; ++i) expected << "<empty>";
    EXPECT_EQ(buffer(), expected);
    EXPECT_TRUE(輔助選取資料[3].isValid());  // an empty field is the empty text, not empty
    EXPECT_FALSE(未選取資料());
}

TEST_F(CustomerPickList, EscReturnsNothingAndErasesAnEarlierChoice) {
    // The first and last elements are marked, so erasing only the part a customer row fills would
    // be noticed.
    輔助選取資料[0] = "OLD";
    輔助選取資料[20] = "OLD";
    const int r = show<frm客戶輔助視窗>("AB", [](frm客戶輔助視窗& w) {
        QTest::keyClick(w.MSHFlexGrid1, Qt::Key_Down);
        QTest::keyClick(w.MSHFlexGrid1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_FALSE(輔助選取資料[0].isValid());
    EXPECT_FALSE(輔助選取資料[20].isValid());
    EXPECT_TRUE(未選取資料());
    EXPECT_EQ(輔助視窗篩選, "AB");  // the filter is left as the caller set it
}

TEST_F(CustomerPickList, ShowsTheFirstThreeColumnsAndKeepsTheSelectionOnOneDataRow) {
    show<frm客戶輔助視窗>("", [](frm客戶輔助視窗& w) {
        FlexGrid& g = *w.MSHFlexGrid1;
        EXPECT_EQ(w.windowTitle(), "客戶輔助視窗");
        EXPECT_EQ(w.狀態欄->text(), "選取時請按[ENTER]或滑鼠右鍵一下!!");
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(g.textMatrix(0, 2), "聯絡電話");
        QVector<int> widths;
        for (int col = 0; col < g.cols(); ++col) widths << g.colWidth(col);
        // The six columns of width 0 are hidden but still hold the values that a choice copies
        // out.
        EXPECT_EQ(widths, (QVector<int>{1300, 2000, 1800, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(g.colours().cells, 色彩(表格底色));
        EXPECT_EQ(g.highlight(), FlexGrid::Highlight::Always);
        EXPECT_TRUE(g.isHighlighted(1, 8));
        // The heading cannot become the current row: asking for row 0 lands on row 1. Likewise a
        // selection from row 3 to row 5 stays on row 3.
        g.setRow(0);
        EXPECT_EQ(g.row(), 1);
        g.setRow(3);
        g.setRowSel(5);
        EXPECT_EQ(g.rowSel(), 3);
    });
}

TEST_F(CustomerPickList, OverAnEmptyTableShowsOnlyTheHeaderAndYieldsABlankElementZero) {
    c->exec("DELETE FROM 客戶資料");
    for (const char* way : {"right button", "Enter"}) {
        const int r = show<frm客戶輔助視窗>("X", [&](frm客戶輔助視窗& w) {
            FlexGrid& g = *w.MSHFlexGrid1;
            // An empty table leaves the heading plus one blank row of height 0. Enter or the right
            // button accepts that row, so Accepted alone does not mean that a customer was chosen.
            EXPECT_EQ(g.rows(), 2);
            EXPECT_EQ(g.rowHeight(1), 0);
            EXPECT_GT(g.rowHeight(0), 0);
            EXPECT_EQ(g.highlight(), FlexGrid::Highlight::Never);
            if (QString(way) == "Enter") QTest::keyClick(&g, Qt::Key_Return);
            else QTest::mousePress(g.viewport(), Qt::RightButton, {}, QPoint(5, 5));
        });
        EXPECT_EQ(r, QDialog::Accepted) << way;
        EXPECT_EQ(輔助選取資料[0], QVariant(QString())) << way;
        // A blank element 0 counts as no choice, even though the window was accepted; callers need
        // this check besides the result.
        EXPECT_TRUE(未選取資料()) << way;
    }
}

// Stands in for a clerk who presses Esc while the grid is being filled: the failing query's
// message box comes up in the middle of the fill.
class EscDuringFill : public DialogRecorder {
public:
    // Must be set before showModal, because message() uses it as soon as the failing query
    // reports.
    QDialog* window = nullptr;
    // Starts as true so that the later check for false holds only if message() really ran.
    bool enabledDuringFill = true;
    QString statusDuringFill;
    // Notes the window's state before pressing Esc, then hands the message on so that it is
    // recorded as usual.
    int message(const dialogs::Message& m) override {
        enabledDuringFill = window->isEnabled();
        statusDuringFill = window->findChild<QLabel*>("StatusBar1.Panel1")->text();
        QTest::keyClick(window, Qt::Key_Escape);
        return DialogRecorder::message(m);
    }
};

TEST_F(CustomerPickList, AFailedFillIsReportedAndEscDuringTheFillIsIgnored) {
    c->exec("DROP TABLE 客戶資料");
    EscDuringFill clerk;
    輔助視窗篩選 = "A";
    bool openAfterFill = false;
    clerk.onModal([&](QDialog& d) {
        openAfterFill = d.isVisible();
        EXPECT_EQ(static_cast<frm客戶輔助視窗&>(d).狀態欄->text(), "選取時請按[ENTER]或滑鼠右鍵一下!!");
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    // Built here and not through show(), because the recorder needs the window's address before
    // the fill begins.
    frm客戶輔助視窗 w;
    clerk.window = &w;
    EXPECT_EQ(dialogs::showModal(w), QDialog::Rejected);
    ASSERT_EQ(clerk.messages.size(), 1);
    EXPECT_EQ(clerk.last().title, "取得所有客戶資料錯誤");
    EXPECT_EQ(clerk.last().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(clerk.last().text.startsWith("資料庫缺少本系統需要的資料表")) << clerk.last().text.toStdString();
    EXPECT_FALSE(clerk.enabledDuringFill);
    EXPECT_EQ(clerk.statusDuringFill, "篩選資料中, 請稍等...");
    // Still visible when the action starts, so the Esc pressed during the fill did not close it;
    // the Esc inside the action does.
    EXPECT_TRUE(openAfterFill);
    EXPECT_TRUE(未選取資料());
    // A null pointer means no override cursor is left behind after the failed fill.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CustomerPickList, MovesToTheRightEdgeWhenMoreThanTwoWindowsAreLoaded) {
    QPoint placed;
    show<frm客戶輔助視窗>("", [&](frm客戶輔助視窗& w) { placed = w.pos(); });
    EXPECT_NE(placed.y(), twips::toPx(1150));  // centred

    // With the pick-list these make three windows. Neither is shown: being constructed is enough
    // to count.
    QWidget mainWindow, workWindow;
    show<frm客戶輔助視窗>("", [](frm客戶輔助視窗& w) {
        // QRect::right() is left + width - 1, so 1 is added to get the true edge.
        EXPECT_EQ(w.frameGeometry().right() + 1, twips::toPx(11858));
        EXPECT_EQ(w.frameGeometry().top(), twips::toPx(1150));
    });
}

class ProductPickList : public PickList {
protected:
    void SetUp() override {
        PickList::SetUp();
        addProduct("P01", "原子筆", 12.5);
        addProduct("P02", "鉛筆", 5);
        addProduct("P03", "橡皮擦", 8);
        addProduct("Q01", "筆記本", 30);
        addProduct("Q02", "資料夾", 25);
    }
    QStringList listed(const QString& filter) { return PickList::listed<frm品名輔助視窗>(filter); }
};

// Unlike the customer list, this one trims: "  P0 " searches for P0. The underscore still stands
// for one character, so "Q_2" finds Q02, and a lone quote matches nothing and lists every product.
TEST_F(ProductPickList, ListsCodesAndNamesContainingTheTrimmedFilter) {
    const struct {
        QString filter;
        QStringList codes;
    } cases[] = {
        {"  P0 ", {"P01", "P02", "P03"}},
        {"筆", {"P01", "P02", "Q01"}},
        {"Q_2", {"Q02"}},
        {"nothing", {"P01", "P02", "P03", "Q01", "Q02"}},
        {"'", {"P01", "P02", "P03", "Q01", "Q02"}},
    };
    for (const auto& t : cases) EXPECT_EQ(listed(t.filter), t.codes) << t.filter.toStdString();
}

TEST_F(ProductPickList, ShowsTheFilterInItsBoxAndReturnsCodeNameAndPrice) {
    const int r = show<frm品名輔助視窗>("鉛", [](frm品名輔助視窗& w) {
        EXPECT_EQ(w.windowTitle(), "品名輔助視窗");
        EXPECT_EQ(w.txt篩選->text(), "鉛");
        EXPECT_EQ(w.findChild<QLabel*>("lbl篩選")->text(), "篩選代號或名稱：");
        EXPECT_EQ(w.scmd確定->text(), "確定");
        FlexGrid& g = *w.MSHFlexGrid1;
        EXPECT_EQ((QVector<int>{g.colWidth(0), g.colWidth(1), g.colWidth(2)}), (QVector<int>{2200, 4500, 1300}));
        EXPECT_EQ(g.colAlignment(2), Qt::AlignRight | Qt::AlignVCenter);
        QTest::mousePress(g.viewport(), Qt::RightButton, {}, cellCentre(g, 1));
    });
    EXPECT_EQ(r, QDialog::Accepted);
    QStringList expected{"P02", "鉛筆", "5"};
    for (int i = 3; i <= 20; ++i) expected << "<empty>";
    EXPECT_EQ(buffer(), expected);
}

// The row number is kept, not the product: row 3 is P03 at first and Q01 after filtering by 筆. Two
// rows for Q pull it back to 2, and it stays 2 when P0 lists three again, so the final Enter
// returns P02.
TEST_F(ProductPickList, FiltersAgainFromItsBoxKeepingTheCurrentRowWhileItExists) {
    show<frm品名輔助視窗>("", [](frm品名輔助視窗& w) {
        FlexGrid& g = *w.MSHFlexGrid1;
        g.setRow(3);
        w.txt篩選->setText("  筆 ");
        QTest::keyClick(w.txt篩選, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());  // Enter in the box filters, it does not choose
        EXPECT_EQ(column(g, 0), (QStringList{"P01", "P02", "Q01"}));
        EXPECT_EQ(g.row(), 3);
        EXPECT_EQ(w.狀態欄->text(), "選取時請按[ENTER]或滑鼠右鍵一下!!");

        w.txt篩選->setText("Q");
        QTest::mouseClick(w.scmd確定, Qt::LeftButton);
        EXPECT_EQ(column(g, 0), (QStringList{"Q01", "Q02"}));
        EXPECT_EQ(g.row(), 2);  // row 3 is gone: the last row
        EXPECT_TRUE(g.isHighlighted(2, 0));

        // Focus events reach a widget only in the active window, and the selection check below
        // depends on one.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.txt篩選->setText("P0");
        w.scmd確定->setFocus();
        QTest::keyClick(w.scmd確定, Qt::Key_Return);
        EXPECT_EQ(column(g, 0), (QStringList{"P01", "P02", "P03"}));
        EXPECT_EQ(g.row(), 2);

        // QLineEdit selects its text by itself on Tab focus but not on mouse focus, so the
        // selection seen here is the window's doing.
        w.txt篩選->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(w.txt篩選->selectedText(), "P0");
        QTest::keyClick(&g, Qt::Key_Return);
    });
    EXPECT_EQ(輔助選取資料[0].toString(), "P02");
    // Filtering from the box leaves the caller's filter as it was handed in.
    EXPECT_EQ(輔助視窗篩選, "");
}

// The filter box takes no more than the invoice name holds: a long pasted text is cut there,
// and filters like any other, handed in or typed.
TEST_F(ProductPickList, TheFilterBoxTakesNoMoreThanAnInvoiceNameHolds) {
    const QString pasted = "筆" + QString(60000, 'x');
    show<frm品名輔助視窗>(pasted, [&](frm品名輔助視窗& w) {
        EXPECT_EQ(w.txt篩選->text(), pasted.left(50));
        // A full box would take no more text, so it is emptied before the same text is inserted as
        // if typed.
        w.txt篩選->clear();
        w.txt篩選->insert(pasted);
        EXPECT_EQ(w.txt篩選->text(), pasted.left(50));
        QTest::keyClick(w.txt篩選, Qt::Key_Return);
        // Nothing holds the text: every product, as for any filter that finds none.
        EXPECT_EQ(column(*w.MSHFlexGrid1, 0), (QStringList{"P01", "P02", "P03", "Q01", "Q02"}));
    });
    EXPECT_EQ(rec.texts(), QStringList{});
}

TEST_F(ProductPickList, AFailedFillShowsTheProductTitle) {
    c->exec("DROP TABLE 品名資料");
    const int r = show<frm品名輔助視窗>("P", [](frm品名輔助視窗& w) {
        // A failed fill leaves the heading alone, whereas an empty customer table keeps a hidden
        // blank row and counts 2.
        EXPECT_EQ(w.MSHFlexGrid1->rows(), 1);
        QTest::keyClick(w.txt篩選, Qt::Key_Escape);
    });
    EXPECT_EQ(r, QDialog::Rejected);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得所有品名資料錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
}

}  // namespace

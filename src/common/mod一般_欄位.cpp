// Field and input procedures shared by every window.
//
// The old whole-window procedures let the window process pending events after each control;
// these do not (no processEvents): a clerk must not click into a window half cleared or locked.
#include "common/mod一般.h"

#include "common/mod顏色.h"
#include "platform/vb.h"
#include "platform/dialogs.h"
#include "platform/sqldb.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringEncoder>
#include <QTextEdit>
#include <stdexcept>

namespace {

constexpr long long kReadOnlyColour = 0xC0FFFF;
constexpr long long kMarkedColour = 0xC0E0FF;

// A line edit that belongs to a combo box, a spin box or a grid's cell editor is part of
// that control, not a text box of the window.
bool isTextBox(const QWidget* w) {
    if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QTextEdit*>(w) &&
        !qobject_cast<const QPlainTextEdit*>(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return false;
        if (p->isWindow()) break;
    }
    return true;
}

bool isComboBox(const QWidget* w) { return qobject_cast<const QComboBox*>(w) != nullptr; }

bool tagged(const QWidget* w) { return w->property(kTagProperty).toString() == "-1"; }

// The text boxes and combo boxes of a window, in the order the window created them; those of
// a dialog that the window owns are not its own.
QList<QWidget*> fields(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((isTextBox(w) || isComboBox(w)) && w->window() == window->window()) out << w;
    return out;
}

// A QComboBox has no read-only setting. A locked combo box keeps its items and its editable
// state, but its edit part is read-only and this filter swallows everything that would open
// the list or change the choice (mouse presses, the wheel, selection keys). Tab, Enter, Esc
// and copying still work. The filter is a child of the combo box and goes when it is opened.
class ComboLock : public QObject {
public:
    static constexpr const char* kName = "quillane_combo_lock";
    explicit ComboLock(QComboBox* box) : QObject(box) {
        setObjectName(kName);
        box->installEventFilter(this);
    }
    static ComboLock* of(QComboBox* box) {
        return dynamic_cast<ComboLock*>(box->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return false;
            default:
                return !k->matches(QKeySequence::Copy);
            }
        }
        default:
            return false;
        }
    }
};

void lockCombo(QComboBox* box, bool locked) {
    if (QLineEdit* edit = box->lineEdit()) edit->setReadOnly(locked);
    box->setProperty(kLockedProperty, locked);
    ComboLock* lock = ComboLock::of(box);
    if (locked && !lock) {
        new ComboLock(box);
    } else if (!locked && lock) {
        box->removeEventFilter(lock);
        delete lock;
    }
}

// The old Locked setting; false for a control that has none.
bool setLocked(QWidget* w, bool locked) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(locked);
    else if (auto* e = qobject_cast<QTextEdit*>(w)) e->setReadOnly(locked);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(locked);
    else if (auto* c = qobject_cast<QComboBox*>(w)) lockCombo(c, locked);
    else return false;
    return true;
}

// Boxes, buttons and grids have a tab stop; labels, frames and panels have none.
bool hasTabStop(const QWidget* w) {
    return isTextBox(w) || isComboBox(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// The old TabStop: in or out of the tab order. An out-of-order control can still be clicked
// into; one that was taken out with no focus at all comes back into the order as well.
void setTabStop(QWidget* w, bool on) {
    const Qt::FocusPolicy p = w->focusPolicy();
    if (bool(p & Qt::TabFocus) == on || (p == Qt::NoFocus && !hasTabStop(w))) return;
    w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void setBackground(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

void clearField(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* e = qobject_cast<QTextEdit*>(w)) e->clear();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->clear();
        c->clearEditText();
    }
}

// The key code of a typed character: ASCII as it is; any other character is a double-byte
// code, its Big5 code read as a signed 16-bit number (-1 when Big5 cannot hold it).
short keyCode(QChar c) {
    if (c.unicode() < 0x80) return short(c.unicode());
    QStringEncoder big5("Big5");
    const QByteArray b = big5.encode(QString(c));
    if (big5.hasError() || b.size() != 2) return -1;
    return short((uchar(b[0]) << 8) | uchar(b[1]));
}

// The per-box filter of 設定按鍵過濾.
class KeyFilter : public QObject {
public:
    static constexpr const char* kName = "quillane_key_filter";
    KeyFilter(QWidget* box, 按鍵模式 mode) : QObject(box), mode_(mode) {
        setObjectName(kName);
        box->installEventFilter(this);
    }
    static KeyFilter* of(QWidget* box) {
        return dynamic_cast<KeyFilter*>(box->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }
    void setMode(按鍵模式 mode) { mode_ = mode; }

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (resending_) return false;
        if (e->type() == QEvent::KeyPress) return filterKey(target, static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(e);
            if (!im->commitString().isEmpty())
                im->setCommitString(filter(im->commitString()), im->replacementStart(),
                                    im->replacementLength());
        }
        return false;
    }

private:
    short apply(short code) const { return mode_ == 按鍵模式::大寫 ? 轉換大寫字元(code) : 過濾輸入字元(code, mode_); }

    QString filter(const QString& text) const {
        QString out;
        for (QChar c : text) {
            const short code = apply(keyCode(c));
            if (code == 0) continue;
            // Only a Latin letter ever changes (to upper case); anything else passes as typed.
            out += c.unicode() < 0x80 ? QChar(ushort(code)) : c;
        }
        return out;
    }

    bool filterKey(QObject* target, QKeyEvent* k) {
        // Tab and Esc belong to the window (focus, cancel), Delete types no character: the
        // old boxes never saw them as typed keys.
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return false;
        default:
            break;
        }
        QString text = k->text();
        // Ctrl+letter is the control code 1 to 26 even where the platform gives no text.
        if (text.isEmpty() && (k->modifiers() & Qt::ControlModifier) && k->key() >= Qt::Key_A &&
            k->key() <= Qt::Key_Z)
            text = QChar(ushort(k->key() - Qt::Key_A + 1));
        if (text.isEmpty()) return false;
        const QString filtered = filter(text);
        if (filtered == text) return false;
        if (filtered.isEmpty()) return true;
        QKeyEvent replaced(k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                           k->nativeVirtualKey(), k->nativeModifiers(), filtered,
                           k->isAutoRepeat(), ushort(k->count()));
        resending_ = true;
        QCoreApplication::sendEvent(target, &replaced);
        resending_ = false;
        return true;
    }

    按鍵模式 mode_;
    bool resending_ = false;
};

}  // namespace

void 清除畫面欄位(QWidget* 視窗) {
    for (QWidget* w : fields(視窗))
        if (!tagged(w)) clearField(w);
}

void 鎖定畫面欄位(QWidget* 視窗) {
    for (QWidget* w : fields(視窗)) setLocked(w, true);
}

void 解鎖畫面欄位(QWidget* 視窗) {
    for (QWidget* w : fields(視窗))
        if (!tagged(w)) setLocked(w, false);
}

void 鎖定欄位(QWidget* 控制項) {
    setLocked(控制項, true);
    setTabStop(控制項, false);
}

void 開放欄位(QWidget* 控制項) {
    控制項->setEnabled(true);
    setLocked(控制項, false);
    setTabStop(控制項, true);
}

void 設定唯讀欄位(QWidget* 控制項) {
    setLocked(控制項, true);
    setTabStop(控制項, false);
    setBackground(控制項, 色彩(kReadOnlyColour));
}

// The input colour is the system's colour of a box's background (the palette's Base).
void 設定輸入欄位(QWidget* 控制項) {
    setLocked(控制項, false);
    setTabStop(控制項, true);
    setBackground(控制項, QApplication::palette(控制項).color(QPalette::Base));
}

void 標示欄位底色(QWidget* 控制項) { setBackground(控制項, 色彩(kMarkedColour)); }

short 過濾輸入字元(short 鍵碼, short 模式) {
    if (模式 < 1 || 模式 > 6) return 鍵碼;
    if (鍵碼 == 8 || 鍵碼 == 13) return 鍵碼;
    const bool digit = 鍵碼 >= '0' && 鍵碼 <= '9';
    bool pass = false;
    switch (模式) {
    case 1: pass = digit; break;
    case 2:
        if (鍵碼 >= 'a' && 鍵碼 <= 'z') return 轉換大寫字元(鍵碼);
        pass = 鍵碼 >= 'A' && 鍵碼 <= 'Z';
        break;
    case 3: pass = digit || 鍵碼 == '.'; break;
    case 4: pass = digit || 鍵碼 == '.' || 鍵碼 == '*'; break;
    case 5: pass = digit || 鍵碼 == '.' || 鍵碼 == '+'; break;
    case 6: pass = 鍵碼 == 'Y' || 鍵碼 == 'N' || 鍵碼 == '.' || 鍵碼 == '*'; break;
    }
    return pass ? 鍵碼 : 0;
}

short 轉換大寫字元(short 鍵碼) { return 鍵碼 >= 'a' && 鍵碼 <= 'z' ? short(鍵碼 - 'a' + 'A') : 鍵碼; }

void 設定按鍵過濾(QWidget* 欄位, 按鍵模式 模式) {
    if (KeyFilter* f = KeyFilter::of(欄位)) f->setMode(模式);
    else new KeyFilter(欄位, 模式);
}

void 全選欄位文字(QLineEdit* 欄位) { 欄位->setSelection(0, int(欄位->text().size())); }

void 置中視窗(QWidget* 視窗) {
    const QScreen* screen = 視窗->screen() ? 視窗->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QRect frame = 視窗->frameGeometry();
    const float left = (float(twips::fromPx(area.width())) - float(twips::fromPx(frame.width()))) / 2;
    const float top =
        (float(twips::fromPx(area.height())) - float(twips::fromPx(frame.height())) - 420) / 2;
    視窗->move(area.left() + twips::toPx(left), area.top() + twips::toPx(top));
}

int Big5位元組數(const QString& 文字) {
    QStringEncoder big5("Big5");
    return int(QByteArray(big5.encode(文字)).size());
}

QString 依位元組截字(const QString& 文字, short 位元組數) {
    QStringEncoder big5("Big5");
    int bytes = 0;
    qsizetype i = 0;
    while (i < 文字.size()) {
        // One character: a surrogate pair is never split either.
        const qsizetype len = 文字[i].isHighSurrogate() && i + 1 < 文字.size() ? 2 : 1;
        bytes += int(QByteArray(big5.encode(文字.mid(i, len))).size());
        if (bytes > 位元組數) break;
        i += len;
    }
    return 文字.left(i);
}

記錄陣列 取得記錄陣列(const sqldb::Rows& 列) {
    記錄陣列 陣列(列.columns.size(), QVector<QVariant>(列.count()));
    for (int r = 0; r < 列.count(); ++r)
        for (int c = 0; c < 陣列.size(); ++c) 陣列[c][r] = 列.rows[r].value(c);
    return 陣列;
}

void 依條件搜尋陣列(const 記錄陣列& 陣列, const QString& 關鍵字) {
    清除輔助選取資料();
    try {
        const auto outOfRange = [] { throw std::out_of_range("陣列索引超出範圍"); };
        if (陣列.isEmpty()) outOfRange();
        if (陣列.size() == 1) return;
        const qsizetype records = 陣列[0].size();
        const auto cell = [&](qsizetype f, qsizetype r) -> const QVariant& {
            if (r >= 陣列[f].size()) outOfRange();
            return 陣列[f][r];
        };
        const auto matches = [&](const QVariant& v) {
            return v.isValid() && !v.isNull() && vb::trim(vb::text(v)) == 關鍵字;
        };
        for (qsizetype r = 0; r < records; ++r) {
            if (!matches(cell(0, r)) && !matches(cell(1, r))) continue;
            for (qsizetype f = 0; f < 陣列.size(); ++f) {
                if (f >= qsizetype(輔助選取資料.size())) outOfRange();
                輔助選取資料[size_t(f)] = vb::trim(vb::text(cell(f, r)));
            }
            return;
        }
    } catch (const std::exception& e) {
        dialogs::message(QString::fromUtf8(e.what()), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                         "依條件搜尋陣列錯誤");
    }
}

// The decimals of a number are those of its plain decimal text with 15 significant digits;
// a value whose short form needs an exponent is counted as written out in full (1E-07 has
// 7 decimals, 1.5E+20 none). Only plain decimal text reads as a number: "1,234" or "1E5"
// come back as they are.
QString 格式化數字(const QString& 文字) {
    if (文字.isEmpty() || !vb::isNumeric(文字)) return 文字;
    const double x = vb::val(文字);
    const QString g = QString::number(x, 'g', 15);
    const qsizetype e = g.indexOf('e');
    const QString mantissa = e < 0 ? g : g.left(e);
    const qsizetype point = mantissa.indexOf('.');
    qsizetype decimals = point < 0 ? 0 : mantissa.size() - point - 1;
    if (e >= 0) decimals = std::max<qsizetype>(0, decimals - g.mid(e + 1).toInt());
    static const char* const patterns[] = {"###,###,##0", "###,###,##0.0", "###,###,##0.00",
                                           "###,###,##0.000", "###,###,##0.0000"};
    return vb::format(x, decimals <= 4 ? patterns[decimals] : "###,###,##0.00");
}

/*
 * Looks up what a report drew and reads the printed PDF back through pdftotext, so that the two
 * can be compared. readPdf turns the tool's output into words with boxes in twips, which the line
 * and missing-character checks search, while settingOf and emTop work back from a word's box to
 * the metrics of its face. Characters that share a glyph are made comparable by one table, built
 * on first use and kept for the process.
 */
#include "support/drawn.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

#include <QProcess>
#include <algorithm>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <stdexcept>

QVector<DrawnText> named(const QVector<DrawnText>& all, const QString& name) {
    QVector<DrawnText> out;
    for (const auto& t : all)
        if (t.name == name) out << t;
    return out;
}

// The result refers into `drawn`, which must outlive it; where several texts match, the first
// drawn wins.
const DrawnText& drawnItem(const QVector<DrawnText>& drawn, const QString& nameOrText, int page) {
    for (const auto& t : drawn)
        if ((t.name == nameOrText || t.text == nameOrText) && t.page == page) return t;
    throw std::runtime_error("not drawn: " + nameOrText.toStdString());
}

// Standard error is not returned. A program that cannot start gives an empty text, and one still
// running after 30 seconds gives only what it has written by then.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QVector<PrintedWord> PrintedPdf::find(const QString& text, int page) const {
    QVector<PrintedWord> out;
    for (const auto& w : words)
        if (w.text == text && w.page == page) out << w;
    return out;
}

namespace {

// Qt's PDF writer names each glyph by the first character that the face maps to it, and the
// Ming face gives some characters the glyph of another: the radicals (⾦, ⺠) that of the
// ideograph they stand for (金, 民), "～" that of "〜". The first character of each glyph, and
// the ideograph that each radical draws.
struct GlyphNames {
    QHash<QChar, QChar> first, ideograph;
    GlyphNames() {
        const QRawFont font = QRawFont::fromFont(fonts::printed("新細明體", 12, false));
        QString all;
        // The surrogates (0xd800 to 0xdfff) are left out, so that every QChar stands for one
        // character and glyphs[i] belongs to all[i]. The second loop ends when the 16-bit counter
        // wraps from 0xffff to 0.
        for (char16_t c = 1; c < 0xd800; ++c) all += QChar(c);
        for (char16_t c = 0xe000; c != 0; ++c) all += QChar(c);
        const QList<quint32> glyphs = font.glyphIndexesForString(all);
        QHash<quint32, QChar> firstOf, ideographOf;
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Glyph 0 means that the face lacks the character; kept, it would make all such
            // characters count as one.
            if (!glyphs[i]) continue;
            const QChar c = all[i];
            // Codes are walked upwards, so the lowest one claims the glyph and later ones map to
            // it: where ⾦ (U+2FA6) and 金 (U+91D1) share a glyph, first[金] is ⾦.
            if (!firstOf.contains(glyphs[i])) firstOf.insert(glyphs[i], c);
            else first.insert(c, firstOf[glyphs[i]]);
            // Radicals are of the Han script too; the bound at 0x3400 keeps them from being taken
            // for the ideograph.
            if (c.script() == QChar::Script_Han && c.unicode() >= 0x3400 && !ideographOf.contains(glyphs[i]))
                ideographOf.insert(glyphs[i], c);
        }
        // Needs a pass of its own: radicals have lower codes than the ideographs, so ideographOf
        // is complete only after the loop above.
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].unicode() >= 0x2e80 && all[i].unicode() <= 0x2fdf && ideographOf.contains(glyphs[i]))
                ideograph.insert(all[i], ideographOf[glyphs[i]]);
    }
};

const GlyphNames& glyphNames() {
    static const GlyphNames names;
    return names;
}

// Radicals read as the ideographs they print, "〜" as the "～" of Big5 text.
QString ideographs(QString text) {
    for (QChar& c : text) c = c == QChar(0x301c) ? QChar(0xff5e) : glyphNames().ideograph.value(c, c);
    return text;
}

}  // namespace

QString asPrinted(QString text) {
    // Two steps bring both spellings to one: 金 becomes ⾦ by its glyph's first character, then 金
    // again as the ideograph. A character in neither table stays as it is.
    for (QChar& c : text) c = ideographs(glyphNames().first.value(c, c)).at(0);
    return text;
}

QString pdftotext(const QStringList& args) { return ideographs(runTool("pdftotext", args)); }

PrintedPdf readPdf(const QString& path) {
    // pdftotext -bbox: <page width= height=> then <word xMin= yMin= xMax= yMax=>text</word>,
    // in points.
    const QString html = pdftotext({"-bbox", path, "-"});
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" )re"
        R"re(xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    PrintedPdf pdf;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        auto twips = [&](int i) { return m.captured(i).toDouble() * 20; };
        // Groups 1 and 2 are filled only by a page tag, groups 3 to 7 only by a word. Since a page
        // is appended before its words arrive, pages.size() is the word's page number, counted
        // from 1.
        if (m.capturedLength(1)) {
            pdf.pages << QSizeF(twips(1), twips(2));
            continue;
        }
        // Decodes the entities of the output, such as &amp; to &.
        const QString text = QTextDocumentFragment::fromHtml(m.captured(7)).toPlainText();
        pdf.words << PrintedWord{text, QRectF(QPointF(twips(3), twips(4)), QPointF(twips(5), twips(6))),
                                 int(pdf.pages.size())};
    }
    return pdf;
}

PrintedSetting settingOf(const PrintedWord& w, const QString& family, bool bold) {
    QFont font = fonts::printed(family, 12, bold);
    font.setPixelSize(1000);
    const QFontMetricsF face(font);
    // At 1000 pixels the face's metrics are in thousandths of the em, and `em` is the twips that
    // one such unit takes. A box 240 twips high over a face height of 1000 gives 0.24, hence 0.24
    // * 1000 / 20 = 12 points.
    const double em = w.rect.height() / face.height(), baseline = w.rect.top() + face.ascent() * em;
    double top = 0, bottom = 0;
    for (const QChar c : w.text) {
        const QRectF ink = face.boundingRect(c);
        // Ink above the baseline has a negative top, so adding top * em to the baseline moves up
        // the page.
        top = qMin(top, ink.top()), bottom = qMax(bottom, ink.bottom());
    }
    return {em * 1000 / 20, w.rect.width() / (face.horizontalAdvance(w.text) * em), baseline, baseline + top * em,
            baseline + bottom * em};
}

double emTop(const PrintedWord& w) {
    // The part of the line height that lies above the em box is the same at any size, so it is
    // worked out once and scaled by each word's box.
    static const double share = [] {
        QFont font = fonts::printed("新細明體", 12, false);
        font.setPixelSize(1000);
        const QFontMetricsF face(font);
        return (face.ascent() - fonts::emAscent(font) * 1000) / face.height();
    }();
    return w.rect.top() + share * w.rect.height();
}

QString printedLine(const PrintedPdf& pdf, double top, int page) {
    QVector<PrintedWord> line;
    for (const auto& w : pdf.words)
        if (w.page == page && qAbs(emTop(w) - top) <= 80) line << w;
    std::sort(line.begin(), line.end(),
              [](const PrintedWord& a, const PrintedWord& b) { return a.rect.left() < b.rect.left(); });
    QString out;
    for (const auto& w : line) out += w.text;
    return out;
}

QString missingCharacters(const QVector<DrawnText>& drawn, const PrintedPdf& pdf, int page) {
    QString found;
    for (const auto& w : pdf.words)
        if (w.page == page) found += asPrinted(w.text);
    QString missing;
    for (const auto& t : drawn) {
        if (t.page != page) continue;
        for (const QChar c : asPrinted(t.text)) {
            if (c.isSpace()) continue;
            // Each character found is used up by one drawn character, so repeats count: "AA" drawn
            // against a single "A" reports one "A" missing. Order and position play no part, and
            // surplus characters in the PDF are not reported.
            const qsizetype at = found.indexOf(c);
            if (at < 0) missing += c;
            else found.remove(at, 1);
        }
    }
    return missing;
}

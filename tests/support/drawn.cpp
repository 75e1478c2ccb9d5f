#include "support/drawn.h"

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

const DrawnText& drawnItem(const QVector<DrawnText>& drawn, const QString& nameOrText, int page) {
    for (const auto& t : drawn)
        if ((t.name == nameOrText || t.text == nameOrText) && t.page == page) return t;
    throw std::runtime_error("not drawn: " + nameOrText.toStdString());
}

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
// Ming face maps the Kangxi radicals (⾦) to the glyphs of the ideographs they stand for (金):
// a reader finds the radical where the ideograph was printed. Read as the ideograph.
QString ideographs(QString text) {
    for (QChar& c : text)
        if (c.unicode() >= 0x2e80 && c.unicode() <= 0x2fdf) c = QString(c).normalized(QString::NormalizationForm_KC).at(0);
    return text;
}

}  // namespace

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
        if (m.capturedLength(1)) {
            pdf.pages << QSizeF(twips(1), twips(2));
            continue;
        }
        const QString text = QTextDocumentFragment::fromHtml(m.captured(7)).toPlainText();
        pdf.words << PrintedWord{text, QRectF(QPointF(twips(3), twips(4)), QPointF(twips(5), twips(6))),
                                 int(pdf.pages.size())};
    }
    return pdf;
}

QString printedLine(const PrintedPdf& pdf, double top, int page) {
    QVector<PrintedWord> line;
    for (const auto& w : pdf.words)
        if (w.page == page && qAbs(w.rect.top() - top) <= 80) line << w;
    std::sort(line.begin(), line.end(),
              [](const PrintedWord& a, const PrintedWord& b) { return a.rect.left() < b.rect.left(); });
    QString out;
    for (const auto& w : line) out += w.text;
    return out;
}

QString missingCharacters(const QVector<DrawnText>& drawn, const PrintedPdf& pdf, int page) {
    QString found;
    for (const auto& w : pdf.words)
        if (w.page == page) found += w.text;
    QString missing;
    for (const auto& t : drawn) {
        if (t.page != page) continue;
        for (const QChar c : t.text) {
            if (c.isSpace()) continue;
            const qsizetype at = found.indexOf(c);
            if (at < 0) missing += c;
            else found.remove(at, 1);
        }
    }
    return missing;
}

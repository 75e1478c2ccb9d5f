#include "platform/fonts.h"

#include <QApplication>
#include <QRawFont>
#include <QtEndian>

namespace fonts {

const QString ming = QStringLiteral("Noto Serif CJK TC");
const QString kai = QStringLiteral("AR PL UKai TW");

QString family(const QString& oldName) {
    if (oldName == QStringLiteral("新細明體") || oldName == QStringLiteral("細明體")) return ming;
    if (oldName == QStringLiteral("標楷體")) return kai;
    return oldName;
}

QFont printed(const QString& oldName, double points, bool bold) {
    QFont f(family(oldName));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

double emAscent(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    // The OS/2 table's typographic ascender and descender, where they span exactly one em, are
    // the face's em box (the ideographic one of a CJK face).
    const QByteArray os2 = raw.fontTable("OS/2");
    const double em = raw.unitsPerEm();
    if (os2.size() >= 72 && em > 0) {
        const int ascender = qFromBigEndian<qint16>(os2.constData() + 68);
        const int descender = qFromBigEndian<qint16>(os2.constData() + 70);
        if (ascender > 0 && qAbs(ascender - descender - em) <= 1) return ascender / em;
    }
    // Otherwise the em box centred on the ink of an ideograph that fills it, or the line's own
    // share above its baseline.
    const QList<quint32> glyph = raw.glyphIndexesForString(QStringLiteral("國"));
    if (!glyph.isEmpty() && glyph[0] != 0) {
        const QRectF ink = raw.boundingRect(glyph[0]);
        return 0.5 - ink.center().y() / raw.pixelSize();
    }
    return raw.ascent() / (raw.ascent() + raw.descent());
}

QFont application() { return QFont(ming, 12); }

void useApplicationFont() { QApplication::setFont(application()); }

}  // namespace fonts

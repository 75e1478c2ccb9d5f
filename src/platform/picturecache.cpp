#include "platform/picturecache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>
#include <fontconfig/fontconfig.h>

namespace picturecache {

namespace {

// The file that fontconfig gives for a family, with its size and time: a font installed,
// updated or replaced changes them.
QString matchFontFile(const QString& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        const QFileInfo info(QString::fromUtf8(reinterpret_cast<const char*>(path)));
        file = QString("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    if (match) FcPatternDestroy(match);
    return file;
}

// Asked once a run for each family: a match costs about as much as reading a kept picture.
QString fontFile(const QString& family) {
    static QHash<QString, QString> files;
    auto it = files.constFind(family);
    if (it == files.cend()) it = files.insert(family, matchFontFile(family));
    return *it;
}

QString key(const Picture& p, qreal ratio) {
    QStringList parts = {QString::number(p.version), QString("%1x%2").arg(p.size.width()).arg(p.size.height()),
                         QString::number(ratio), QString::fromLatin1(qVersion())};
    for (const QString& f : p.families) parts << f << fontFile(f);
    parts << p.also;
    return QCryptographicHash::hash(parts.join('\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

}  // namespace

QString folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath("quillane");
}

namespace {

// The file holds the picture's pixels as they are in memory, behind a short header. It is
// mapped rather than read: the picture then uses the file's pages where they lie, where reading
// it would first have to fill as much fresh memory (at a start-up, that costs more than all
// the window's other work). The file is only ever replaced whole, never written over, so the
// pages stay as they were for as long as the picture is shown.
constexpr quint32 kMagic = 0x51504331;  // "QPC1"
constexpr qint64 kHeaderSize = 5 * sizeof(qint32);

QPixmap read(const QString& file, const QSize& size) {
    auto f = std::make_unique<QFile>(file);
    if (!f->open(QIODevice::ReadOnly)) return {};
    QDataStream in(f.get());
    quint32 magic;
    qint32 width, height, format, bytesPerLine;
    in >> magic >> width >> height >> format >> bytesPerLine;
    if (in.status() != QDataStream::Ok || magic != kMagic || width < size.width() || height <= 0 ||
        format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return {};
    // The layout QImage gives such a picture must be the one the file holds.
    const QImage::Format imageFormat = QImage::Format(format);
    const QImage layout(width, 1, imageFormat);
    if (layout.isNull() || layout.bytesPerLine() != bytesPerLine ||
        f->size() - kHeaderSize != qint64(bytesPerLine) * height)
        return {};
    const uchar* pixels = f->map(kHeaderSize, f->size() - kHeaderSize);
    if (!pixels) return {};
    // The mapping lasts as long as the file object, which the picture's data now owns.
    QImage image(
        pixels, width, height, bytesPerLine, imageFormat, [](void* file) { delete static_cast<QFile*>(file); },
        f.get());
    if (image.isNull()) return {};
    f.release();
    QPixmap pm = QPixmap::fromImage(std::move(image));
    pm.setDevicePixelRatio(qreal(width) / size.width());
    return pm;
}

bool write(QIODevice& out, const QPixmap& pm) {
    const QImage image = pm.toImage();
    QDataStream s(&out);
    s << kMagic << qint32(image.width()) << qint32(image.height()) << qint32(image.format())
      << qint32(image.bytesPerLine());
    s.writeRawData(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    return s.status() == QDataStream::Ok;
}

}  // namespace

QPixmap get(const Picture& picture, const std::function<QPixmap()>& draw) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QDir dir(folder());
    const QString file = dir.filePath(picture.name + "-" + key(picture, ratio) + ".image");
    QPixmap pm = read(file, picture.size);
    if (!pm.isNull()) return pm;
    pm = draw();
    // Pictures kept under another key are out of date.
    for (const QString& old : dir.entryList({picture.name + "-*.image"}, QDir::Files))
        if (dir.filePath(old) != file) QFile::remove(dir.filePath(old));
    // Only a picture kept whole is of use: a failure to keep it costs the next start its drawing.
    QSaveFile out(file);
    if (QDir().mkpath(folder()) && out.open(QIODevice::WriteOnly) && write(out, pm)) out.commit();
    return pm;
}

}  // namespace picturecache

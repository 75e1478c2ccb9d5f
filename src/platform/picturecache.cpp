#include "platform/picturecache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <fontconfig/fontconfig.h>

namespace picturecache {

namespace {

// The file that fontconfig gives for a family, with its size and time: a font installed,
// updated or replaced changes them.
QString fontFile(const QString& family) {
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

QString key(const Picture& p, qreal ratio) {
    QStringList parts = {QString::number(p.version), QString("%1x%2").arg(p.size.width()).arg(p.size.height()),
                         QString::number(ratio), QString::fromLatin1(qVersion())};
    for (const QString& f : p.families) parts << f << fontFile(f);
    return QCryptographicHash::hash(parts.join('\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

}  // namespace

QString folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath("quillane");
}

QPixmap get(const Picture& picture, const std::function<QPixmap()>& draw) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QDir dir(folder());
    const QString file = dir.filePath(picture.name + "-" + key(picture, ratio) + ".png");
    QPixmap pm;
    if (pm.load(file, "PNG") && pm.width() >= picture.size.width() && picture.size.width() > 0) {
        pm.setDevicePixelRatio(qreal(pm.width()) / picture.size.width());
        return pm;
    }
    pm = draw();
    // Pictures kept under another key are out of date.
    for (const QString& old : dir.entryList({picture.name + "-*.png"}, QDir::Files))
        if (dir.filePath(old) != file) QFile::remove(dir.filePath(old));
    // Only a picture kept whole is of use: a failure to keep it costs the next start its drawing.
    QSaveFile out(file);
    if (QDir().mkpath(folder()) && out.open(QIODevice::WriteOnly) && pm.save(&out, "PNG")) out.commit();
    return pm;
}

}  // namespace picturecache

/*
 * Finds kept pictures by file name, prefix first, so a name that begins another picture's name
 * covers that one's files too. The check calls `look` four times: with nothing kept, from the kept
 * files, over damaged ones, and from the files kept again.
 */
#include "support/keptpictures.h"

#include "platform/picturecache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace keptpictures {

QStringList files(const QString& name) {
    const QDir folder(picturecache::folder());
    QStringList out;
    for (const QString& f : folder.entryList({name + "*.image"}, QDir::Files)) out << folder.filePath(f);
    return out;
}

void forget(const QString& name) {
    for (const QString& f : files(name)) QFile::remove(f);
}

void damage(const QString& name) {
    for (const QString& f : files(name)) {
        QFile file(f);
        // A failed ASSERT leaves only this function; the caller carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
}

void expectSameLookKept(const QString& name, int count, const std::function<QImage()>& look) {
    forget(name);
    const QImage drawn = look();
    ASSERT_EQ(files(name).size(), count);
    EXPECT_EQ(look(), drawn) << "read back from the kept files";

    damage(name);
    EXPECT_EQ(look(), drawn) << "drawn again over damaged files";
    ASSERT_EQ(files(name).size(), count);
    // The damaged files hold 13 bytes, so a size above 1000 shows that they were written anew and
    // not merely ignored.
    for (const QString& f : files(name)) EXPECT_GT(QFileInfo(f).size(), 1000) << f.toStdString();
    EXPECT_EQ(look(), drawn) << "read back from the files kept again";
}

}  // namespace keptpictures

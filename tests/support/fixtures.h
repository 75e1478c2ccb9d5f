#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A sample file of the importers' tests, kept in tests/fixtures. A missing one fails the test that
// asks for it, by name, instead of reading as a damaged file.
inline QString 樣本檔(const QString& 名稱) {
    const QString path = QString(QUILLANE_FIXTURES_DIR) + "/" + 名稱;
    if (!QFileInfo(path).isFile()) ADD_FAILURE() << "sample file missing: " << path.toStdString();
    return path;
}

// The bytes of a file, to compare before and after; "(missing)" where it cannot be read, so that a
// file gone never equals one that was there.
inline QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

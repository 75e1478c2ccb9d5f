#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

// A sample file of the importers' tests, kept in tests/fixtures. A missing one fails the test that
// asks for it, by name, instead of reading as a damaged file.
inline QString 樣本檔(const QString& 名稱) {
    const QString path = QString(QUILLANE_FIXTURES_DIR) + "/" + 名稱;
    if (!QFileInfo(path).isFile()) ADD_FAILURE() << "sample file missing: " << path.toStdString();
    return path;
}

#pragma once
// A fresh database in a temporary folder for one test, made from db/schema.sql exactly as
// quillane-createdb makes it, and the program's settings pointed at it.
#include "platform/sqldb.h"

#include <QTemporaryDir>
#include <memory>

class TestDb {
public:
    explicit TestDb(const QString& password = {});
    ~TestDb();
    QString folder() const { return dir_.path(); }
    QString path() const { return path_; }
    QString password() const { return password_; }
    // A connection of the test's own, for preparing and checking rows.
    std::unique_ptr<sqldb::Connection> open() const;

private:
    QTemporaryDir dir_;
    QString path_;
    QString password_;
};

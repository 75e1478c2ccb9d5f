#pragma once
// Another program that keeps a file open (a child process holding a descriptor on it) for as
// long as this object lives.
#include <QProcess>
#include <QString>

class FileHolder {
public:
    explicit FileHolder(const QString& path);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

private:
    QProcess process_;
};

#pragma once
// Another path to a folder, as a second mount of a shared folder gives it: a bind mount of the
// folder where this process may mount (root), otherwise a symbolic link to it. Gone with the guard.
#include <QString>
#include <QTemporaryDir>

class OtherPath {
public:
    explicit OtherPath(const QString& folder);
    ~OtherPath();
    OtherPath(const OtherPath&) = delete;
    OtherPath& operator=(const OtherPath&) = delete;

    // Whether the other path is a mount (else a link).
    bool mounted() const { return mounted_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + "/" + name; }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

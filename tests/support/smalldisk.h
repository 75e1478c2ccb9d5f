#pragma once
// A small file system of its own (tmpfs, mounted in a temporary folder) for a test that runs as
// root: whatever is written onto it fails once it is full, as on a full disk. Unmounted when the
// guard goes.
#include <QString>
#include <QTemporaryDir>

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Whether it could be mounted (only root may).
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Takes up every byte that is left, with a file of its own.
    void fill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

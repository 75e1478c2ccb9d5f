/*
 * Bind-mounts a folder inside a temporary one, or links to it where mounting fails.
 */
#include "support/otherpath.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

OtherPath::OtherPath(const QString& folder) : path_(dir_.filePath("另一路徑")) {
    QDir(dir_.path()).mkdir("另一路徑");
    mounted_ = ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(path_).constData(), nullptr, MS_BIND,
                       nullptr) == 0;
    if (mounted_) return;
    QDir(dir_.path()).rmdir("另一路徑");
    QFile::link(folder, path_);
}

OtherPath::~OtherPath() {
    // Detached here, before dir_ deletes its contents, which would otherwise be the folder's own
    // files.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

/*
 * Mounts a size-limited tmpfs over a temporary folder, fills it on demand, and detaches it before
 * dir_ removes the folder.
 */
#include "support/smalldisk.h"

#include <QFile>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(int kilobytes) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill() {
    QFile filler(filePath("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    // Ends at the first short or failed write, when no whole block is left.
    while (filler.write(block) == block.size()) {
    }
    // The last bytes of a page.
    while (filler.write("x", 1) == 1) {
    }
}

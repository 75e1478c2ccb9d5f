#include "platform/fileusers.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QByteArray& path, struct stat& st) { return ::stat(path.constData(), &st) == 0; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether one of the process's descriptors (the links in /proc/PID/fd) leads to the file.
bool holds(const QByteArray& pid, const struct stat& target) {
    const QByteArray fdDir = "/proc/" + pid + "/fd";
    DIR* fds = ::opendir(fdDir.constData());
    if (!fds) return false;
    bool found = false;
    while (const dirent* f = ::readdir(fds)) {
        struct stat st;
        if (f->d_name[0] != '.' && statOf(fdDir + '/' + f->d_name, st) && sameFile(st, target)) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

}  // namespace

bool openedByAnotherProcess(const QString& path) {
    struct stat target;
    if (!statOf(QFile::encodeName(path), target)) return false;
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    bool found = false;
    while (!found) {
        const dirent* p = ::readdir(proc);
        if (!p) break;
        const QByteArray pid(p->d_name);
        if (pid == self || pid.isEmpty() || !std::all_of(pid.begin(), pid.end(), ::isdigit)) continue;
        found = holds(pid, target);
    }
    ::closedir(proc);
    return found;
}

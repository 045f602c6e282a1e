// Files by name: reading only regular files, never waiting on anything else; writing so that a
// failure keeps the system's reason.

#include "CoreFileAccess.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

int OpenRegularFileDescriptor(const QString& path, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return -1;
    };
    if (path.isEmpty())
        return fail(SystemText(ENOENT));
    // Without O_NONBLOCK, opening a FIFO waits for a writer and a device may wait for its line.
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(SystemText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(SystemText(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? SystemText(EISDIR) : QStringLiteral("Not a regular file"));
    }
    // A regular file never blocks, but its readers expect the ordinary mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(SystemText(code));
    }
    return fd;
}

bool OpenRegularFile(QFile& file, const QString& path, QString* error)
{
    QString reason;
    const int fd = OpenRegularFileDescriptor(path, &reason);
    if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    if (fd >= 0) {
        reason = file.errorString();
        ::close(fd);
    }
    if (error)
        *error = reason;
    return false;
}

bool WriteWhole(QFileDevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

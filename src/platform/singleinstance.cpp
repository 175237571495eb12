#include "singleinstance.h"

#include "lasterror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
}
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& name)
    : path_(runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".mutex")) {}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock; the file stays for the next start
}

bool SingleInstanceGuard::acquire() {
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            setLastError(ERROR_ALREADY_EXISTS, e);
        else
            setLastErrorFromErrno(e);
        return false;
    }
    fd_ = fd;
    clearLastError();
    return true;
}

} // namespace platform

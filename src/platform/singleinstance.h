#pragma once

#include <QString>

namespace platform {

// The named mutex: an exclusive flock on "<name>.mutex" in XDG_RUNTIME_DIR
// (else the temp folder). The lock ends with the process, so a crash never
// leaves it held.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when this process holds the lock (GetLastError != ERROR_ALREADY_EXISTS).
    bool acquire();
    bool held() const { return fd_ >= 0; }
    QString lockFile() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace platform

#include "winpath.h"

#include "hostmapping.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace platform {

struct WinPath::Volume {
    // -1 not known yet, else 0 or 1.
    std::atomic<int> streams{-1};
};

WinPath WinPath::fromWindows(const QString& windowsPath) {
    host::Mapping mapping;
    WinPath path;
    if (!host::mapWindowsPath(windowsPath, &mapping))
        return path;
    path.windows_ = std::move(mapping.windows);
    path.host_ = host::encode(mapping.host);
    path.drive_ = mapping.drive;
    path.rootLength_ = mapping.rootLength;
    path.error_ = ERROR_SUCCESS;
    path.volume_ = std::make_shared<Volume>();
    return path;
}

QString WinPath::name() const {
    if (!isValid() || isRoot())
        return QString();
    return windows_.mid(windows_.lastIndexOf(u'\\') + 1);
}

WinPath WinPath::child(const QString& name) const {
    if (!isValid())
        return *this;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(u'\\') || name.contains(u'/')) {
        WinPath invalid;
        invalid.error_ = ERROR_INVALID_NAME;
        return invalid;
    }
    WinPath path = *this;
    if (!isRoot())
        path.windows_ += u'\\';
    path.windows_ += name;
    if (!host_.endsWith('/'))
        path.host_ += '/';
    path.host_ += host::encode(name);
    return path;
}

WinPath WinPath::parent() const {
    if (!isValid() || isRoot())
        return WinPath();
    WinPath path = *this;
    const qsizetype separator = windows_.lastIndexOf(u'\\');
    path.windows_.truncate(std::max(separator, rootLength_));
    const qsizetype slash = host_.lastIndexOf('/');
    path.host_.truncate(slash > 0 ? slash : 1);
    return path;
}

bool WinPath::streamsPossible() const {
    if (!isValid())
        return false;
    const int known = volume_->streams.load(std::memory_order_relaxed);
    if (known >= 0)
        return known == 1;
    const std::optional<bool> answer = host::streamsOnDrive(*drive_);
    if (!answer)
        return false;
    volume_->streams.store(*answer ? 1 : 0, std::memory_order_relaxed);
    return *answer;
}

} // namespace platform

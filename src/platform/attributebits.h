#pragma once

#include <QtGlobal>

namespace platform {

// The Windows attribute bits the program uses.
enum FileAttribute : quint32 {
    FILE_ATTRIBUTE_READONLY = 0x01,
    FILE_ATTRIBUTE_HIDDEN = 0x02,
    FILE_ATTRIBUTE_SYSTEM = 0x04,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
    FILE_ATTRIBUTE_NORMAL = 0x80,
    // A symbolic link, listed as itself: never followed, copied as a link.
    FILE_ATTRIBUTE_REPARSE_POINT = 0x400,
};
inline constexpr quint32 INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

} // namespace platform

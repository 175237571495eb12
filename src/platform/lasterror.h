#pragma once

#include <QString>

namespace platform {

// Windows error numbers the program reads back after a failed call. Only the
// ones that callers tell apart are named; the rest keep the errno value.
enum WindowsError : int {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_NOT_READY = 21,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_WRONG_DISK = 34,
    ERROR_HANDLE_DISK_FULL = 39,
    ERROR_BAD_NETPATH = 53,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_FILE_TOO_LARGE = 223,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_IO_DEVICE = 1117,
};

struct LastError {
    int code = ERROR_SUCCESS; // Windows number
    int errnoValue = 0;       // the host's errno behind it, 0 when none
    QString message;          // German system message, empty for success
};

// Per thread, like GetLastError.
LastError lastError();
void setLastError(int windowsCode, int errnoValue = 0);
void setLastErrorFromErrno(int errnoValue);
void clearLastError();

// The Windows number setLastErrorFromErrno gives an errno value.
int windowsCodeForErrno(int errnoValue);

// The German system message for a Windows error number.
QString systemMessage(int windowsCode);

} // namespace platform

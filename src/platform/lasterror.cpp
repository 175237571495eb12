#include "lasterror.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

thread_local LastError tLastError;

} // namespace

int windowsCodeForErrno(int e) {
    switch (e) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EIO:
        return ERROR_IO_DEVICE;
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
        return ERROR_BAD_NETPATH;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return ERROR_NOT_READY;
    default:
        return 1000 + e; // not a Windows number the program tells apart
    }
}

QString systemMessage(int windowsCode) {
    switch (windowsCode) {
    case ERROR_SUCCESS:
        return QString();
    case ERROR_FILE_NOT_FOUND:
        return QStringLiteral("Das System kann die angegebene Datei nicht finden.");
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("Das System kann den angegebenen Pfad nicht finden.");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("Zugriff verweigert");
    case ERROR_NOT_READY:
        return QStringLiteral("Das Gerät ist nicht bereit.");
    case ERROR_SHARING_VIOLATION:
        return QStringLiteral("Der Prozess kann nicht auf die Datei zugreifen, da sie von einem "
                              "anderen Prozess verwendet wird.");
    case ERROR_WRONG_DISK:
        return QStringLiteral("Im Laufwerk befindet sich der falsche Datenträger.");
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden.");
    case ERROR_BAD_NETPATH:
        return QStringLiteral("Der Netzwerkpfad wurde nicht gefunden.");
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return QStringLiteral("Die Datei ist bereits vorhanden.");
    case ERROR_INVALID_PARAMETER:
        return QStringLiteral("Falscher Parameter.");
    case ERROR_INVALID_NAME:
        return QStringLiteral("Die Syntax für den Dateinamen, Verzeichnisnamen oder die "
                              "Datenträgerbezeichnung ist falsch.");
    case ERROR_DIR_NOT_EMPTY:
        return QStringLiteral("Das Verzeichnis ist nicht leer.");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("Der Dateiname oder die Erweiterung ist zu lang.");
    case ERROR_FILE_TOO_LARGE:
        return QStringLiteral("Die Dateigröße überschreitet die zulässige Größe und kann "
                              "nicht gespeichert werden.");
    case ERROR_NOT_SUPPORTED:
        return QStringLiteral("Die Anforderung wird nicht unterstützt.");
    case ERROR_IO_DEVICE:
        return QStringLiteral("Die Anforderung konnte wegen eines E/A-Gerätefehlers nicht "
                              "ausgeführt werden.");
    default:
        if (windowsCode > 1000)
            return QStringLiteral("Systemfehler %1 (%2)")
                .arg(windowsCode - 1000)
                .arg(QString::fromLocal8Bit(std::strerror(windowsCode - 1000)));
        return QStringLiteral("Systemfehler %1").arg(windowsCode);
    }
}

LastError lastError() {
    return tLastError;
}

void setLastError(int windowsCode, int errnoValue) {
    tLastError.code = windowsCode;
    tLastError.errnoValue = errnoValue;
    tLastError.message = systemMessage(windowsCode);
}

void setLastErrorFromErrno(int errnoValue) {
    setLastError(windowsCodeForErrno(errnoValue), errnoValue);
}

void clearLastError() {
    tLastError = LastError{};
}

} // namespace platform

#include "environment.h"

#include "pathmapping.h"
#include "specialfolders.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSysInfo>

#include <cstdio>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

QString variable(const char* name) {
    return qEnvironmentVariable(name);
}

// A folder variable without the trailing backslash, as Windows sets them.
QString folderValue(const QString& host) {
    if (host.isEmpty())
        return {};
    QString windows = toWindowsPath(host);
    if (windows.size() > 3 && windows.endsWith(u'\\'))
        windows.chop(1);
    return windows;
}

QString specialValue(int csidl) {
    return folderValue(specialFolderHost(csidl));
}

QString accountName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

// Windows names are case-insensitive; an exact match wins over a different case.
QString anyCaseVariable(const QString& name) {
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList keys = env.keys();
    for (const QString& key : keys)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return env.value(key);
    return {};
}

} // namespace

QString computerName() {
    const QString name = variable("COMPUTERNAME");
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString userName() {
    for (const char* name : {"USERNAME", "USER"}) {
        const QString value = variable(name);
        if (!value.isEmpty())
            return value;
    }
    return accountName();
}

QString environmentValue(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("computername"))
        return computerName();
    if (n == QLatin1String("username"))
        return userName();
    if (n == QLatin1String("temp") || n == QLatin1String("tmp")) {
        for (const char* var : {"TEMP", "TMP", "TMPDIR"}) {
            const QString value = variable(var);
            if (value.startsWith(u'/'))
                return folderValue(value);
            if (!value.isEmpty())
                return value; // already in Windows form
        }
        return folderValue(QStringLiteral("/tmp"));
    }
    if (n == QLatin1String("userprofile"))
        return specialValue(CSIDL_PROFILE);
    if (n == QLatin1String("homedrive") || n == QLatin1String("homepath")) {
        const QString profile = specialValue(CSIDL_PROFILE);
        if (profile.size() < 2 || profile[1] != u':')
            return {}; // a share: Windows sets HOMESHARE instead
        return n == QLatin1String("homedrive") ? profile.left(2) : profile.mid(2);
    }
    if (n == QLatin1String("appdata"))
        return specialValue(CSIDL_APPDATA);
    if (n == QLatin1String("localappdata"))
        return specialValue(CSIDL_LOCAL_APPDATA);
    if (n == QLatin1String("allusersprofile") || n == QLatin1String("programdata"))
        return specialValue(CSIDL_COMMON_APPDATA);
    if (n == QLatin1String("systemroot") || n == QLatin1String("windir"))
        return specialValue(CSIDL_WINDOWS);
    if (n == QLatin1String("systemdrive"))
        return folderValue(QStringLiteral("/")).left(2);
    if (n == QLatin1String("programfiles"))
        return specialValue(CSIDL_PROGRAM_FILES);
    return anyCaseVariable(name);
}

void printErrorLine(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    std::fprintf(stderr, "Sicherhof: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace platform

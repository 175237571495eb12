#pragma once

#include <QString>

namespace platform {

// GetEnvironmentVariable with the Windows names the program reads, matched
// without regard to case: "computername" is COMPUTERNAME or the host name,
// "username" USERNAME, USER or the account name, "TEMP"/"TMP" TEMP, TMPDIR or
// /tmp, "userprofile" the home folder, "appdata", "localappdata",
// "allusersprofile", "programdata", "systemroot", "windir" and
// "programfiles" their nearest Linux folders. Folders come in Windows form.
// Any other name is read from the environment as it is.
QString environmentValue(const QString& name);

QString computerName();
QString userName();

// One line on standard error for whoever started the program from a shell,
// a script or a timer: "Sicherhof: " and the text, its line breaks as blanks
// (the texts are written for message boxes).
void printErrorLine(const QString& text);

} // namespace platform

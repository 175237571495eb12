#pragma once

#include <QString>

// The version both programs show, set once in the build.
QString FileVersion();

// The version a program file carries: "Version a.b.c.d" when full, the build
// number alone when onlyBuild, else "Version a.b.c". Only the running program
// has one; any other file gives an empty text.
QString FileVersion(const QString& datei, bool full, bool onlyBuild);

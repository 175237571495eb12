#pragma once

#include "ergebnis.h"
#include "winpath.h"

#include <QString>
#include <QStringList>

namespace platform {

enum class TextEncoding { Windows1252, Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct TextFileContent {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Windows1252;
    bool endsWithLineBreak = true;
};

// Reads a text file: a byte order mark decides (UTF-8, UTF-16 LE/BE); without
// one, bytes that are valid UTF-8 with non-ASCII text are UTF-8, everything
// else Windows-1252. Lines end with CR LF, LF or CR. Takes a Windows path.
bool readTextFile(const QString& windowsPath, TextFileContent* content);
bool readTextFileHost(const QString& hostPath, TextFileContent* content);
TextFileContent decodeText(const QByteArray& bytes);
// Lines ended by CR LF, LF or CR; endsWithLineBreak tells whether the text
// ended with one (no empty last line is added for it).
QStringList splitLines(const QString& text, bool* endsWithLineBreak = nullptr);

// Writes the lines with CR LF in the given encoding, atomically (a failed
// write leaves the old file). Characters Windows-1252 lacks make that write
// use UTF-8 instead, so nothing turns into "?".
bool writeTextFile(const QString& windowsPath, const TextFileContent& content);
bool writeTextFileHost(const QString& hostPath, const TextFileContent& content);
QByteArray encodeText(const TextFileContent& content);

// The calls above on a resolved path. They report through the result, not
// through lastError; an invalid path fails with its own error.
Ergebnis<TextFileContent> readTextFile(const WinPath& path);
Ergebnis<void> writeTextFile(const WinPath& path, const TextFileContent& content);

bool fitsWindows1252(const QString& text);
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

} // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class TEngineState;

// The MD5 digest (RFC 1321) of a file's content as 32 upper-case hex digits,
// read in blocks of a few MiB, so files of any size (beyond 4 GiB) pass.
// A file that is missing, cannot be read or changes while it is read gives
// no digest (logged), never the digest of the bytes that happened to come:
// the catalog compares digests to find duplicates.
std::optional<QString> MD5(TEngineState& state, const QString& dateipfad);

// The digest of bytes in memory, same form.
QString MD5Text(const QByteArray& daten);

#pragma once

#include "catalogdb/sqlite.h"

#include <QChar>
#include <QString>

#include <optional>

// The catalog's own LIKE, registered on the connection under "like" so that
// every "x LIKE p" of the search window, the console and the SQL window
// follows it. Pattern and value are compared in lower case (Ä equals ä).
// One "%" at the start, the end or inside, or two enclosing a text ("%text%",
// never "%%") are wildcards; any other placement of "%" matches nothing.
// When that fails and the pattern holds "_": same length, "_" stands for any
// one character. With an escape character, the character after it is
// literal wherever it stands.
bool LikeTrifft(const QString& muster, const QString& wert,
                std::optional<QChar> escape = std::nullopt);

// The function SQLite calls: (pattern, value) or (pattern, value, escape).
// A NULL operand gives NULL, as SQL's own comparisons do, so neither LIKE
// nor NOT LIKE picks the row; an escape that is not one character is an
// error of the statement.
SqlErgebnis<QVariant> LikeFunktion(const QList<QVariant>& argumente);
// The same in SQLite's own form, as the catalog registers it: a search calls
// it for every row, so the pattern is read once a statement and a value in
// ASCII is compared as it is stored, without becoming a QString.
void LikeRoh(sqlite3_context* ctx, int anzahl, sqlite3_value** werte);

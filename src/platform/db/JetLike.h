#pragma once

#include <QString>

struct sqlite3;

// Jet's LIKE: "*" any run, "?" one character, "#" one digit, "[abc]", "[a-z]" and "[!...]"
// one character of (not of) a set; everything else stands for itself. Letters compare without
// case (Unicode case folding).
enum class JetLikeResult { Match, NoMatch, BadPattern };

JetLikeResult jetLike(const QString &pattern, const QString &value);

// Registers like(pattern, value) on the connection, so SQLite uses it for every LIKE.
// NULL in gives NULL out; a bad pattern (an unbalanced "[") raises an SQL error.
// Returns SQLite's result code.
int registerJetLike(sqlite3 *db);

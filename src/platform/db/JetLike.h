#pragma once

#include <QString>

#include <memory>

struct sqlite3;

// Jet's LIKE: "*" any run, "?" one character, "#" one digit, "[abc]", "[a-z]" and "[!...]"
// one character of (not of) a set; everything else stands for itself. Letters compare without
// case (Unicode case folding).
enum class JetLikeResult { Match, NoMatch, BadPattern };

JetLikeResult jetLike(const QString &pattern, const QString &value);

// One pattern compiled once, for matching many values.
class JetLikeMatcher {
public:
    explicit JetLikeMatcher(const QString &pattern);
    ~JetLikeMatcher();
    // False for a bad pattern, which matches nothing.
    bool isValid() const { return m_impl != nullptr; }
    bool matches(const QString &value) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Registers like(pattern, value) on the connection, so SQLite uses it for every LIKE.
// NULL in gives NULL out; a bad pattern (an unbalanced "[") raises an SQL error.
// Returns SQLite's result code.
int registerJetLike(sqlite3 *db);

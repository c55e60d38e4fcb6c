#include "platform/db/JetLike.h"

#include <QList>

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace {

struct Token {
    enum Kind { AnyRun, AnyOne, Digit, Literal, Set } kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges; // inclusive, folded

    bool matches(char32_t c) const
    {
        switch (kind) {
        case AnyOne:
            return true;
        case Digit:
            return c >= U'0' && c <= U'9';
        case Literal:
            return c == ch;
        case Set: {
            bool in = false;
            for (const auto &[lo, hi] : ranges)
                in = in || (c >= lo && c <= hi);
            return in != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

// Text folded for comparison, as code points (so "?" takes a whole character).
std::u32string folded(const QString &text)
{
    const QList<uint> ucs4 = text.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Parses a "[...]" set starting after its "[". Returns the position after "]", or nothing
// when the set never closes or a range runs backwards.
std::optional<size_t> parseSet(const std::u32string &p, size_t i, Token &set)
{
    set.kind = Token::Set;
    if (i < p.size() && p[i] == U'!') {
        set.negated = true;
        ++i;
    }
    while (i < p.size() && p[i] != U']') {
        char32_t lo = p[i];
        if (i + 2 < p.size() && p[i + 1] == U'-' && p[i + 2] != U']') {
            char32_t hi = p[i + 2];
            if (hi < lo)
                return std::nullopt;
            set.ranges.emplace_back(lo, hi);
            i += 3;
        } else {
            set.ranges.emplace_back(lo, lo);
            ++i;
        }
    }
    if (i >= p.size())
        return std::nullopt;
    return i + 1;
}

std::optional<std::vector<Token>> compile(const std::u32string &p)
{
    std::vector<Token> tokens;
    for (size_t i = 0; i < p.size();) {
        Token t;
        switch (p[i]) {
        case U'*':
            t.kind = Token::AnyRun;
            break;
        case U'?':
            t.kind = Token::AnyOne;
            break;
        case U'#':
            t.kind = Token::Digit;
            break;
        case U'[': {
            auto next = parseSet(p, i + 1, t);
            if (!next)
                return std::nullopt;
            tokens.push_back(std::move(t));
            i = *next;
            continue;
        }
        default:
            t.ch = p[i];
        }
        tokens.push_back(std::move(t));
        ++i;
    }
    return tokens;
}

// Every token but "*" takes exactly one character, so going back to the latest "*" and
// letting it take one more character is enough (no deeper backtracking is ever needed).
bool matchTokens(const std::vector<Token> &tokens, const std::u32string &s)
{
    size_t p = 0, i = 0;
    std::optional<size_t> starToken;
    size_t starText = 0;
    while (i < s.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::AnyRun) {
            starToken = p++;
            starText = i;
        } else if (p < tokens.size() && tokens[p].matches(s[i])) {
            ++p;
            ++i;
        } else if (starToken) {
            p = *starToken + 1;
            i = ++starText;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::AnyRun)
        ++p;
    return p == tokens.size();
}

QString valueText(sqlite3_value *v)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

// A value as folded code points; ASCII text (the usual song name) is folded byte by byte
// without going through QString.
void foldValue(sqlite3_value *v, std::u32string &out)
{
    const auto *bytes = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    out.clear();
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            out = folded(QString::fromUtf8(reinterpret_cast<const char *>(bytes), n));
            return;
        }
        out.push_back(char32_t(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
}

void deleteTokens(void *tokens)
{
    delete static_cast<std::vector<Token> *>(tokens);
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern of a statement is compiled once and kept while it stays the same.
    auto *tokens = static_cast<std::vector<Token> *>(sqlite3_get_auxdata(ctx, 0));
    if (!tokens) {
        auto compiled = compile(folded(valueText(argv[0])));
        if (!compiled) {
            sqlite3_result_error(ctx, "Invalid pattern string in LIKE", -1);
            return;
        }
        tokens = new std::vector<Token>(std::move(*compiled));
        sqlite3_set_auxdata(ctx, 0, tokens, deleteTokens);
        tokens = static_cast<std::vector<Token> *>(sqlite3_get_auxdata(ctx, 0));
        if (!tokens) { // SQLite could not keep it (and has freed it): compile for this call
            auto again = compile(folded(valueText(argv[0])));
            std::u32string value;
            foldValue(argv[1], value);
            sqlite3_result_int(ctx, matchTokens(*again, value) ? 1 : 0);
            return;
        }
    }
    thread_local std::u32string value;
    foldValue(argv[1], value);
    sqlite3_result_int(ctx, matchTokens(*tokens, value) ? 1 : 0);
}

} // namespace

JetLikeResult jetLike(const QString &pattern, const QString &value)
{
    auto tokens = compile(folded(pattern));
    if (!tokens)
        return JetLikeResult::BadPattern;
    return matchTokens(*tokens, folded(value)) ? JetLikeResult::Match : JetLikeResult::NoMatch;
}

int registerJetLike(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      likeFunction, nullptr, nullptr, nullptr);
}

#include "platform/db/JetLike.h"

#include <QList>

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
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
// `Text` gives folded characters by index: a u32string, or ASCII bytes folded as they are read.
template <typename Text> bool matchTokens(const std::vector<Token> &tokens, const Text &s)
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

// ASCII text folded byte by byte: for ASCII, case folding is A-Z to a-z.
class AsciiText {
public:
    AsciiText(const unsigned char *bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    size_t size() const { return m_size; }
    char32_t operator[](size_t i) const
    {
        const unsigned char c = m_bytes[i];
        return char32_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }

private:
    const unsigned char *m_bytes;
    size_t m_size;
};

constexpr uint64_t EveryByte = 0x0101010101010101ULL;
constexpr uint64_t HighBits = 0x8080808080808080ULL;

uint64_t wordAt(const unsigned char *bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool isAscii(const unsigned char *bytes, size_t size)
{
    // Eight bytes at a time.
    uint64_t all = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        all |= wordAt(bytes + i);
    for (; i < size; ++i)
        all |= bytes[i];
    return (all & HighBits) == 0;
}

// The usual quick-search pattern, "*text*" with plain ASCII text in between: a search for
// the folded text, with no per-character token dispatch.
struct Contains {
    std::string folded; // empty when the pattern has another form

    static Contains of(const std::vector<Token> &tokens)
    {
        Contains c;
        if (tokens.size() < 3 || tokens.front().kind != Token::AnyRun ||
            tokens.back().kind != Token::AnyRun)
            return c;
        std::string text;
        for (size_t t = 1; t + 1 < tokens.size(); ++t) {
            if (tokens[t].kind != Token::Literal || tokens[t].ch >= 0x80)
                return c;
            text.push_back(char(tokens[t].ch));
        }
        c.folded = std::move(text);
        return c;
    }

    // Looks for the text in the leading ASCII run of `bytes`: folding works character by
    // character, so a match there is a match of the whole value. `complete` tells whether the
    // run was the whole value (otherwise the caller folds the rest the slow way).
    bool in(const unsigned char *bytes, size_t size, bool &complete) const
    {
        const size_t n = folded.size();
        complete = true;
        if (isAscii(bytes, size))
            return inAscii(bytes, size);
        for (size_t start = 0; start < size; ++start) {
            if (bytes[start] >= 0x80) {
                complete = false;
                return false;
            }
            if (start + n > size)
                continue; // too short for a match; still checks the rest is ASCII
            size_t k = 0;
            while (k < n && fold(bytes[start + k]) == folded[k])
                ++k;
            if (k == n)
                return true;
        }
        return n == 0;
    }

    static char fold(unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); }

    bool at(const unsigned char *bytes, size_t start) const
    {
        size_t k = 0;
        while (k < folded.size() && fold(bytes[start + k]) == folded[k])
            ++k;
        return k == folded.size();
    }

    // `bytes` all ASCII: only the places of the text's first character (either case, found
    // eight bytes at a time) are compared further.
    bool inAscii(const unsigned char *bytes, size_t size) const
    {
        const size_t n = folded.size();
        if (size < n)
            return false;
        const size_t last = size - n; // the last place a match can start
        const auto first = static_cast<unsigned char>(folded[0]);
        // A letter's bit 0x20 set gives its small form, which `first` is; 0x20 set turns no
        // other ASCII character into a letter.
        const bool letter = first >= 'a' && first <= 'z';
        const uint64_t small = letter ? 0x20 * EveryByte : 0;
        const uint64_t wanted = first * EveryByte;
        size_t start = 0;
        for (; start + 8 <= size; start += 8) {
            const uint64_t x = (wordAt(bytes + start) | small) ^ wanted;
            // A high bit for every zero byte of x (and maybe for some after one): the places
            // to look at.
            uint64_t places = (x - EveryByte) & ~x & HighBits;
            while (places) {
                // The byte first in memory is the lowest on a little-endian processor.
                int bit;
                if constexpr (std::endian::native == std::endian::little) {
                    bit = std::countr_zero(places);
                    places &= places - 1;
                } else {
                    bit = std::countl_zero(places);
                    places &= ~(uint64_t(1) << (63 - bit));
                }
                const size_t place = start + size_t(bit / 8);
                if (place <= last && at(bytes, place))
                    return true;
            }
        }
        for (; start <= last; ++start) {
            if (at(bytes, start))
                return true;
        }
        return false;
    }
};

// A pattern compiled once per statement.
struct CompiledPattern {
    std::vector<Token> tokens;
    Contains contains;

    // `bytes`: the value as UTF-8.
    bool matches(const unsigned char *bytes, size_t n) const
    {
        if (!contains.folded.empty()) {
            bool complete = true;
            if (contains.in(bytes, n, complete))
                return true;
            if (complete)
                return false;
        } else if (isAscii(bytes, n)) {
            return matchTokens(tokens, AsciiText(bytes, n));
        }
        const std::u32string text =
            folded(QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(n)));
        return matchTokens(tokens, text);
    }
};

std::unique_ptr<CompiledPattern> compilePattern(const QString &pattern)
{
    auto tokens = compile(folded(pattern));
    if (!tokens)
        return nullptr;
    auto compiled = std::make_unique<CompiledPattern>();
    compiled->contains = Contains::of(*tokens);
    compiled->tokens = std::move(*tokens);
    return compiled;
}

QString valueText(sqlite3_value *v)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void deletePattern(void *pattern)
{
    delete static_cast<CompiledPattern *>(pattern);
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern of a statement is compiled once and kept while it stays the same.
    auto *pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<CompiledPattern> local;
    if (!pattern) {
        local = compilePattern(valueText(argv[0]));
        if (!local) {
            sqlite3_result_error(ctx, "Invalid pattern string in LIKE", -1);
            return;
        }
        pattern = local.get();
    }
    const bool match =
        pattern->matches(sqlite3_value_text(argv[1]), size_t(sqlite3_value_bytes(argv[1])));
    sqlite3_result_int(ctx, match ? 1 : 0);
    // Kept for the next rows; SQLite frees it (at once when it cannot keep it).
    if (local)
        sqlite3_set_auxdata(ctx, 0, local.release(), deletePattern);
}

} // namespace

JetLikeResult jetLike(const QString &pattern, const QString &value)
{
    const auto compiled = compilePattern(pattern);
    if (!compiled)
        return JetLikeResult::BadPattern;
    const QByteArray text = value.toUtf8();
    return compiled->matches(reinterpret_cast<const unsigned char *>(text.constData()),
                             size_t(text.size()))
               ? JetLikeResult::Match
               : JetLikeResult::NoMatch;
}

struct JetLikeMatcher::Impl {
    std::unique_ptr<CompiledPattern> pattern;
};

JetLikeMatcher::JetLikeMatcher(const QString &pattern)
{
    if (auto compiled = compilePattern(pattern))
        m_impl.reset(new Impl{std::move(compiled)});
}

JetLikeMatcher::~JetLikeMatcher() = default;

bool JetLikeMatcher::matches(const QString &value) const
{
    if (!m_impl)
        return false;
    const QByteArray text = value.toUtf8();
    return m_impl->pattern->matches(reinterpret_cast<const unsigned char *>(text.constData()),
                                    size_t(text.size()));
}

int registerJetLike(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      likeFunction, nullptr, nullptr, nullptr);
}

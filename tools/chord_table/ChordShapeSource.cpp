/*
 * Compiles the chord table's text source into fixed 22-byte records. compile walks the lines,
 * skips blank and comment lines, counts shapes against MaxRows and hands each shape to
 * compileLine, which checks all three fields before appending anything. The first bad line stops
 * the run: the bytes gathered so far are dropped, and only the error with its line number is
 * returned.
 */
#include "ChordShapeSource.h"

#include <sstream>

namespace ChordShapeSource {
namespace {

constexpr std::size_t NameSize = 15;
constexpr std::size_t PatternSize = 6;
// Patterns are compared as pitch classes, so an interval of an octave or more never matches.
constexpr int MaxInterval = 11;

std::vector<std::string> splitTabs(const std::string &line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    // A trailing tab adds no empty field, since getline fails at the end without extracting
    // anything.
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

bool readInt(const std::string &text, int &value)
{
    std::istringstream in(text);
    // The whole text must be the number, with at most trailing whitespace, so "4x" or an empty
    // text fails.
    return (in >> value) && (in >> std::ws).eof();
}

// Appends the record of one line; returns the reason it cannot be written, or "".
std::string compileLine(const std::string &line, std::vector<std::uint8_t> &out)
{
    const std::vector<std::string> fields = splitTabs(line);
    if (fields.size() != 3)
        return "expected name, intervals and code separated by tabs";
    const std::string &name = fields[0];
    if (name.empty() || name.size() > NameSize)
        return "the name must have 1 to 15 characters";
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7E)
            return "the name must be plain ASCII";

    std::vector<int> intervals;
    std::istringstream in(fields[1]);
    std::string word;
    while (in >> word) {
        int v = 0;
        if (!readInt(word, v))
            return "interval '" + word + "' is no number";
        intervals.push_back(v);
    }
    if (intervals.empty() || intervals.size() > PatternSize)
        return "a shape has 1 to 6 intervals";
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        if (intervals[i] > MaxInterval)
            return "interval " + std::to_string(intervals[i]) + " is above 11";
        // Together with the limit of 11, this keeps every interval in 0..11 and strictly rising,
        // so negative intervals fail too.
        if ((i == 0 && intervals[i] != 0) || (i > 0 && intervals[i] <= intervals[i - 1]))
            return "intervals must rise from 0";
    }
    int code = 0;
    if (!readInt(fields[2], code) || code < 0 || code > 255)
        return "the code must be a number 0..255";

    std::string padded = name;
    padded.resize(NameSize, ' ');
    out.insert(out.end(), padded.begin(), padded.end());
    for (std::size_t i = 0; i < PatternSize; ++i)
        out.push_back(i < intervals.size() ? std::uint8_t(intervals[i] + 1) : 0);
    out.push_back(std::uint8_t(code));
    return {};
}

} // namespace

Result compile(const std::string &source)
{
    Result result;
    std::istringstream in(source);
    std::string line;
    std::size_t number = 0, rows = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only a # in the first column marks a comment; a line with blanks before its # is read as
        // a shape.
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#')
            continue;
        // Rows count only shape lines, so the 71st shape fails even with comments in between,
        // while the reported line number counts every line.
        std::string reason =
            ++rows > MaxRows ? "more than 70 shapes" : compileLine(line, result.bytes);
        if (!reason.empty()) {
            result.bytes.clear();
            result.error = "line " + std::to_string(number) + ": " + reason;
            return result;
        }
    }
    return result;
}

} // namespace ChordShapeSource

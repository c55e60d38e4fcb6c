#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The readable source of the chord table: one shape per line, "name<TAB>semitones<TAB>code",
// "#" starting a comment line. Each shape becomes one 22-byte record: the name blank-padded
// to 15 bytes, six pattern bytes (semitones + 1, then zeros) and the code byte.
namespace ChordShapeSource {

inline constexpr std::size_t MaxRows = 70;
inline constexpr std::size_t RecordSize = 22;

struct Result {
    std::vector<std::uint8_t> bytes; // the records, when error is empty
    std::string error;               // "line N: reason"
};

Result compile(const std::string &source);

} // namespace ChordShapeSource

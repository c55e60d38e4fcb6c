// Writes the chord table Chords.bin from its readable source (shapes.txt).
#include "ChordShapeSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_chord_table shapes.txt Chords.bin\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    const ChordShapeSource::Result result = ChordShapeSource::compile(source.str());
    if (!result.error.empty()) {
        std::cerr << argv[1] << ": " << result.error << '\n';
        return 1;
    }
    // Written beside the target, then renamed, so a failed write leaves no half table.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(result.bytes.data()),
              std::streamsize(result.bytes.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}

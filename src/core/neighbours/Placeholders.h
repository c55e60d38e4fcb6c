#pragma once

#include <memory>

struct Neighbours;

// Stand-ins for the subsystems that are not built yet: each permanent child is an empty
// window with its caption and design height, so the frame tiles real windows; PlaySong shows
// the path in status panel 2. Everything else does nothing. Each subsystem's own
// implementation replaces its part here (the library's is LibraryWindowServices).
class Placeholders {
public:
    Placeholders();
    ~Placeholders();

    // Wires every stand-in into `registry`.
    void install(Neighbours &registry);

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

/*
 * Picks a SoundFont path: the setting when it names a readable regular file, else the first
 * readable match found by scanning the folders for the preferred names. Pattern order outranks
 * folder order, so FluidR3_GM.sf2 in the last folder wins over a MuseScore_General file in the
 * first.
 */
#include "platform/sound/SoundFontSearch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
bool readable(const fs::path &path)
{
    std::error_code ec;
    // The error_code overload keeps a missing or unreachable path from throwing.
    if (!fs::is_regular_file(path, ec))
        return false;
    // Opening the file also checks that it may be read.
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// Files of `folder` whose names start with `prefix` and end with `suffix`, in name order.
std::vector<fs::path> matching(const std::string &folder, const std::string &prefix,
                               const std::string &suffix)
{
    std::vector<fs::path> found;
    std::error_code ec;
    // A folder that cannot be opened yields an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The size check keeps prefix and suffix from sharing characters in short names.
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix))
            found.push_back(it->path());
    }
    // Sorting makes the pick among several matches independent of directory order.
    std::sort(found.begin(), found.end());
    return found;
}
} // namespace

std::vector<std::string> SoundFontSearch::defaultFolders()
{
    return {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3"};
}

std::string SoundFontSearch::choose(const std::string &settingPath,
                                    const std::vector<std::string> &folders)
{
    if (!settingPath.empty() && readable(settingPath))
        return settingPath;
    struct Pattern {
        const char *prefix;
        const char *suffix;
    };
    // Exact names are patterns with an empty wildcard part.
    const Pattern patterns[] = {
        {"FluidR3_GM.sf2", ""}, {"MuseScore_General", ".sf3"}, {"TimGM6mb.sf2", ""}};
    for (const Pattern &p : patterns) {
        for (const std::string &folder : folders) {
            for (const fs::path &path : matching(folder, p.prefix, p.suffix)) {
                // With an empty suffix any name starting with the prefix matches, so a name such
                // as FluidR3_GM.sf2.bak is turned away here.
                if (*p.suffix == 0 && path.filename() != p.prefix)
                    continue;
                if (readable(path))
                    return path.string();
            }
        }
    }
    return {};
}

/*
 * Builds the single menu table from which the main window's menus and its popups are made. It
 * holds the fixed rows, then sixteen generated instrument groups of eight programs each, then the
 * drum popup. The rows hold C strings, so the generated names are built once in function-local
 * statics whose pointers stay valid for the program's life. The message numbers of generated rows
 * come from the group and the program, placing each group's title before its eight instruments.
 * mainMenuTable builds the table on its first call and returns the same vector afterwards.
 */
#include "core/mainwindow/MenuTable.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// Rows that are not part of an indexed array, such as Exit and the popup roots, use
// MenuEntry::NoIndex.
constexpr int NoIndex = MenuEntry::NoIndex;
// Each row names its parent in its first field, and a row that opens a submenu names that submenu
// in its last field. The children repeat that name as their parent, as "File" does for the File
// menu. Top items belong to the array "mnuTop", and popup roots have the parent "popup".
constexpr bool Shown = true, Hidden = false;
// Names for the enabled flag, so a row reads On or Off next to Shown or Hidden.
constexpr bool On = true, Off = false;

// Rows up to the instrument groups.
const MenuEntry FixedRows[] = {
    // File
    {"", "mnuTop", 0, "&File", 321, Shown, On, nullptr, "File"},
    {"File", "mnufile", 10, "Files &explorer...", 322, Shown, On, nullptr, nullptr},
    {"File", "mnufile", 20, "&Find...", 323, Shown, On, nullptr, nullptr},
    {"File", "mnufile", 99, "-", 0, Shown, On, nullptr, nullptr},
    {"File", "mnuExit", NoIndex, "E&xit", 324, Shown, On, nullptr, nullptr},
    // Player
    {"", "mnuTop", 2, "&Player", 325, Shown, On, nullptr, "Player"},
    {"Player", "mnuplayer", 2, "&Load current song", 326, Shown, On, "F5", nullptr},
    {"Player", "mnuplayer", 3, "&FadeOut & Load current", 327, Shown, On, "Shift+F5", nullptr},
    {"Player", "mnuplayer", 4, "&Play", 328, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 6, "Pau&se", 329, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 8, "&Stop", 330, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 80, "-", 0, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 82, "&Demo", 0, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 84, "Demo (Full &Video)", 0, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 90, "-", 0, Shown, On, nullptr, nullptr},
    {"Player", "mnuplayer", 92, "&Info on Midi File...", 331, Shown, On, "F6", nullptr},
    // Database: the items that need an open database start disabled.
    {"", "mnuTop", 4, "&Database", 332, Shown, On, nullptr, "Database"},
    {"Database", "mnuDataBase", 4, "&New...", 333, Shown, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 6, "&Open...", 334, Shown, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 8, "&Select...", 335, Shown, Off, nullptr, nullptr},
    {"Database", "mnuDataBase", 10, "Scan/&Import...", 336, Shown, Off, nullptr, nullptr},
    {"Database", "mnuDataBase", 11, "&Utilità su Midi files del DB", 1277, Shown, Off, nullptr,
     "UtilityDB"},
    {"UtilityDB", "mnuUtilityDB", 10, "&Ricerca Lyrica in Midi", 1278, Shown, On, nullptr, nullptr},
    {"UtilityDB", "mnuUtilityDB", 20, "Ricerca &errori in Midi", 1279, Shown, On, nullptr, nullptr},
    {"UtilityDB", "mnuUtilityDB", 30, "Ricerca midi &doppioni", 1280, Shown, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 12, "Queryes maintenance...", 337, Shown, Off, nullptr, nullptr},
    {"Database", "mnuDataBase", 13, "-", 0, Shown, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 14, "Report preview (Office)", 1251, Shown, Off, nullptr, nullptr},
    {"Database", "mnuDataBase", 15, "Print Report", 1250, Shown, Off, nullptr, nullptr},
    {"Database", "mnuDataBase", 16, "-", 0, Shown, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 18, "&Close", 338, Shown, Off, nullptr, nullptr},
    {"Database", "mnuDataBase", 20, "-", 0, Hidden, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 30, "&Info...", 339, Hidden, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 38, "-", 0, Shown, On, nullptr, nullptr},
    {"Database", "mnuDataBase", 40, "Repair  and Compact Database...", 340, Shown, On, nullptr,
     nullptr},
    // Setup
    {"", "mnuTop", 7, "&Setup", 341, Shown, On, nullptr, "Setup"},
    {"Setup", "mnuOptions", 9, "&Options...", 342, Shown, On, nullptr, nullptr},
    {"Setup", "mnuOptions", 15, "&Shortcuts Key...", 343, Shown, On, nullptr, nullptr},
    {"Setup", "mnuOptions", 20, "&Multimedia panel...", 344, Shown, On, nullptr, nullptr},
    {"Setup", "mnuOptions", 30, "Windows &themes panel...", 345, Shown, On, nullptr, nullptr},
    {"Setup", "mnuOptions", 40, "&Language...", 0, Shown, On, nullptr, nullptr},
    // Utilities: its top item is hidden, so it never shows in the menu bar.
    {"", "mnuTop", 8, "&Utilities", 348, Hidden, On, nullptr, "Utilities"},
    {"Utilities", "mnuUtilities", 2, "Print Report...", 349, Shown, On, nullptr, nullptr},
    // Help: the title "&?" is the same in every language.
    {"", "mnuTop", 9, "&?", 0, Shown, On, nullptr, "Help"},
    {"Help", "mnuHelp", 15, "Functions Help (on Web) - English...", 1214, Shown, On, nullptr,
     nullptr},
    {"Help", "mnuHelp", 20, "Connect to our Internet site...", 353, Shown, On, nullptr, nullptr},
    {"Help", "mnuHelp", 22, "Subscribe our mailing list...", 354, Shown, On, nullptr, nullptr},
    {"Help", "mnuHelp", 29, "-", 0, Shown, On, nullptr, nullptr},
    {"Help", "mnuHelp", 30, "Send a E-Mail for Support...", 355, Shown, On, nullptr, nullptr},
    {"Help", "mnuHelp", 39, "-", 0, Shown, On, nullptr, nullptr},
    {"Help", "mnuHelp", 90, "&About...", 356, Shown, On, nullptr, nullptr},
    // Song-list context menu.
    {"popup", "mnuPopData", NoIndex, "PopDataGrid", 0, Hidden, On, nullptr, "PopData"},
    {"PopData", "mnupData", 0, "&Play", 328, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 1, "-", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 2, "&Find...", 323, Shown, On, "Ctrl+F", nullptr},
    {"PopData", "mnupData", 4, "Find &next", 359, Shown, On, "F3", nullptr},
    {"PopData", "mnupData", 6, "Quick &Select in Name/Author/Category", 0, Shown, On, "Ctrl+S",
     nullptr},
    {"PopData", "mnupData", 9, "-", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 10, "&Copy to...", 360, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 11, "&Move to...", 361, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 20, "&Delete", 362, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 25, "&Rename...", 363, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 27, "&Extract from Zip", 364, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 29, "-", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 30, "Cut", 365, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 31, "Copy", 366, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 32, "Paste", 367, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 39, "-", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 40, "&Add to Database", 368, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 50, "Add to Pla&y list", 369, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 89, "-", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 90, "&Info...", 339, Shown, On, "F8", nullptr},
    {"PopData", "mnupData", 93, "Song &Book", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 96, "-", 0, Shown, On, nullptr, nullptr},
    {"PopData", "mnupData", 99, "&Refresh", 371, Shown, On, nullptr, nullptr},
    // Folder-tree context menu.
    {"popup", "mnuPopTree", NoIndex, "mnuPopTree", 0, Hidden, On, nullptr, "PopTree"},
    {"PopTree", "mnuptree", 10, "&New folder", 373, Shown, On, nullptr, nullptr},
    {"PopTree", "mnuptree", 20, "R&ename", 374, Shown, On, nullptr, nullptr},
    {"PopTree", "mnuptree", 30, "&Delete", 362, Shown, On, nullptr, nullptr},
    {"PopTree", "mnuptree", 39, "-", 0, Shown, On, nullptr, nullptr},
    {"PopTree", "mnuptree", 40, "&Find...", 323, Shown, On, nullptr, nullptr},
    {"PopTree", "mnuptree", 96, "-", 0, Shown, On, nullptr, nullptr},
    {"PopTree", "mnuptree", 99, "&Refresh", 371, Shown, On, nullptr, nullptr},
    // Instrument menu of a melodic mixer channel; the sixteen groups follow.
    {"popup", "mnuPPatch", NoIndex, "Patch", 0, Hidden, On, nullptr, "PPatch"},
    {"PPatch", "mnuPatch", 10, "Set Melody default", 379, Shown, On, nullptr, nullptr},
    {"PPatch", "mnuPatch", 20, "Set to Original", 380, Shown, On, nullptr, nullptr},
    {"PPatch", "mnuPatch", 30, "Bank select...", 381, Shown, On, nullptr, nullptr},
    {"PPatch", "mnuPatch", 40, "Lock Channel", 382, Shown, On, nullptr, nullptr},
    {"PPatch", "mnuPatch", 99, "-", 0, Shown, On, nullptr, nullptr},
};

// Drum menu of the drum channel, after the instrument groups.
const MenuEntry DrumRows[] = {
    {"popup", "mnuPDrum", NoIndex, "Drum", 527, Hidden, On, nullptr, "PDrum"},
    {"PDrum", "mnuDrums", 20, "Set to Original", 380, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuDrums", 30, "Bank Select...", 381, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuDrums", 40, "Lock channel", 382, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuDrums", 99, "-", 0, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 0, "&Standard", 531, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 1, "Standard Kit &2", 532, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 8, "&Room", 533, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 16, "&Power", 534, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 24, "&Electron", 535, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 25, "&TR-808", 536, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 26, "&Dance", 537, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 32, "&Jazz", 538, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 40, "&Brush", 539, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 48, "&Orchestra", 540, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 49, "&Ethnic", 541, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 50, "&Kick Snare", 542, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 56, "&SFX", 543, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 57, "&Rythm FX", 544, Shown, On, nullptr, nullptr},
    {"PDrum", "mnuIDrum", 127, "&CM 64/32", 545, Shown, On, nullptr, nullptr},
};

// Design captions in program order: the sixteen groups, then each group's eight programs.
// clang-format off
const char *const GroupCaptions[16] = {
    "&Piano",   "&Chromatic Perc.", "&Organ",         "&Guitar", "&Bass",         "&Strings",
    "&Ensemble", "Br&ass",          "&Reed",          "&Pipe",   "Synth &Lead",   "Synth Pa&d",
    "Synth E&ffects", "E&thnic",    "&Percussions",   "Sound Effe&cts",
};

// Indexed by program number 0 to 127: entry p is the caption of program p, eight entries per group
// in the order of GroupCaptions.
const char *const InstrumentCaptions[128] = {
    "Acoustic &Grand Piano", "Acoustic &Bright Piano", "&Electric Grand Piano",
    "&Honky-Tonk Piano", "&Rhodes Piano", "&Chorus Piano", "Har&psichord", "Cla&vinet",
    "&Celesta", "&Glockenspiel", "Music &Box", "&Vibraphone", "&Marimba", "&Xylophone",
    "&Tubular Bells", "&Dulcimer",
    "&Hammond Organ", "&Percussion Organ", "&Rock Organ", "&Church Organ", "R&eed Organ",
    "&Accordion", "Har&monica", "&Tango Accordion",
    "Acoustic Guitar &Nylon", "Acoustic Guitar &Steel", "Electric Guitar &Jazz",
    "Electric Guitar &Clean", "Electric Guitar &Muted", "Electric Guitar &Overdrive",
    "&Distorsion Guitar", "&Harmonics Guitar",
    "&Acoustic Bass", "Electric Bass &Fingered", "Electric Bass &Picked",
    "Electric Bass Fret&less", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "&Violin", "Viol&a", "&Cello", "Contra &Bass", "&Tremolo Strings", "&Pizzicato Strings",
    "&Harp Orchestral", "Ti&mpani",
    "Strings Ensemble 1", "Strings Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir &Aahs", "Voice &Oohs", "Voice &Synth", "Orchestra &Hit",
    "&Trumpet", "Trom&bone", "T&uba", "&Muted Trumpet", "&French Horn", "&Section Brass",
    "Synth Brass &1", "Synth Brass &2",
    "&Soprano Sax", "&Alto sax", "&Tenor Sax", "&Baritone Sax", "&Oboe", "&English Horn",
    "Bassoon", "&Clarinet",
    "&Piccolo", "&Flute", "&Recorder", "Pan Fl&ute", "&Bottle Blow", "&Shakuhachi", "&Whistle",
    "&Ocarina",
    "Square &Wave", "&Saw Tooth", "&Calliope", "Chi&ffer", "Charan&g", "&Voice Solo",
    "Fif&ths Saw Wave", "&Bass Lead",
    "New Age &Fantasia", "&Warm", "&Poli Synth", "&Space Voine", "&Bowed Glass", "&Metallic",
    "&Halo", "S&weep",
    "&Ice Rain", "&Sound Track", "&Crystal", "&Atmosphere", "&Brightness", "&Goblin",
    "&Echo Drops", "Star &Theme",
    "&Sitar", "&Banjo", "Sha&misen", "&Koto", "Kalim&ba", "&Bag Pipe", "&Fiddle", "Sha&nai",
    "Tinkle &Bell", "&Agogo", "&Steel Drums", "&Wood Block", "&Taiko Drum", "&Melodic Tom",
    "&Synth Drum", "&Reverse Cymbal",
    "Guitar &Fret Noise", "&Breath Noise", "&Seashore", "&Bird Tweet", "&Telephone Ring",
    "&Helicopter", "&Applause", "&Gun Shot",
};
// clang-format on

// "000007", "008015", ... the first and last program of group g, three digits each.
const std::string &groupDigits(int group)
{
    // Built on the first call: group 1 gives "008015" and group 15 gives "120127".
    static const std::array<std::string, 16> digits = [] {
        std::array<std::string, 16> d;
        for (int g = 0; g < 16; ++g) {
            // Six digits and the terminator fit in eight bytes for every group from 0 to 15.
            char buf[8];
            std::snprintf(buf, sizeof buf, "%03d%03d", g * 8, g * 8 + 7);
            d[g] = buf;
        }
        return d;
    }();
    // The group must lie from 0 to 15; the array is not bounds-checked here.
    return digits[group];
}

// Names that the rows point into must outlive the table.
struct GroupNames {
    std::string menu;  // "P000007": the submenu
    std::string group; // "mnuP000007": the group item
    std::string items; // "mnuI000007": the item array
};

const std::array<GroupNames, 16> &groupNames()
{
    // The strings are built once and never change, so the c_str pointers the table keeps stay
    // valid. Rebuilding or editing them would leave the rows pointing at freed text.
    static const std::array<GroupNames, 16> names = [] {
        std::array<GroupNames, 16> n;
        for (int g = 0; g < 16; ++g) {
            n[g].menu = "P" + groupDigits(g);
            n[g].group = "mnuP" + groupDigits(g);
            n[g].items = "mnuI" + groupDigits(g);
        }
        return n;
    }();
    return names;
}

} // namespace

// Group titles take every ninth message from 383: group 0 is 383, group 1 is 392 and group 15 is
// 518.
int instrumentGroupMessage(int group)
{
    return 383 + 9 * group;
}

int instrumentMessage(int program)
{
    // Each program skips one number per completed group, leaving room for the group titles.
    // Program 0 is 384, program 7 is 391, program 8 is 393 (after group 1's 392), and program 127
    // is 384 + 127 + 15 = 526.
    return 384 + program + program / 8;
}

const std::vector<MenuEntry> &mainMenuTable()
{
    // Built on the first call, which also builds groupNames. Later calls return the same vector,
    // so references to its rows stay valid.
    static const std::vector<MenuEntry> table = [] {
        // The fixed rows come first, in their declared order, ending with the melodic patch popup
        // that the groups hang under.
        std::vector<MenuEntry> rows(std::begin(FixedRows), std::end(FixedRows));
        // These references stay valid through the loop and afterwards, because the names are
        // static.
        const auto &names = groupNames();
        for (int g = 0; g < 16; ++g) {
            // Each group's row sits under "PPatch", has no Index and opens the submenu named in
            // its last field, for example "P000007". Its eight program rows give that submenu as
            // their parent.
            rows.push_back({"PPatch", names[g].group.c_str(), NoIndex, GroupCaptions[g],
                            instrumentGroupMessage(g), Shown, On, nullptr, names[g].menu.c_str()});
            // Group g holds programs g*8 to g*8+7, so group 2 holds programs 16 to 23.
            for (int p = g * 8; p < g * 8 + 8; ++p) {
                // The program rows form that group's array, for example "mnuI000007". Their Index
                // is the program number itself, running from 0 to 127 across the sixteen arrays.
                rows.push_back({names[g].menu.c_str(), names[g].items.c_str(), p,
                                InstrumentCaptions[p], instrumentMessage(p), Shown, On, nullptr,
                                nullptr});
            }
        }
        // The drum popup comes last, so the table holds the fixed rows, then 144 generated rows,
        // then the drum rows. DrumKitLabel looks up kit names among the "mnuIDrum" rows added
        // here.
        rows.insert(rows.end(), std::begin(DrumRows), std::end(DrumRows));
        return rows;
    }();
    return table;
}

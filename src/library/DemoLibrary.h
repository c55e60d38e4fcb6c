#pragma once

class IniFile;

// The demo song database of a first start. The build writes it (tools/demosongs) into the
// data folder's demo/ with the demo songs' file names; the songs themselves are seeded into
// AppFolder/Demo/ with the other seeds.
namespace DemoLibrary {

// The demo database's file name, in the data folder's demo/ and in the program folder.
inline constexpr char DatabaseFileName[] = "Demo.zdb";

// When [DATABASE] CurDB is not in the settings yet (a first start), copies the demo database
// into the program folder, its songs pointing into the seeded Demo folder, and names it in
// CurDB and RecordSource (and the database mode in DBorFiles, unless set). A file of that name
// already in the program folder is kept as it is and named instead. Nothing changes once CurDB is
// set, even to "" (a closed database). Returns true when the settings now name the demo database.
bool seed(IniFile &settings);

} // namespace DemoLibrary

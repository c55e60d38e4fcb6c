#pragma once

#include <QString>

// Stand-in for GetFileType until the file-type table is merged: non-zero for a name whose
// extension is a known song or media type.
int GetFileType(const QString &name, bool group);

// Stand-in for InitFileTypes: the table above needs no building.
inline void InitFileTypes() {}

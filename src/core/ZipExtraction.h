#pragma once

#include "platform/shell/ZipExtractor.h"

#include <QString>
#include <QStringList>

// Unpacks each ".zip" item selected in the library's file list, in list order, into the
// folder the list shows (CurrentFolder), keeping the archives' folders. The work runs on a
// worker thread behind a modal progress window whose Cancel stops after the current entry;
// the main window is disabled meanwhile. One message then lists, per archive, what was not
// extracted and why. The process's current folder never changes.
void ExtractSelectedZips(const ZipExtractor &extractor = ZipExtractor());

// The selected ".zip" items as full paths, in list order.
QStringList SelectedZipPaths();

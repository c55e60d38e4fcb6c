#pragma once

// The song popup's items (the main window's mnupData), run for the library's selection: the
// current grid row in the database view, the selected files in the folder view. Items whose
// actions are not built yet do nothing.
void SongPopupCommand(int index);

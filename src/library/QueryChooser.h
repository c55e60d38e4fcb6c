#pragma once

#include <QChar>

class frmDataGrid;

// Opens the song tables and saved queries listed beside the grid: by a click on the list or
// by the key code an entry starts with. A successful opening is remembered in the settings.
class QueryChooser {
public:
    explicit QueryChooser(frmDataGrid &window) : m_window(window) {}

    // Opens the list's current entry (the first one when none is current).
    void lstQuery_Click();
    // Opens the entry whose code character is `key` (exact case); beeps when none has it.
    void SelectQueryByKey(QChar key);

private:
    frmDataGrid &m_window;
};

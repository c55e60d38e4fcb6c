#pragma once

#include <functional>

class frmDataGrid;
class QProgressDialog;

// "Repair and compact": the user chooses a song database other than the open one, which is
// compacted while a progress window with Cancel is up.
class DatabaseCompaction {
public:
    explicit DatabaseCompaction(frmDataGrid &window) : m_window(window) {}

    void CompactDatabaseFile();

    // Runs at every step of the progress window (tests press Cancel through it).
    std::function<void(QProgressDialog &)> onProgress;

private:
    frmDataGrid &m_window;
};

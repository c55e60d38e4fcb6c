#pragma once

// What the application core uses of performance recording. The recording window frmRecord
// registers itself in the child-window registry once it exists.
class RecorderServices {
public:
    virtual ~RecorderServices() = default;

    // The preview switch: changes the preview, then arranges.
    virtual void chkPreview_Click() = 0;
};

#pragma once

#include "recording/RecorderRig.h"
#include "recording/frmRecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

// The recorder on fakes with its window over it, loaded.
struct RecordWindowRig : RecorderRig {
    explicit RecordWindowRig(Lyrics lyrics = Lyrics::None) : RecorderRig(lyrics, false)
    {
        window = std::make_unique<frmRecord>(*recorder);
        loadAndShow();
    }
    std::unique_ptr<frmRecord> window;
};

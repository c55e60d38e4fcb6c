#pragma once

#include "support/SongDbFixture.h"

#include "core/Settings.h"
#include "core/ZelLocalize.h"

// A song database in a fresh program folder, with the program-wide settings at their defaults
// and the messages in English, whatever an earlier test of the same binary left behind.
class LibraryFixture : public SongDbFixture {
protected:
    void SetUp() override
    {
        SongDbFixture::SetUp();
        InitLanguages();
        useLanguageCatalogue(0);
        Settings::instance().assign(Settings().values());
    }
};

#include "ProgramRig.h"

#include "support/PipeInPlace.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Pipes with no writer in place of the files the program reads as it starts (the recording
// format, the instrument and drum kit names, the chord table): each is passed over like a
// missing file, and the program starts.
TEST(ProgramFolderPipes, ThePipesArePassedOverAndTheProgramStarts)
{
    ProgramRig rig;
    rig.writeSettings();
    std::vector<std::unique_ptr<PipeInPlace>> pipes;
    for (const char *name : {"WAVEFormat.WFT", "programs.txt", "Drums.txt", "Chords.bin"}) {
        pipes.push_back(std::make_unique<PipeInPlace>(rig.home.appFolder() + name));
        ASSERT_TRUE(pipes.back()->made()) << name;
    }
    rig.start({});
    rig.runFor(100);
    ASSERT_TRUE(rig.program);
    EXPECT_EQ(coreState().ProgramNames, QStringList(128));
    for (const auto &pipe : pipes) {
        EXPECT_FALSE(pipe->readerWaited());
        EXPECT_TRUE(pipe->stillAPipe());
    }
}

#pragma once

// What the tests of the shortcut keys share: the recording fakes, a scripted random source, an
// engine that notes solo and mute calls, and the program's default key table.

#include "core/Settings.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "core/shortcuts/RandomSource.h"
#include "core/shortcuts/ShortcutTable.h"
#include "platform/engine/MidiOutApi.h"
#include "playback/RecordingMidiEngine.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/TempAppHome.h"
#include "support/FakeNeighbours.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Hands out the numbers a test scripts; 0 when they run out.
class ScriptedRandom : public RandomSource {
public:
    QList<double> numbers;
    int reseeds = 0;
    void reseedFromClock() override { ++reseeds; }
    double next() override { return numbers.isEmpty() ? 0.0 : numbers.takeFirst(); }
};

// Writes the engine's solo and mute calls into the fakes' log.
class MuteSpyEngine : public RecordingMidiEngine {
public:
    explicit MuteSpyEngine(CallLog &log) : m_log(log) {}
    std::int32_t solo(std::int32_t channel) override
    {
        m_log.add(QStringLiteral("mMidiOutSolo(%1)").arg(channel));
        return 1;
    }
    std::int32_t muted(const std::uint8_t *mask) override
    {
        QStringList bits;
        for (int c = 0; c < 16; ++c)
            bits << QString::number(mask[c]);
        m_log.add("mMidiOutMuted(" + bits.join(',') + ")");
        return 1;
    }

private:
    CallLog &m_log;
};

class ShortcutTest : public ::testing::Test {
public:
    ShortcutTest()
    {
        Settings::instance().assign(Settings().values());
        RandomSource::setInstance(&random);
        installMidiEngine(&engine);
    }
    ~ShortcutTest() override
    {
        installMidiEngine(nullptr);
        RandomSource::setInstance(nullptr);
        Settings::instance().assign(Settings().values());
    }

    // Types each character of `keys` in turn.
    static void press(const QString &keys)
    {
        for (QChar c : keys)
            ExecuteShortcut(c.unicode());
    }

    // The table of the default keys with position 16 (the vocalist key) blank.
    static void useTableWithBlankVocalist()
    {
        Settings::instance().display.ShortCuts =
            QString::fromLatin1(DefaultShortCuts) + QString::fromLatin1(ShortcutDigits);
    }

    QStringList calls() const { return fakes.log.calls; }
    void clearCalls() { fakes.log.calls.clear(); }

    TempAppHome home;
    FakeNeighbours fakes;
    FakeBeeper beeper;
    FakeMessageBoxes boxes;
    ScriptedRandom random;
    MuteSpyEngine engine{fakes.log};
    PlayerState &player = sharedState().player;
    LibraryState &library = sharedState().library;
};

#include "PlayerHarness.h"

#include "support/KaraokeSong.h"

#include <gtest/gtest.h>

TEST(PlayerRoad, AGeneratedKarPlaysToItsEndOnTheVirtualClock)
{
    PlayerHarness h;
    KaraokeSong song;
    const QString path = h.writeSong("road.kar", song.toBytes());
    h.play(path);
    h.runUntil(25000);
    const auto notes = h.notesOut();
    const QList<int> times = song.noteTimes();
    ASSERT_EQ(notes.size(), times.size());
    const qint64 offset = notes[0].sentMs - times[0];
    for (int i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].key, song.keyAt(i));
        EXPECT_EQ(notes[i].sentMs - times[i], offset) << i;
    }
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
}

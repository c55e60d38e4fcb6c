/*
 * Tests the helpers that fill the folder browser's file list: the size and date texts, which files
 * a folder lists under the type switches, and which song popup items a selection enables. The type
 * switches are a string with one character per file type, '*' to show and '-' to hide. Only its
 * first fifteen characters count. The listing test builds its files under a TempAppHome of its
 * own, and the date test restores TZ when it ends.
 */
#include "library/browser/FileListFill.h"
#include "support/TempAppHome.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// File names in the order ListedFiles returned them, so comparing them also checks the order.
QStringList names(const QList<QFileInfo> &files)
{
    QStringList out;
    for (const QFileInfo &f : files)
        out << f.fileName();
    return out;
}

// The default switches: every type shown.
const QString AllTypes(30, u'*');

} // namespace

// Bytes are divided by 1000 and any remainder rounds up: 1 and 999 both give 1kb, 1500 gives 2kb,
// and 1234567 gives 1,235kb. 0 stays 0kb.
TEST(FileListFill, SizesRoundUpToWholeKilobytesWithGroupedThousands)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0kb"},
        {1, "1kb"},
        {999, "1kb"},
        {1000, "1kb"},
        {1500, "2kb"},
        {1234567, "1,235kb"},
        {3000000000LL, "3,000,000kb"}, // beyond 32 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFileSize(c.bytes, english), c.text) << c.bytes;
    // The thousands separator follows the given locale: a dot in German.
    EXPECT_EQ(FormatFileSize(1234567, QLocale(QLocale::German)), "1.235kb");
}

TEST(FileListFill, DatesAreTheLocalDateInYearMonthDayOrder)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "America/Los_Angeles"); // UTC-8 in early March: UTC is already the 6th
    tzset();
    const QDateTime lateEvening(QDate(2024, 3, 5), QTime(23, 30));
    // Checks the premise: that same moment is already 6 March in UTC.
    ASSERT_EQ(lateEvening.toUTC().date(), QDate(2024, 3, 6));
    // The date is taken in local time, so both the local and the UTC form show 5 March.
    EXPECT_EQ(FormatFileDate(lateEvening), "2024/03/05");
    EXPECT_EQ(FormatFileDate(lateEvening.toUTC()), "2024/03/05");
    // An invalid date gives an empty text.
    EXPECT_EQ(FormatFileDate(QDateTime()), "");
    // Year first, with padded month and day, so the texts sort as the dates do, even across a year
    // end.
    EXPECT_LT(FormatFileDate(QDateTime(QDate(2023, 12, 31), QTime(12, 0))),
              FormatFileDate(QDateTime(QDate(2024, 1, 2), QTime(12, 0))));
    // Puts TZ back as it was, unset if it had not been set, and reloads the zone so later tests
    // see the old one.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST(FileListFill, SwitchedOnTypesAreListedAndEveryFileWhenNoneIsOrInThePersonalFolder)
{
    TempAppHome home;
    const QString folder = home.root() + "/songs";
    // .h.kar starts with a dot yet is still listed; d.zzq has a type no switch names, and noext
    // has no type.
    for (const char *name : {"a.kar", "b.MID", "c.midi", ".h.kar", "d.zzq", "noext"})
        TempAppHome::writeFileAt(folder + "/" + name, "x");
    // A folder named like a KAR file must never be listed.
    QDir().mkpath(folder + "/sub.kar");

    // Sorted by type first and by name within a type: MID before KAR, .midi counting as MID, and
    // letter case ignored in extensions.
    EXPECT_EQ(names(ListedFiles(folder, AllTypes, false)),
              QStringList({"b.MID", "c.midi", ".h.kar", "a.kar"}))
        << "MID (type 1) before KAR (type 2), never a folder";
    QString noMid = AllTypes;
    noMid[0] = u'-';
    // Turning off the first switch drops both the .MID and the .midi file.
    EXPECT_EQ(names(ListedFiles(folder, noMid, false)), QStringList({".h.kar", "a.kar"}));
    // With true every file is listed, unknown types and no extension too, sorted by name alone.
    EXPECT_EQ(names(ListedFiles(folder, AllTypes, true)),
              QStringList({".h.kar", "a.kar", "b.MID", "c.midi", "d.zzq", "noext"}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(ListedFiles(home.root() + "/gone", AllTypes, true).isEmpty());

    const QString none(30, u'-');
    // Every file is listed when no switch is on, or when the folder is the personal folder, a
    // trailing slash not counting.
    EXPECT_TRUE(ListsEveryFile(folder, home.root() + "/personal", none));
    EXPECT_FALSE(ListsEveryFile(folder, home.root() + "/personal", AllTypes));
    EXPECT_TRUE(ListsEveryFile(folder + "/", folder, AllTypes));
    // Only the first fifteen characters are switches.
    EXPECT_TRUE(ListsEveryFile(folder, QString(), QString(15, u'-') + QString(15, u'*')));
}

TEST(FileListFill, PopupOffersWhatTheSelectionAllows)
{
    // Collects the indexes of items whose enabled value is exactly 1, in plan order.
    auto enabled = [](const SongPopupPlan &plan) {
        QList<int> on;
        for (const auto &item : plan.items) {
            if (item.enabled == 1)
                on << item.index;
        }
        return on;
    };
    const SongPopupPlan none = PlanSongPopup(0, 0, false, true, 0);
    // With nothing selected the play caption is 1101 and no item is enabled.
    EXPECT_EQ(none.playCaption, 1101);
    EXPECT_EQ(enabled(none), QList<int>{});
    const SongPopupPlan oneKar = PlanSongPopup(1, 1, false, false, 0);
    EXPECT_EQ(oneKar.playCaption, 328);
    EXPECT_EQ(enabled(oneKar), QList<int>({10, 11, 20, 25, 30, 31, 90}));
    EXPECT_EQ(PlanSongPopup(1, 0, false, false, 0).playCaption, 1101) << "an archive";
    // With 2 as the first argument only 20, 30 and 31 stay on; true in fourth place adds 40.
    EXPECT_EQ(enabled(PlanSongPopup(2, 1, false, false, 0)), QList<int>({20, 30, 31}));
    EXPECT_EQ(enabled(PlanSongPopup(2, 1, false, true, 0)), QList<int>({20, 30, 31, 40}));
    // Compared with oneKar's list, this call adds 27 and 32.
    EXPECT_EQ(enabled(PlanSongPopup(1, 0, true, false, 3)),
              QList<int>({10, 11, 20, 25, 27, 30, 31, 32, 90}));
}

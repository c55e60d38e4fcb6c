/*
 * Tests ZipExtractor on archives built by ZipWriter in a temporary home. extract counts the files
 * it wrote, reports each refused entry as a Problem with a kind, and sets archiveError when it
 * refuses the whole archive. The fixture keeps the archive beside the target folder, so listing
 * every file under "songs" shows anything written outside the target and any leftover temporary
 * file. safeRelativePath is tested on its own: it maps entry names to relative paths, and an empty
 * result means the name is refused.
 */
#include "platform/shell/ZipExtractor.h"
#include "support/FileBytes.h"
#include "support/TempAppHome.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Lists every file under root, hidden and system ones included but no folders, as paths relative
// to root (mid drops the root and its slash), sorted so results do not depend on directory order.
QStringList allFiles(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(root.size() + 1);
    out.sort();
    return out;
}

struct Extraction : ::testing::Test {
    TempAppHome home;
    QString target = home.root() + "/songs/in";
    QString archive = home.root() + "/songs/pack.zip";
    void SetUp() override { QDir().mkpath(target); }
    // A write failure fails the test but extraction still runs; the default Limits are
    // ZipExtractor's own.
    ZipExtractor::Result run(const ZipWriter &zip, ZipExtractor::Limits limits = {})
    {
        EXPECT_TRUE(zip.write(archive));
        return ZipExtractor(limits).extract(archive, target);
    }
    // Each refused entry's name with what was wrong with it.
    static QMap<QString, ZipExtractor::Problem::Kind> problemKinds(const ZipExtractor::Result &r)
    {
        QMap<QString, ZipExtractor::Problem::Kind> kinds;
        for (const auto &p : r.problems)
            kinds[p.name] = p.kind;
        return kinds;
    }
};

} // namespace

TEST_F(Extraction, FilesLandInTheirFoldersAndAnExistingFileIsKept)
{
    TempAppHome::writeFileAt(target + "/a.kar", "mine");
    ZipWriter zip;
    zip.add("a.kar", "theirs");
    zip.add({"sub/b.mid", QByteArray(70000, 'm'), true});
    zip.add("win\\c.kar", "C");
    const auto result = run(zip);
    EXPECT_TRUE(result.archiveError.isEmpty());
    // Two files are written, sub/b.mid and win/c.kar; the existing a.kar keeps its contents and is
    // reported once as Exists.
    EXPECT_EQ(result.extracted, 2);
    EXPECT_EQ(readAll(target + "/a.kar"), "mine");
    EXPECT_EQ(readAll(target + "/sub/b.mid"), QByteArray(70000, 'm'));
    EXPECT_EQ(readAll(target + "/win/c.kar"), "C") << "a backslash separates folders";
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_EQ(result.problems[0].kind, ZipExtractor::Problem::Exists);
    EXPECT_EQ(result.problems[0].name, "a.kar");
}

TEST_F(Extraction, HostileEntriesAreRefusedOrStoppedAndNothingLandsOutside)
{
    ZipWriter zip;
    for (const char *name : {"../evil.kar", "/abs.kar", "sub/../../x.kar", "c:\\x.kar"})
        zip.add(name, "evil");
    ZipWriter::Entry link{"link.kar", "/etc/passwd"};
    // 0120777 is the Unix file type of a symbolic link with all permissions, so the entry is
    // refused as a Link.
    link.unixMode = 0120777;
    zip.add(link);
    ZipWriter::Entry longer{"long.kar", QByteArray(5000, 'L'), true};
    longer.declaredSize = 100;
    // Data longer than the declared size, like a bad CRC, is reported as Failed.
    zip.add(longer);
    ZipWriter::Entry crc{"crc.kar", "checksum", false};
    crc.badCrc = true;
    zip.add(crc);
    ZipWriter::Entry locked{"locked.kar", "secret"};
    locked.encrypted = true;
    zip.add(locked);
    zip.add("good.kar", "good");

    const auto kinds = problemKinds(run(zip));
    using P = ZipExtractor::Problem;
    const QMap<QString, P::Kind> expected{
        {"../evil.kar", P::Outside}, {"/abs.kar", P::Outside},    {"sub/../../x.kar", P::Outside},
        {"c:\\x.kar", P::Outside},   {"link.kar", P::Link},       {"long.kar", P::Failed},
        {"crc.kar", P::Failed},      {"locked.kar", P::Encrypted}};
    EXPECT_EQ(kinds, expected);
    // Neither a refused nor a failed entry leaves any file behind: only good.kar and the archive
    // itself remain.
    EXPECT_EQ(allFiles(home.root() + "/songs"), QStringList({"in/good.kar", "pack.zip"}))
        << "nothing outside the folder, no temporary file, nothing half-written";
}

TEST_F(Extraction, ALinkInTheTargetLeadingOutsideGetsNoFolderMadeThroughIt)
{
    const QString outside = home.root() + "/outside";
    QDir().mkpath(outside);
    // "away" is a link to a folder outside the target; "inner" is a link to "kept", which exists
    // inside the target only once the mkpath that follows has run.
    ASSERT_TRUE(QFile::link(outside, target + "/away"));
    ASSERT_TRUE(QFile::link(target + "/kept", target + "/inner"));
    QDir().mkpath(target + "/kept");
    ZipWriter zip;
    zip.add("away/made/deeper/x.kar", "evil");
    zip.add("away/new/", "");
    zip.add("inner/sub/y.kar", "Y");
    zip.add("a/b/../ok.mid", "ok");

    const auto kinds = problemKinds(run(zip));
    using P = ZipExtractor::Problem;
    // Entries through "away", the bare folder entry included, are refused as Outside; "inner" is
    // followed, and "a/b/../ok.mid" resolves to a/ok.mid.
    EXPECT_EQ(kinds, (QMap<QString, P::Kind>{{"away/made/deeper/x.kar", P::Outside},
                                             {"away/new/", P::Outside}}));
    EXPECT_TRUE(QDir(outside).isEmpty()) << "no folder made outside the target";
    EXPECT_EQ(readAll(target + "/kept/sub/y.kar"), "Y") << "a link that stays inside is followed";
    EXPECT_EQ(readAll(target + "/a/ok.mid"), "ok");
}

TEST_F(Extraction, AnArchiveBeyondTheLimitsOrDamagedIsNotExtractedAtAll)
{
    ZipWriter many;
    for (int i = 0; i <= 10000; ++i)
        many.add(QByteArray("f") + QByteArray::number(i), "x");
    // The default Limits refuse an archive of 10001 entries as a whole.
    EXPECT_FALSE(run(many).archiveError.isEmpty());

    ZipWriter large;
    large.add("a.kar", QByteArray(3000, 'a'));
    large.add("b.kar", QByteArray(3000, 'b'));
    // 6000 bytes in all exceeds the third limit, so the whole archive is refused; with the total
    // allowed, each 3000-byte entry is above the second limit and is refused on its own.
    EXPECT_FALSE(run(large, {100, 4000, 5000}).archiveError.isEmpty()) << "6000 bytes in all";
    const auto oneTooBig = run(large, {100, 2000, 10000});
    EXPECT_EQ(oneTooBig.problems.size(), 2);

    // A file that only begins like an archive is refused as a whole and writes nothing into the
    // target.
    TempAppHome::writeFileAt(archive, "PK\x03\x04 not really");
    EXPECT_FALSE(ZipExtractor().extract(archive, target).archiveError.isEmpty());
    EXPECT_TRUE(allFiles(target).isEmpty());
}

TEST(ZipNames, SafeRelativePaths)
{
    struct Case {
        const char *name;
        const char *path;
    };
    // "." segments are dropped, backslashes become slashes and ".." is resolved within the name; a
    // name that resolves to nothing, climbs above its root, starts with a server or drive prefix,
    // or is empty maps to an empty path.
    const Case cases[] = {{"a.kar", "a.kar"},
                          {"sub/./b.kar", "sub/b.kar"},
                          {"sub\\b.kar", "sub/b.kar"},
                          {"..", ""},
                          {"a/..", ""},
                          {"a/b/../ok.mid", "a/ok.mid"},
                          {"a/../../x.kar", ""},
                          {"\\\\server\\x", ""},
                          {"C:x.kar", ""},
                          {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(ZipExtractor::safeRelativePath(c.name), c.path) << c.name;
}

TEST_F(Extraction, AFolderWithPercentSignsInItsPathTakesTheFiles)
{
    // The folder name holds %1-style markers, which must be used literally rather than as
    // placeholders.
    target = home.root() + "/songs %1 %2 %3";
    QDir().mkpath(target);
    ZipWriter zip;
    zip.add("a.kar", "A");
    const auto result = run(zip);
    EXPECT_EQ(result.extracted, 1);
    EXPECT_EQ(readAll(target + "/a.kar"), "A");
    EXPECT_EQ(allFiles(target), QStringList{"a.kar"});
}

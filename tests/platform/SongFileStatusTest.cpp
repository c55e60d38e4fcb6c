#include "platform/guarded/SongFileStatus.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// What stands at a song's path: only a path that leads nowhere is missing; one the system will
// not let us look at holds something, which the player then refuses in its own words.
TEST(SongFileStatus, OnlyAPathThatLeadsNowhereIsMissing)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.kar");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    EXPECT_EQ(SongFileStatus::of(pipe).kind, SongFileStatus::Kind::Other);
    EXPECT_EQ(SongFileStatus::of(dir.path()).kind, SongFileStatus::Kind::Folder);
    EXPECT_EQ(SongFileStatus::of(dir.filePath("gone.kar")).kind, SongFileStatus::Kind::Missing);

    const struct {
        int error;
        SongFileStatus::Kind kind;
    } refusals[] = {{ENOENT, SongFileStatus::Kind::Missing},
                    {ENOTDIR, SongFileStatus::Kind::Missing},
                    {EACCES, SongFileStatus::Kind::Other},
                    {ELOOP, SongFileStatus::Kind::Other},
                    {EIO, SongFileStatus::Kind::Other}};
    for (const auto &r : refusals) {
        SongFileStatus::setStatusCall([error = r.error](const char *, struct stat *) {
            errno = error;
            return -1;
        });
        EXPECT_EQ(SongFileStatus::of("/songs/one.kar").kind, r.kind) << std::strerror(r.error);
    }
    SongFileStatus::setStatusCall({});
}

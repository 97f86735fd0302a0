// Which album an album file is: one that holds no identity is known by its
// bytes, whatever the disk says of the file (its inode, its device number,
// the time it was made), and work recorded from a file is another file's
// only when that file is the one moved there.
#include "support/Patience.h"
#include "model/ProjectFileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kAlbumA = "<root><album name=\"A\" kestrixId=\"-1\"><spread/></album></root>";
const QByteArray kAlbumB = "<root><album name=\"B\" kestrixId=\"-1\"><spread/><spread/></album></root>";

bool write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    return f.open(mode | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class ProjectFileIdentityTest : public ::testing::Test {
protected:
    void TearDown() override { ProjectFileIdentity::setOnDiskForTests({}); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

// What a photographer, a backup tool and a file manager do to a file that
// holds no identity: the same bytes are the same album, other bytes under
// the same inode another album.
TEST_F(ProjectFileIdentityTest, AFileWithoutAnIdentityIsKnownByItsBytes)
{
    const QString a = path("A.Folvane");
    ASSERT_TRUE(write(a, kAlbumA));
    const QString album = ProjectFileIdentity::of(a).knownBy;
    ASSERT_FALSE(album.isEmpty());
    EXPECT_EQ(album, ProjectFileIdentity::identityOfBytes(kAlbumA));
    EXPECT_EQ(ProjectFileIdentity::checked(album), album) << "shaped as an identity records keep";

    struct Case {
        const char* what;
        std::function<void()> doIt;
        bool sameAlbum;
    };
    const QString backup = path("backup.Folvane");
    const Case cases[] = {
        {"a backup put back (a new file, a new time of making)",
         [&] {
             ASSERT_TRUE(QFile::copy(a, backup));
             ASSERT_TRUE(QFile::remove(a));
             ASSERT_TRUE(QFile::rename(backup, a));
         },
         true},
        {"renamed and back", [&] {
             ASSERT_TRUE(QFile::rename(a, path("other.Folvane")));
             ASSERT_TRUE(QFile::rename(path("other.Folvane"), a));
         },
         true},
        {"made read-only",
         [&] { ASSERT_TRUE(QFile(a).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup)); }, true},
        {"seen on another device number, on a disk that keeps no time of making",
         [&] {
             ProjectFileIdentity::setOnDiskForTests([](int) {
                 return std::optional<ProjectFileIdentity::OnDisk>(
                     ProjectFileIdentity::OnDisk{4242, 7, 1700000000, 0, false});
             });
         },
         true},
        {"another album copied in place (the inode kept)",
         [&] {
             const ino_t before = inodeOf(a);
             ASSERT_TRUE(QFile(a).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
             ASSERT_TRUE(write(a, kAlbumB));
             ASSERT_EQ(inodeOf(a), before);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.doIt();
        const ProjectFileIdentity::Held held = ProjectFileIdentity::of(a);
        ASSERT_TRUE(held.read);
        EXPECT_EQ(held.knownBy == album, c.sameAlbum);
        EXPECT_EQ(ProjectFileIdentity::knownBy(a, album), c.sameAlbum);
    }
}

// Work recorded from A, with a copy B of its bytes: while A holds the
// album it is A's; once A is gone (renamed away, or its disk unplugged) B is
// another copy, never the file it was recorded from, and A under its new
// name is still A (the hint: the same file on its disk).
TEST_F(ProjectFileIdentityTest, WorkOfOneOfTwoCopiesIsTheOthersOnlyWhenItIsThatFileMoved)
{
    const QString a = path("A.Folvane");
    const QString b = path("B.Folvane");
    ASSERT_TRUE(write(a, kAlbumA));
    ASSERT_TRUE(QFile::copy(a, b));
    const QString album = ProjectFileIdentity::of(a).knownBy;
    const QString hint = ProjectFileIdentity::hintOf(a);
    ASSERT_FALSE(hint.isEmpty());
    ASSERT_EQ(ProjectFileIdentity::of(b).knownBy, album);

    EXPECT_TRUE(ProjectFileIdentity::isRecordedFrom(a, album, a, hint));
    EXPECT_FALSE(ProjectFileIdentity::isRecordedFrom(b, album, a, hint));
    EXPECT_FALSE(ProjectFileIdentity::copyOfRecorded(b, album, a, hint)) << "A still holds it: A's own";

    const QString renamed = path("A renamed.Folvane");
    ASSERT_TRUE(QFile::rename(a, renamed));
    EXPECT_FALSE(ProjectFileIdentity::isRecordedFrom(b, album, a, hint));
    EXPECT_TRUE(ProjectFileIdentity::copyOfRecorded(b, album, a, hint));
    EXPECT_TRUE(ProjectFileIdentity::isRecordedFrom(renamed, album, a, hint));
    EXPECT_FALSE(ProjectFileIdentity::copyOfRecorded(renamed, album, a, hint));
    EXPECT_FALSE(ProjectFileIdentity::isRecordedFrom(renamed, album, a, QString()))
        << "without the hint a moved file cannot be told from a copy";

    // A put back at its place from a backup: its own again, whatever inode.
    ASSERT_TRUE(QFile::copy(renamed, a));
    EXPECT_TRUE(ProjectFileIdentity::isRecordedFrom(a, album, a, hint));
    EXPECT_FALSE(ProjectFileIdentity::copyOfRecorded(b, album, a, hint));
}

// A named pipe where an album file was is not opened to wait for a
// writer: every look at it answers at once.
TEST_F(ProjectFileIdentityTest, APipeWhereTheFileWasIsNoAlbumFileAndNothingWaitsOnIt)
{
    const QString pipe = path("A.Folvane");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto looked = std::async(std::launch::async, [&] {
        const ProjectFileIdentity::Held held = ProjectFileIdentity::of(pipe);
        return !held.read && ProjectFileIdentity::hintOf(pipe).isEmpty()
               && !ProjectFileIdentity::knownBy(pipe, QStringLiteral("x"))
               && ProjectFileIdentity::outOfReach(pipe);
    });
    if (looked.wait_for(std::chrono::milliseconds(Patience::kMs)) != std::future_status::ready) {
        // Let the look that waits go before failing.
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        FAIL() << "a look at the pipe waited for a writer";
    }
    EXPECT_TRUE(looked.get());
}

// Which album an album file is: one that holds no identity is known by its
// bytes, whatever the disk says of the file (its inode, its device number,
// the time it was made), and work recorded from a file is another file's
// only when that file is the one moved there.
#include "support/Patience.h"
#include "model/ProjectFileIdentity.h"
#include "model/RecordOwnerAnswers.h"
#include "model/SavedFileLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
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

// What a record made from A is to the album file open, after what
// photographers and their tools do to A: proven A (A itself, A after this
// version's saves, A moved), put in its place, another album there now, a
// copy, and what the photographer said of a file not proven. A file's
// number alone is no proof: a file made later on A's freed number is a
// copy, not A moved.
TEST_F(ProjectFileIdentityTest, WhoseARecordIsFollowsProofOfTheFileNotItsNumber)
{
    using ProjectFileIdentity::Whose;
    const QString a = path("A.Folvane");
    const QString moved = path("moved/A.Folvane");
    const QString copy = path("copy/A.Folvane");
    QDir().mkpath(path("moved"));
    QDir().mkpath(path("copy"));
    // A save of this version: a new file renamed over A, which follows A's.
    const auto saveOver = [](const QString& file, const QByteArray& bytes) {
        const QString beside = file + ".new";
        ASSERT_TRUE(write(beside, bytes));
        const QString replaced = ProjectFileIdentity::hintOf(file);
        ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(file).constData()), 0);
        SavedFileLine::saved(replaced, ProjectFileIdentity::hintOf(file));
    };
    struct Row {
        const char* what;
        std::function<void()> change;
        QString opened;
        Whose whose;
    };
    const Row rows[] = {
        {"A as it was", [] {}, a, Whose::ThisFile},
        {"A saved twice by this version", [&] { saveOver(a, kAlbumA); saveOver(a, kAlbumA); }, a, Whose::ThisFile},
        {"A saved, then moved", [&] { saveOver(a, kAlbumA); ASSERT_TRUE(QFile::rename(a, moved)); }, moved,
         Whose::MovedHere},
        {"a backup of A put back", [&] { ASSERT_TRUE(QFile::remove(a)); ASSERT_TRUE(write(a, kAlbumA)); }, a,
         Whose::PutInPlace},
        {"another tool's save of other bytes", [&] {
             const QString beside = a + ".tmp";
             ASSERT_TRUE(write(beside, kAlbumA + "\n"));
             ASSERT_TRUE(QFile::remove(a));
             ASSERT_TRUE(QFile::rename(beside, a));
         },
         a, Whose::OtherAlbumHere},
        {"A moved, its backup put back", [&] {
             ASSERT_TRUE(QFile::rename(a, moved));
             ASSERT_TRUE(write(a, kAlbumA));
         },
         moved, Whose::BothThere},
        {"A copied elsewhere, A still there", [&] { ASSERT_TRUE(QFile::copy(a, copy)); }, copy, Whose::AnotherCopys},
        {"A copied elsewhere, then A deleted", [&] {
             ASSERT_TRUE(QFile::copy(a, copy));
             ASSERT_TRUE(QFile::remove(a));
         },
         copy, Whose::CopyOf},
        {"A deleted, a copy made on its freed number", [&] {
             struct stat was {};
             ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &was), 0);
             ASSERT_TRUE(QFile::remove(a));
             ASSERT_TRUE(write(copy, kAlbumA));
             ProjectFileIdentity::setOnDiskForTests([was, copy](int fd) {
                 std::optional<ProjectFileIdentity::OnDisk> file = ProjectFileIdentity::systemOnDisk(fd);
                 if (file && file->inode == inodeOf(copy))
                     file->inode = was.st_ino; // the number A had
                 return file;
             });
         },
         copy, Whose::CopyOf},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProjectFileIdentity::setOnDiskForTests({});
        for (const QString& f : {a, moved, copy})
            QFile::remove(f);
        ASSERT_TRUE(write(a, kAlbumA));
        const QString album = ProjectFileIdentity::of(a).knownBy;
        const ProjectFileIdentity::Recorded record{album, a, SavedFileLine::watch(ProjectFileIdentity::hintOf(a))};
        row.change();
        EXPECT_EQ(ProjectFileIdentity::whose(row.opened, ProjectFileIdentity::of(row.opened).knownBy, record), row.whose);
    }
    ProjectFileIdentity::setOnDiskForTests({});

    // The photographer's word on a file not proven stands for it, and for
    // what this version's saves write in its place.
    for (const bool isIt : {true, false}) {
        SCOPED_TRACE(isIt ? "said to be that album" : "said not to be");
        for (const QString& f : {a, moved, copy})
            QFile::remove(f);
        ASSERT_TRUE(write(a, kAlbumA));
        const ProjectFileIdentity::Recorded record{ProjectFileIdentity::of(a).knownBy, a,
                                                   SavedFileLine::watch(ProjectFileIdentity::hintOf(a))};
        ASSERT_TRUE(QFile::remove(a));
        ASSERT_TRUE(write(a, kAlbumA));
        ASSERT_EQ(ProjectFileIdentity::whose(a, record.album, record), Whose::PutInPlace);
        RecordOwnerAnswers::said(record, ProjectFileIdentity::fileKey(a), isIt);
        if (isIt)
            SavedFileLine::join(record.hint, ProjectFileIdentity::hintOf(a));
        saveOver(a, kAlbumA);
        EXPECT_EQ(ProjectFileIdentity::whose(a, record.album, record), isIt ? Whose::ThisFile : Whose::OtherAlbum);
        // Another file put there since is asked about anew.
        ASSERT_TRUE(QFile::remove(a));
        ASSERT_TRUE(write(a, kAlbumA));
        EXPECT_EQ(ProjectFileIdentity::whose(a, record.album, record), Whose::PutInPlace);
    }
}

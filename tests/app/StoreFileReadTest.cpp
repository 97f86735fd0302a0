// Reading a store whole: its text only when every byte of it is what the
// store's encoding says (the very last ones too), and only when the user
// wrote the file; one another user owns, can write, or put a link in place
// of is refused unread and may be set aside.
#include "app/StoreFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

bool write(const QString& path, const QByteArray& bytes, mode_t mode = 0600)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The decoder takes the bytes whole: an incomplete character at the very
// end is no text (as UTF-8) or its Latin-1 letters (as the sibling's file),
// never dropped.
TEST(StoreFileReadTest, TheLastBytesAreDecodedLikeEveryOther)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool utf8; // read as Utf8, the text is taken
        QString text; // as Utf8 when taken, else as Utf8OrLatin1
    } cases[] = {
        {"Latin-1 letter at the end", "Caf\xe9", false, QStringLiteral("Caf\u00e9")},
        {"lead byte of two at the end", "Caf\xc3", false, QStringLiteral("Caf\u00c3")},
        {"two of three bytes at the end", "x\xe2\x82", false, QStringLiteral("x\u00e2\u0082")},
        {"Latin-1 letter inside", "Caf\xe9 au lait", false, QStringLiteral("Caf\u00e9 au lait")},
        {"whole UTF-8 at the end", "Caf\xc3\xa9", true, QStringLiteral("Caf\u00e9")},
        {"ASCII", "Cafe", true, QStringLiteral("Cafe")},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("store.txt");
        ASSERT_TRUE(write(path, c.bytes));
        const StoreFileRead::Contents utf8 = StoreFileRead::read(path);
        EXPECT_EQ(utf8.text.has_value(), c.utf8);
        EXPECT_EQ(utf8.unusable, !c.utf8);
        EXPECT_EQ(StoreFileRead::problemOfWritten(c.bytes).isEmpty(), c.utf8);
        const StoreFileRead::Contents either = StoreFileRead::read(path, StoreFileRead::Bytes::Utf8OrLatin1);
        ASSERT_TRUE(either.text);
        EXPECT_EQ(*either.text, c.text);
        EXPECT_EQ(either.bytes, c.bytes);
        EXPECT_EQ(StoreFileRead::utf8OrLatin1(c.bytes), c.text);
        if (c.utf8)
            EXPECT_EQ(*utf8.text, c.text);
    }
}

// Only a file the user wrote is read: one of another user's, one others can
// write where others reach it, and a link another user made are refused
// unread; the user's own file, and the user's own link to it, are read.
TEST(StoreFileReadTest, AFileAnotherUserWroteIsNotRead)
{
    QTemporaryDir dir;
    const QString open = dir.filePath("open"); // a folder others reach
    const QString closed = dir.filePath("closed");
    ASSERT_TRUE(QDir().mkpath(open) && QDir().mkpath(closed));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    const QByteArray record = "{\"kept\": true}";
    const auto owned = [&](const QString& path, uid_t owner, mode_t mode) {
        return write(path, record, mode)
               && (owner == ::getuid() || ::chown(QFile::encodeName(path).constData(), owner, gid_t(-1)) == 0);
    };
    const auto linked = [&](const QString& path, uid_t owner) {
        const QString target = QFileInfo(path).absolutePath() + "/target.json";
        return owned(target, ::getuid(), 0600) && QFile::link(target, path)
               && (owner == ::getuid() || ::lchown(QFile::encodeName(path).constData(), owner, gid_t(-1)) == 0);
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        QString folder;
        QString problem; // empty: read
    } cases[] = {
        {"another user's", [&](const QString& p) { return owned(p, kNobody, 0644); }, open,
         "it belongs to another user"},
        {"another user's in a private folder", [&](const QString& p) { return owned(p, kNobody, 0600); }, closed,
         "it belongs to another user"},
        {"others may write it", [&](const QString& p) { return owned(p, ::getuid(), 0666); }, open,
         "other users can write it"},
        {"the group may write it", [&](const QString& p) { return owned(p, ::getuid(), 0620); }, open,
         "other users can write it"},
        {"open mode in a private folder", [&](const QString& p) { return owned(p, ::getuid(), 0666); }, closed, {}},
        {"another user's link", [&](const QString& p) { return linked(p, kNobody); }, open,
         "it is a link another user made"},
        {"the user's own link", [&](const QString& p) { return linked(p, ::getuid()); }, open, {}},
        {"the user's own", [&](const QString& p) { return owned(p, ::getuid(), 0600); }, open, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name).startsWith("another user's") && ::geteuid() != 0)
            continue; // giving a file to another user takes the superuser
        const QString path = c.folder + "/unanswered-work.json";
        QFile::remove(path);
        QFile::remove(c.folder + "/target.json");
        ASSERT_TRUE(c.make(path));
        const StoreFileRead::Contents contents = StoreFileRead::read(path);
        EXPECT_EQ(contents.problem, c.problem);
        EXPECT_EQ(contents.untrusted, !c.problem.isEmpty());
        EXPECT_EQ(contents.unusable, !c.problem.isEmpty());
        if (c.problem.isEmpty()) {
            ASSERT_TRUE(contents.text);
            EXPECT_EQ(contents.text->toUtf8(), record);
        } else {
            EXPECT_FALSE(contents.text);
            EXPECT_TRUE(contents.bytes.isEmpty()) << "nothing of it was read";
        }
    }
}

// Set aside moves another user's file only out of a folder of the user's
// own; in a folder of theirs it stays where it is, untouched.
TEST(StoreFileReadTest, AnotherUsersFileIsSetAsideOnlyFromAFolderOfTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes the superuser";
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs");
    ASSERT_TRUE(QDir().mkpath(theirs));
    const QString inOurs = dir.filePath("preferences.txt");
    const QString inTheirs = theirs + "/preferences.txt";
    for (const QString& path : {inOurs, inTheirs}) {
        ASSERT_TRUE(write(path, "planted", 0644));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, gid_t(-1)), 0);
    }
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, gid_t(-1)), 0);

    QString problem;
    EXPECT_EQ(StoreFileRead::setAside(inOurs, &problem), dir.filePath("preferences-unreadable.txt"));
    EXPECT_EQ(bytesOf(dir.filePath("preferences-unreadable.txt")), "planted");

    EXPECT_TRUE(StoreFileRead::setAside(inTheirs, &problem).isEmpty());
    EXPECT_EQ(problem, "it belongs to another user, in a folder that is not yours");
    EXPECT_EQ(bytesOf(inTheirs), "planted");
    EXPECT_EQ(QDir(theirs).entryList(QDir::Files), QStringList{"preferences.txt"});
}

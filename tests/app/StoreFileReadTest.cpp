// Reading a store whole: its text only when every byte of it is what the
// store's encoding says (the very last ones too), and only when the user
// wrote the file; one another user owns, can write, or put a link in place
// of is refused unread and may be set aside.
#include "app/StoreFileRead.h"
#include "app/UserGroups.h"
#include "support/FatCard.h"
#include "support/SystemGroups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <utility>
#include <optional>
#include <pwd.h>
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
// write where others reach it, and one reached through a link another user
// made are refused unread; the user's own file is read, and so is the file
// a link of the user's leads to, judged where it lies (its folder, not the
// link's). A file the group may write is the user's alone when the group is.
TEST(StoreFileReadTest, AFileAnotherUserWroteIsNotRead)
{
    QTemporaryDir dir;
    const QString open = dir.filePath("open"); // a folder others reach
    const QString closed = dir.filePath("closed");
    const QString shared = dir.filePath("shared"); // anyone may write in it
    ASSERT_TRUE(QDir().mkpath(open) && QDir().mkpath(closed) && QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const std::optional<gid_t> ownGroup = SystemGroups::theUsersAlone();
    const std::optional<gid_t> othersGroup = SystemGroups::sharedWithOthers();
    const std::optional<gid_t> unknownGroup = SystemGroups::unknown();
    const QByteArray record = "{\"kept\": true}";
    const auto owned = [&](const QString& path, uid_t owner, mode_t mode, std::optional<gid_t> group = {}) {
        return write(path, record, mode)
               && (owner == ::getuid() || ::chown(QFile::encodeName(path).constData(), owner, gid_t(-1)) == 0)
               && (!group || ::chown(QFile::encodeName(path).constData(), uid_t(-1), *group) == 0);
    };
    // A link of `owner`'s to a file of the user's in `folder` (the link's
    // own folder when none), made with `mode`; relative with `relative`.
    const auto linked = [&](const QString& path, uid_t owner, const QString& folder = {}, mode_t mode = 0600,
                            bool relative = false) {
        const QString at = folder.isEmpty() ? QFileInfo(path).absolutePath() : folder;
        const QString target = at + "/target.json";
        const QString named = relative ? QFileInfo(path).absoluteDir().relativeFilePath(target) : target;
        return owned(target, ::getuid(), mode) && QFile::link(named, path)
               && (owner == ::getuid() || ::lchown(QFile::encodeName(path).constData(), owner, gid_t(-1)) == 0);
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        QString folder;
        QString problem; // empty: read
        bool needsGroups = false;
        bool needsSuperuser = false;
    } cases[] = {
        {"another user's", [&](const QString& p) { return owned(p, kNobody, 0644); }, open,
         "it belongs to another user"},
        {"another user's in a private folder", [&](const QString& p) { return owned(p, kNobody, 0600); }, closed,
         "it belongs to another user"},
        {"others may write it", [&](const QString& p) { return owned(p, ::getuid(), 0666); }, open,
         "other users can write it"},
        {"a group of others may write it", [&](const QString& p) { return owned(p, ::getuid(), 0620, othersGroup); },
         open, "other users can write it", true},
        {"the user's own group may write it", [&](const QString& p) { return owned(p, ::getuid(), 0664, ownGroup); },
         open, {}, true},
        {"the user's own group may write it, others too",
         [&](const QString& p) { return owned(p, ::getuid(), 0666, ownGroup); }, open, "other users can write it",
         true},
        {"a group the system does not know may write it",
         [&](const QString& p) { return owned(p, ::getuid(), 0664, unknownGroup); }, open,
         "its group can write it, and the system cannot tell who else is in that group", false, true},
        {"open mode in a private folder", [&](const QString& p) { return owned(p, ::getuid(), 0666); }, closed, {}},
        // A second name in a folder open to all reaches the same file.
        {"open mode in a private folder, the file's other name in a folder open to all",
         [&](const QString& p) {
             return owned(shared + "/target.json", ::getuid(), 0666)
                    && ::link(QFile::encodeName(shared + "/target.json").constData(), QFile::encodeName(p).constData())
                           == 0;
         },
         closed, "it has another name, which other users may reach, and its mode lets them write it"},
        {"another user's link", [&](const QString& p) { return linked(p, kNobody); }, open,
         "it is a link another user made"},
        {"the user's own link", [&](const QString& p) { return linked(p, ::getuid()); }, open, {}},
        // The link lies in a private folder; what it leads to does not.
        {"the user's own link to a file others can write, in a folder open to all",
         [&](const QString& p) { return linked(p, ::getuid(), shared, 0666); }, closed, "other users can write it"},
        {"the user's own relative link to such a file",
         [&](const QString& p) { return linked(p, ::getuid(), shared, 0666, true); }, closed,
         "other users can write it"},
        {"the user's own link to a file of open mode in a private folder",
         [&](const QString& p) { return linked(p, ::getuid(), closed, 0666); }, open, {}},
        {"the user's own link to another user's link",
         [&](const QString& p) {
             const QString theirs = shared + "/theirs.json";
             return linked(theirs, kNobody, closed) && QFile::link(theirs, p);
         },
         closed, "it is a link another user made"},
        // Another user's link on the way to the file (a folder of the path
        // the user's link names) chooses the file as much as a last link.
        {"the user's own link through a folder that is another user's link",
         [&](const QString& p) {
             const QString theirs = shared + "/theirs.json";
             return owned(closed + "/target.json", ::getuid(), 0600) && QFile::link(closed, theirs)
                    && ::lchown(QFile::encodeName(theirs).constData(), kNobody, gid_t(-1)) == 0
                    && QFile::link(theirs + "/target.json", p);
         },
         open, "it is reached through a link another user made"},
        {"the user's own", [&](const QString& p) { return owned(p, ::getuid(), 0600); }, open, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name).contains("another user's") && ::geteuid() != 0)
            continue; // giving a file to another user takes the superuser
        if (c.needsGroups && (!ownGroup || !othersGroup || ::geteuid() != 0))
            continue; // the superuser gives a file any group this machine has
        if (c.needsSuperuser && (!unknownGroup || ::geteuid() != 0))
            continue;
        const QString path = c.folder + "/unanswered-work.json";
        for (const QString& folder : {open, closed, shared})
            for (const char* name : {"unanswered-work.json", "target.json", "theirs.json"})
                QFile::remove(folder + "/" + QLatin1String(name));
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

// The program's folder stands in a configuration folder other users may
// write in: a link another user put there in its place leads to no store of
// the program's. What lies where it leads (another program's file of the
// same name) is neither read nor set aside; the user's own link is followed.
TEST(StoreFileReadTest, AStoreWhoseFolderAnotherUsersLinkChoseIsLeftAsItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user takes the superuser";
    QTemporaryDir dir;
    const QString config = dir.filePath("config");
    const QString elsewhere = dir.filePath("another-program");
    ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
    const QByteArray theirs = "another program's own settings\n";
    ASSERT_TRUE(write(elsewhere + "/preferences.txt", theirs));
    const QString folder = config + "/Folvane";
    const QString store = folder + "/preferences.txt";
    EXPECT_EQ(StoreFileRead::whyFolderNotReached(folder), QString()) << "nothing there yet";

    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_EQ(StoreFileRead::whyFolderNotReached(folder), QString());
    const StoreFileRead::Contents ownLink = StoreFileRead::read(store);
    ASSERT_TRUE(ownLink.text) << ownLink.problem.toStdString();

    ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), kNobody, gid_t(-1)), 0);
    EXPECT_EQ(StoreFileRead::whyFolderNotReached(folder), QStringLiteral("it is a link another user made"));
    const StoreFileRead::Contents contents = StoreFileRead::read(store);
    EXPECT_FALSE(contents.text);
    EXPECT_TRUE(contents.bytes.isEmpty());
    EXPECT_TRUE(contents.untrusted);
    EXPECT_FALSE(contents.unusable) << "nothing there is the program's to set aside";
    EXPECT_EQ(contents.problem, QStringLiteral("its folder is reached through a link another user made"));

    // Through a link of the user's that leads through theirs, alike.
    const QString ownFolder = dir.filePath("own");
    ASSERT_TRUE(QFile::link(folder, ownFolder));
    EXPECT_EQ(StoreFileRead::whyFolderNotReached(ownFolder), QStringLiteral("it is reached through a link another user made"));
    EXPECT_FALSE(StoreFileRead::read(ownFolder + "/preferences.txt").text);
    EXPECT_EQ(bytesOf(elsewhere + "/preferences.txt"), theirs);
}

namespace {
// A tool of the system's user and group lists, run to make a fixture.
bool runTool(const char* name, const QStringList& arguments)
{
    const QString tool = QStandardPaths::findExecutable(QLatin1String(name), {"/usr/sbin", "/sbin", "/usr/bin"});
    return !tool.isEmpty() && QProcess::execute(tool, arguments) == 0;
}
} // namespace

// A group the file's mode lets write is the user's alone only where the
// system shows it: a group naming the user alone is, while the list of
// users is whole; where that list names not every user (a directory
// service that lists only some), a user it leaves out may have the group as
// their main group, and only the group made for the user (named as the
// user, the user's main group) still is. A user whose main group it is
// makes it a group of others.
TEST(StoreFileReadTest, AGroupIsTheUsersAloneOnlyWhereTheSystemShowsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a group and a user takes the superuser";
    const struct passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user);
    const QString userName = QString::fromLocal8Bit(user->pw_name);
    const gid_t mainGroup = user->pw_gid;
    const struct group* main = ::getgrgid(mainGroup);
    ASSERT_TRUE(main);
    const bool mainIsTheUsers = userName == QString::fromLocal8Bit(main->gr_name);
    // Named for this process: a case runs alone and in its whole run at once.
    const QString groupName = QStringLiteral("fv-group-%1").arg(::getpid());
    const QString otherName = QStringLiteral("fv-user-%1").arg(::getpid());
    if (!runTool("groupadd", {"-U", userName, groupName}))
        GTEST_SKIP() << "groupadd cannot make a group here";
    const auto removeGroup = qScopeGuard([&] { runTool("groupdel", {groupName}); });
    const struct group* made = ::getgrnam(groupName.toLocal8Bit().constData());
    ASSERT_TRUE(made);
    const gid_t usersOnly = made->gr_gid;

    QTemporaryDir dir;
    const QString folder = dir.filePath("open");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0775), 0);
    const QString store = folder + "/unanswered-work.json";
    ASSERT_TRUE(write(store, "{}", 0664));
    const QString someUsers = dir.filePath("some-users");
    ASSERT_TRUE(write(someUsers, "daemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n", 0644));
    const auto restore = qScopeGuard([] { UserGroups::setUserList({}); });
    const std::string untold = "its group can write it, and the system cannot tell who else is in that group";
    const auto problemWith = [&](gid_t group, const QString& userList) {
        UserGroups::setUserList(userList.toStdString());
        EXPECT_EQ(::chown(QFile::encodeName(store).constData(), uid_t(-1), group), 0);
        return StoreFileRead::read(store).problem.toStdString();
    };

    EXPECT_EQ(problemWith(usersOnly, {}), "") << "the list of users is whole";
    EXPECT_EQ(problemWith(usersOnly, someUsers), untold);
    if (mainIsTheUsers) {
        EXPECT_EQ(problemWith(mainGroup, someUsers), "") << "the group made for the user";
    }

    if (!runTool("useradd", {"-M", "-N", "-g", groupName, "-s", "/usr/sbin/nologin", otherName}))
        GTEST_SKIP() << "useradd cannot make a user here";
    const auto removeUser = qScopeGuard([&] { runTool("userdel", {otherName}); });
    EXPECT_EQ(problemWith(usersOnly, {}), "other users can write it");
}

// Set aside moves another user's file only out of a folder of the user's
// own that no one else can write in; in a folder of theirs, or in one of the
// user's that others may write in (a team's setgid folder), it stays where
// it is, untouched.
TEST(StoreFileReadTest, AnotherUsersFileIsSetAsideOnlyFromAFolderOfTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes the superuser";
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs");
    const QString team = dir.filePath("team");
    ASSERT_TRUE(QDir().mkpath(theirs) && QDir().mkpath(team));
    const QString inOurs = dir.filePath("preferences.txt");
    for (const QString& path : {inOurs, theirs + "/preferences.txt", team + "/preferences.txt"}) {
        ASSERT_TRUE(write(path, "planted", 0664));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, gid_t(-1)), 0);
    }
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, gid_t(-1)), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 02777), 0);

    QString problem;
    EXPECT_EQ(StoreFileRead::setAside(inOurs, &problem), dir.filePath("preferences-unreadable.txt"));
    EXPECT_EQ(bytesOf(dir.filePath("preferences-unreadable.txt")), "planted");

    const struct {
        QString folder;
        QString problem;
    } stays[] = {
        {theirs, "it belongs to another user, in a folder that is not yours"},
        {team, "it belongs to another user, in a folder other users can write in"},
    };
    for (const auto& c : stays) {
        SCOPED_TRACE(c.folder.toStdString());
        problem.clear();
        EXPECT_TRUE(StoreFileRead::setAside(c.folder + "/preferences.txt", &problem).isEmpty());
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(bytesOf(c.folder + "/preferences.txt"), "planted");
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files), QStringList{"preferences.txt"});
    }
}

// Set aside never takes a name that something came under meanwhile: a file
// made under the first free name just before the rename stays, and the
// store goes under the next.
TEST(StoreFileReadTest, SetAsideNeverReplacesAFileMadeUnderItsNameMeanwhile)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("preferences.txt");
    ASSERT_TRUE(write(store, "the store"));
    QStringList tried;
    StoreFileRead::setBeforeSetAsideRename([&](const QString& newPath) {
        if (tried.isEmpty())
            write(newPath, "the photographer's");
        tried << newPath;
    });
    QString problem;
    const QString aside = StoreFileRead::setAside(store, &problem);
    StoreFileRead::setBeforeSetAsideRename({});
    EXPECT_EQ(aside, dir.filePath("preferences-unreadable-2.txt")) << problem.toStdString();
    EXPECT_EQ(bytesOf(dir.filePath("preferences-unreadable.txt")), "the photographer's");
    EXPECT_EQ(bytesOf(aside), "the store");
    EXPECT_FALSE(QFileInfo::exists(store));
}

// On a memory card whose file system can neither refuse a taken name in a
// rename nor give a file a second name, a store still goes aside, never
// over a name taken meanwhile: a file made under the first free name just
// before stays, and the store goes under the next.
TEST(StoreFileReadTest, SetAsideOnACardWithoutSecondNames)
{
    if (const QString why = FatCard::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(FatCard::missingTool(), QString()) << "run scripts/install-deps";
    QTemporaryDir dir;
    FatCard card(dir.path());
    ASSERT_TRUE(card.made());
    ASSERT_TRUE(card.mount());
    // (A card keeps no permissions: the files are written as they come.)
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QString store = card.path() + "/preferences.txt";
    ASSERT_TRUE(put(store, "the store"));
    bool made = false;
    StoreFileRead::setBeforeSetAsideRename([&](const QString& newPath) {
        if (!std::exchange(made, true))
            put(newPath, "the photographer's");
    });
    QString problem;
    const QString aside = StoreFileRead::setAside(store, &problem);
    StoreFileRead::setBeforeSetAsideRename({});
    EXPECT_EQ(aside.toStdString(), (card.path() + "/preferences-unreadable-2.txt").toStdString())
        << problem.toStdString();
    EXPECT_EQ(bytesOf(card.path() + "/preferences-unreadable.txt"), "the photographer's");
    EXPECT_EQ(bytesOf(aside), "the store");
    EXPECT_FALSE(QFileInfo::exists(store));
    EXPECT_EQ(QDir(card.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
              "preferences-unreadable-2.txt preferences-unreadable.txt");
}

// On a disk that keeps no owners, mounted so that every file shows a mode
// open to all, a store is not trusted (other users of the machine can
// write it) but not to be set aside either: whatever the program wrote in
// its place would show the same mode. The reason says it is the disk's;
// nothing of the file was read. A card mounted for the user alone (0700)
// holds stores as any private folder does.
TEST(StoreFileReadTest, AStoreOnADiskWithoutOwnersIsJudgedByItsMount)
{
    if (const QString why = FatCard::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(FatCard::missingTool(), QString()) << "run scripts/install-deps";
    for (const bool openToAll : {true, false}) {
        SCOPED_TRACE(openToAll ? "open to all" : "the user's alone");
        QTemporaryDir dir;
        FatCard card(dir.path());
        ASSERT_TRUE(card.made());
        ASSERT_TRUE(card.mount("UTC", openToAll));
        const QString store = card.path() + "/unanswered-work.json";
        {
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write("{}"), 2);
        }
        const StoreFileRead::Contents contents = StoreFileRead::read(store);
        if (openToAll) {
            EXPECT_EQ(contents.problem.toStdString(),
                      "other users can write it, as every file on its disk: that disk keeps no owners of its files");
            EXPECT_TRUE(contents.untrusted);
            EXPECT_FALSE(contents.unusable) << "no file made in its place would be trusted more";
            EXPECT_FALSE(contents.text);
            EXPECT_TRUE(contents.bytes.isEmpty());
        } else {
            EXPECT_EQ(contents.problem.toStdString(), "");
            ASSERT_TRUE(contents.text);
            EXPECT_EQ(*contents.text, "{}");
        }
    }
}

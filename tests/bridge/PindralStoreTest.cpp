#include "PindralFixture.h"
#include "support/FullDisk.h"
#include "support/NoAccessOverride.h"
#include "support/PipeInPlace.h"

#include "app/AppContext.h"
#include "app/StoreFileWrite.h"
#include "bridge/PindralPreferences.h"
#include "prefs/Preferences.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>
#include <unistd.h>
#include <optional>

namespace {

const QByteArray kItem = "<PreferenceItem>";
const QByteArray kValue = "<PreferenceValue>";

QByteArray record(const QByteArray& key, const QByteArray& value, const QByteArray& end = "\r")
{
    return kItem + key + kValue + value + end;
}

// The application's own store in the context for the life of the object.
class MainStore {
public:
    MainStore() : m_saved(appContext().prefs) { appContext().prefs = &prefs; }
    ~MainStore() { appContext().prefs = m_saved; }
    Preferences prefs;

private:
    Preferences* m_saved;
};

using PindralStoreTest = PindralFixture;

TEST_F(PindralStoreTest, MissingFolderGivesAnEmptyPrivateFile)
{
    const PindralPreferences store;
    EXPECT_TRUE(store.prefrencesisblank);
    EXPECT_EQ(store.preferencesFile, preferencesPath());
    EXPECT_EQ(preferencesBytes(), QByteArray());
    EXPECT_EQ(QFileInfo(preferencesPath()).permissions() & 0x0077, 0) << "no access for group or others";
    EXPECT_TRUE(store.hasDictionary());
    EXPECT_TRUE(store.preferenceItemNamesList.isEmpty());
    EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QString());
    EXPECT_EQ(store.getAllValues(), QString());
    EXPECT_TRUE(answers.asked().isEmpty());
}

// Keys are kept untrimmed and in file order; values keep their line end in
// memory, lose white space when read out, and the record markers alone
// delimit records.
TEST_F(PindralStoreTest, ReadsHandMadeFileAndSavesItBack)
{
    writePreferences("lead" + kValue + "first\r\n"             // text before the first marker, read as a record
                     + record("appLocation", " /opt/Pindral.app/bin/run \r\n")
                     + record("Key", "one") + record("KEY", "two\n\n")  // two cases: one entry, two names
                     + record("multi", "a\nb\r")                     // inner line break survives
                     + kItem + "skipped\r"                           // no value marker: no record
                     + record(" spaced", "x" + kValue + "dropped")); // key with a blank; a second marker cuts
    PindralPreferences store;
    EXPECT_FALSE(store.prefrencesisblank);
    EXPECT_EQ(store.preferenceItemNamesList,
              QStringList({"lead", "appLocation", "Key", "KEY", "multi", " spaced"}));
    EXPECT_EQ(store.getValue(QStringLiteral("APPLOCATION")), QStringLiteral("/opt/Pindral.app/bin/run"));
    EXPECT_EQ(store.getValue(QStringLiteral("key")), QStringLiteral("two"));
    EXPECT_EQ(store.getValue(QStringLiteral("multi")), QStringLiteral("a\nb"));
    EXPECT_EQ(store.getValue(QStringLiteral("spaced")), QString());
    EXPECT_EQ(store.getValue(QStringLiteral(" spaced")), QStringLiteral("x"));
    EXPECT_EQ(store.getValue(QStringLiteral("skipped")), QString());
    EXPECT_EQ(store.getAllValues(), QStringLiteral("lead = first\nappLocation = /opt/Pindral.app/bin/run\n"
                                                   "Key = two\nmulti = a\nb\n spaced = x\n"));

    store.save();
    EXPECT_EQ(preferencesBytes(), record("lead", "first") + record("appLocation", "/opt/Pindral.app/bin/run")
                                      + record("Key", "two") + record("multi", "a\nb") + record(" spaced", "x"));

    // Removing either form removes the entry and the first name only.
    store.DeleteValue(QStringLiteral("key"));
    EXPECT_EQ(store.getValue(QStringLiteral("Key")), QString());
    EXPECT_EQ(store.preferenceItemNamesList, QStringList({"lead", "appLocation", "KEY", "multi", " spaced"}));
}

TEST_F(PindralStoreTest, SetValueTrimsAppendsOnceAndRefusesMarkers)
{
    writePreferences(record("a", "1"));
    PindralPreferences store;
    store.setValue(QStringLiteral("New"), QStringLiteral("  text \t\r\n"));
    store.setValue(QStringLiteral("NEW"), 42);
    store.setValue(QStringLiteral("blank"), QStringLiteral("   "));
    store.setValue(QStringLiteral("evil<PreferenceItem>key"), QStringLiteral("v"));
    store.setValue(QStringLiteral("b"), QStringLiteral("x<preferencevalue>y"));
    EXPECT_EQ(store.getValue(QStringLiteral("new")), QStringLiteral("42"));
    EXPECT_EQ(store.getValue(QStringLiteral("blank")), QString());
    EXPECT_EQ(store.getValue(QStringLiteral("b")), QString());
    EXPECT_EQ(store.preferenceItemNamesList, QStringList({"a", "New", "blank"}));
    EXPECT_EQ(preferencesBytes(), record("a", "1")) << "nothing reaches the file before save";
}

TEST_F(PindralStoreTest, TemplateNamesComeFromCarriageReturnEndedRecordsOfTheFile)
{
    struct Case {
        QByteArray file;
        QStringList names;
    } cases[] = {
        {record("White Tabname", "White Tab", "\n"), {}},
        {record("White Tabname", "White Tab", "\r\n") + record("Xname", "X"), {"White Tab", "X"}},
        {record("Emptyname", "") + record("Last name", "no end", ""), {}},
        {record("CustomerName", "Ann") + record("other", "1"), {"Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        writePreferences(c.file);
        const PindralPreferences store;
        EXPECT_EQ(store.templateList, c.names);
    }
}

TEST_F(PindralStoreTest, FailedSaveKeepsTheOldFileAndTellsTheUser)
{
    writePreferences(record("kept", "old value"));
    PindralPreferences store;
    store.setValue(QStringLiteral("more"), QString(4000, QLatin1Char('x')));
    {
        FullDisk disk(64);
        store.save();
    }
    EXPECT_EQ(preferencesBytes(), record("kept", "old value"));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts().first().startsWith(QStringLiteral("IO Exception - Writing Preferences - LastErrorCode :")));
    store.save();
    EXPECT_EQ(store.getValue(QStringLiteral("more")).size(), 4000) << "the store keeps its values for the next save";
    EXPECT_TRUE(preferencesBytes().contains("more"));
}

// A save whose file the next reading would refuse (larger than a settings
// file can be) is not written: the file keeps what it held, and the user is
// told why.
TEST_F(PindralStoreTest, ASaveItsNextReadWouldRefuseIsNotWrittenAndSaysWhy)
{
    writePreferences(record("kept", "old value"));
    PindralPreferences store;
    store.setValue(QStringLiteral("notes"), QString(9 << 20, QLatin1Char('x')));
    store.save();
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("The Pindral preferences were not saved to ") + preferencesPath()
                                                + QStringLiteral(": it would have 9.0 MB, more than the 8 MB a settings "
                                                                 "file can have. The file keeps the settings saved before.")});
    EXPECT_EQ(preferencesBytes(), record("kept", "old value"));
    answers.clear();
    const PindralPreferences next;
    EXPECT_TRUE(next.hasDictionary());
    EXPECT_EQ(next.getValue(QStringLiteral("kept")), QStringLiteral("old value"));
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// The sibling's file is read whatever it holds of Latin-1: "Café" written
// by an older version of it (or UTF-8 with one such value) is read as it
// means, and the file stays where it is, as it is, unmentioned.
TEST_F(PindralStoreTest, LatinOneBytesAreReadAsTheirLettersAndTheFileStaysWhereItIs)
{
    const struct {
        const char* name;
        QByteArray file;
        QString blog;
    } cases[] = {
        {"Latin-1 throughout", record("appLocation", "/Applications/Caf\xe9/Pindral.app") + record("blog", "Cr\xe8me"),
         QStringLiteral("Crème")},
        {"UTF-8 and one Latin-1 value",
         record("appLocation", "/Applications/Caf\xe9/Pindral.app") + record("blog", "Cr\xc3\xa8me"),
         QStringLiteral("Crème")},
        {"a cut UTF-8 letter", record("appLocation", "/Applications/Caf\xe9/Pindral.app") + record("blog", "Cr\xc3"),
         QStringLiteral("Cr\u00c3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        QDir(pindralFolder()).removeRecursively();
        writePreferences(c.file);
        const PindralPreferences store;
        EXPECT_TRUE(store.hasDictionary());
        EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QStringLiteral("/Applications/Café/Pindral.app"));
        EXPECT_EQ(store.getValue(QStringLiteral("blog")), c.blog);
        EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
        EXPECT_EQ(preferencesBytes(), c.file);
        EXPECT_EQ(QDir(pindralFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.txt"});
    }
}

// A file larger than any settings file is never written over: it goes
// aside under a name the user is told, and the store starts empty on a new
// file; a second one does not take the first one's place.
TEST_F(PindralStoreTest, AHugeFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const QString kept = pindralFolder() + QStringLiteral("/preferences-unreadable.txt");
    for (int round = 0; round < 2; ++round) {
        answers.clear();
        writePreferences(record("appLocation", "/opt/Pindral.app"));
        QFile(preferencesPath()).resize(qint64(1) << 30); // sparse: it takes no room
        PindralPreferences store;
        const QString aside = round == 0 ? kept : pindralFolder() + QStringLiteral("/preferences-unreadable-2.txt");
        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_EQ(answers.askedTexts().first(),
                  QStringLiteral("The Pindral preferences file ") + preferencesPath()
                      + QStringLiteral(" could not be read (it has 1,024.0 MB, more than the 8 MB a settings file can "
                                       "have). It was kept as ")
                      + aside + QStringLiteral(" and Pindral's settings start empty."));
        EXPECT_EQ(QFileInfo(aside).size(), qint64(1) << 30);
        EXPECT_TRUE(store.hasDictionary());
        EXPECT_TRUE(store.prefrencesisblank);
        EXPECT_EQ(preferencesBytes(), QByteArray());
        store.setValue(QStringLiteral("appLocation"), QStringLiteral("/opt/New.app"));
        store.save();
        EXPECT_EQ(preferencesBytes(), record("appLocation", "/opt/New.app"));
    }
}

// A file that could not be read, for a reason that may pass or because it
// is no file, was never read as a store: it stays where it is, the user is
// told why, and the store has no dictionary, so nothing writes over it.
TEST_F(PindralStoreTest, AFileThatCouldNotBeReadStaysWhereItIsAndIsNeverWritten)
{
    const QByteArray kept = record("appLocation", "/opt/Pindral.app");
    std::optional<PipeInPlace> pipe;
    std::optional<NoAccessOverride> asOwnerOnly;
    const struct {
        const char* name;
        std::function<void()> make;
        QString problem;
        bool keepsBytes; // the file is a file whose bytes stay as they were
    } cases[] = {
        {"permission denied",
         [&] {
             writePreferences(kept);
             QFile(preferencesPath()).setPermissions({});
             asOwnerOnly.emplace();
         },
         "Permission denied", true},
        {"an input/output error",
         [&] {
             QDir().mkpath(pindralFolder());
             QFile::link(failingReadTarget(), preferencesPath());
         },
         "Input/output error", false},
        {"a folder", [&] { QDir().mkpath(preferencesPath()); }, "it is not a regular file", false},
        // It names the program to start: another user's is not read, and
        // is the sibling's to keep.
        {"another user's",
         [&] {
             writePreferences(kept);
             if (::chown(QFile::encodeName(preferencesPath()).constData(), 65534, gid_t(-1)) != 0)
                 writePreferences("cannot be given away");
         },
         "it belongs to another user", true},
        {"a pipe",
         [&] {
             QDir().mkpath(pindralFolder());
             pipe.emplace(preferencesPath());
         },
         "it is not a regular file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "another user's" && ::geteuid() != 0)
            continue; // giving a file to another user takes the superuser
        answers.clear();
        QDir(pindralFolder()).removeRecursively();
        c.make();
        const QFileInfo before(preferencesPath());
        {
            PindralPreferences store;
            asOwnerOnly.reset();
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{QStringLiteral("The Pindral preferences file ") + preferencesPath()
                                  + QStringLiteral(" could not be read (") + c.problem
                                  + QStringLiteral("). Folvane leaves it as it is and uses no Pindral settings.")});
            EXPECT_FALSE(store.hasDictionary());
            EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QString());
            store.setValue(QStringLiteral("appLocation"), QStringLiteral("/opt/New.app"));
            EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QString()) << "nothing to write over it";
        }
        const QFileInfo after(preferencesPath());
        EXPECT_TRUE(after.exists() || after.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(QDir(pindralFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("preferences.txt")})
            << "nothing was set aside or made beside it";
        if (c.keepsBytes) {
            QFile(preferencesPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(preferencesBytes(), kept);
        }
        pipe.reset();
    }
}

// Its save keeps the file until the new one takes its place, yet the file
// counts as made anew, as after a save that deletes it first.
TEST_F(PindralStoreTest, SaveLeavesTheBlankFlagSet)
{
    writePreferences(record("appLocation", "/opt/pindral"));
    PindralPreferences store;
    EXPECT_FALSE(store.prefrencesisblank);
    store.save();
    EXPECT_TRUE(store.prefrencesisblank);
    PindralPreferences filled;
    filled.populateDeliveredTemplates();
    EXPECT_TRUE(filled.prefrencesisblank);
}

// The sibling's folder is not the program's: a file there is never removed
// for its name, not even one named as a save's temporary file would be (a
// save the program was killed in leaves its temporary file recorded as its
// work, which goes as such at a later start).
TEST_F(PindralStoreTest, NoFileBesideTheSiblingsFileGoesForItsName)
{
    writePreferences(record("appLocation", "/opt/pindral"));
    const QString named = pindralFolder() + "/" + StoreFileWrite::temporaryPrefix("preferences.txt") + "Xq3Zt9";
    const QString backup = preferencesPath() + QStringLiteral(".backup");
    for (const QString& path : {named, backup}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    PindralPreferences store;
    store.setValue(QStringLiteral("blog"), QStringLiteral("Travel"));
    store.save();
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(QDir(pindralFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{named.section('/', -1), "preferences.txt", "preferences.txt.backup"}))
        << "the save left nothing beside the file";
    EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QStringLiteral("/opt/pindral"));
}

// The sibling's file is written back in the encoding it had: each key and
// value as the bytes it was read from, and what was set since in UTF-8 in a
// file that was UTF-8, in Latin-1 in one that held Latin-1. What Latin-1
// cannot hold, or would read back as other letters, is never written there
// in another encoding: the setting is not stored, and the photographer is
// told, once.
TEST_F(PindralStoreTest, ASaveWritesTheFileInTheEncodingItHad)
{
    const char* kCannotHold = " is written in Latin-1, which cannot hold the setting \"blog\" = \"%1\"";
    const char* kReadsAsOther =
        " is written in Latin-1, in which the setting \"blog\" = \"%1\" would read back as other letters";
    const struct {
        const char* name;
        QByteArray file;
        QString set; // the value set for "blog" before the save; none when empty
        QByteArray written;
        // When the value set is not stored: what the photographer is told
        // of the setting "blog" = the value.
        const char* refused = nullptr;
    } cases[] = {
        {"Latin-1, nothing set", record("appLocation", "/Applications/Caf\xe9") + record("blog", "Cr\xe8me \r\n"), {},
         record("appLocation", "/Applications/Caf\xe9") + record("blog", "Cr\xe8me")},
        {"Latin-1, a value set", record("appLocation", "/Applications/Caf\xe9") + record("blog", "x"),
         QStringLiteral("Crème brûlée"),
         record("appLocation", "/Applications/Caf\xe9") + record("blog", "Cr\xe8me br\xfbl\xe9" "e")},
        {"Latin-1, a value Latin-1 cannot hold", record("appLocation", "/Applications/Caf\xe9") + record("blog", "x"),
         QStringLiteral("Prices in €"), record("appLocation", "/Applications/Caf\xe9") + record("blog", "x"), kCannotHold},
        {"Latin-1, a new key with a value Latin-1 cannot hold", record("appLocation", "/Applications/Caf\xe9"),
         QStringLiteral("Łódź"), record("appLocation", "/Applications/Caf\xe9"), kCannotHold},
        {"Latin-1, a value whose Latin-1 would read as UTF-8", record("appLocation", "/Applications/Caf\xe9"),
         QStringLiteral("\u00c3\u00a9"), record("appLocation", "/Applications/Caf\xe9"), kReadsAsOther},
        {"UTF-8 and Latin-1 mixed, nothing set",
         record("appLocation", "/Applications/Caf\xe9") + record("blog", "Cr\xc3\xa8me"), {},
         record("appLocation", "/Applications/Caf\xe9") + record("blog", "Cr\xc3\xa8me")},
        {"Latin-1 only in the file's last byte, a value set", record("appLocation", "/Applications/Caf\xe9", ""),
         QStringLiteral("Café"), record("appLocation", "/Applications/Caf\xe9") + record("blog", "Caf\xe9")},
        {"UTF-8, a value set", record("appLocation", "/Applications/Caf\xc3\xa9"), QStringLiteral("Prices in €"),
         record("appLocation", "/Applications/Caf\xc3\xa9") + record("blog", "Prices in \xe2\x82\xac")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        writePreferences(c.file);
        PindralPreferences store;
        const QString before = store.getValue(QStringLiteral("blog"));
        if (!c.set.isEmpty()) {
            store.setValue(QStringLiteral("blog"), c.set);
            store.setValue(QStringLiteral("Blog"), c.set); // told once
        }
        store.save();
        EXPECT_EQ(preferencesBytes(), c.written);
        const PindralPreferences next;
        EXPECT_EQ(next.getValue(QStringLiteral("appLocation")), QStringLiteral("/Applications/Café"));
        EXPECT_EQ(next.getValue(QStringLiteral("blog")), c.set.isEmpty() || c.refused ? before : c.set);
        if (c.refused) {
            const QStringList told{QStringLiteral("The Pindral preferences file ") + preferencesPath()
                                   + QString::fromUtf8(c.refused).arg(c.set)
                                   + QStringLiteral(". Folvane leaves that setting as the file has it.")};
            EXPECT_EQ(answers.askedTexts(), told);
        } else {
            EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
        }
    }
}

// The sibling's file keeps its permissions and group through a save, and a
// link in its place is read but never replaced or written through: the
// save is refused with its reason, and the link and its file stay as they
// were.
TEST_F(PindralStoreTest, ASaveKeepsTheFilesModeAndOwnerAndWritesNothingThroughALink)
{
    // rw-r--r-- and rw-rw-r--, where the program's own files get rw-------;
    // the group may write only where nobody else reaches the file.
    writePreferences(QByteArray());
    ASSERT_EQ(::chmod(QFile::encodeName(pindralFolder()).constData(), 0700), 0);
    for (const QFileDevice::Permissions mode : {QFileDevice::Permissions(0x6044), QFileDevice::Permissions(0x6064)}) {
        SCOPED_TRACE(int(mode));
        writePreferences(record("appLocation", "/opt/pindral"));
        ASSERT_TRUE(QFile(preferencesPath()).setPermissions(mode));
        const bool root = ::geteuid() == 0;
        if (root)
            ASSERT_EQ(::chown(QFile::encodeName(preferencesPath()).constData(), uid_t(-1), 4322), 0);
        PindralPreferences store;
        store.setValue(QStringLiteral("blog"), QStringLiteral("Travel"));
        store.save();
        EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
        EXPECT_EQ(QFileInfo(preferencesPath()).permissions() & 0x6066, mode);
        if (root)
            EXPECT_EQ(QFileInfo(preferencesPath()).groupId(), 4322u);
        QFile(preferencesPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_TRUE(preferencesBytes().contains("Travel"));
    }

    const QString elsewhere = home.path() + QStringLiteral("/dotfiles/pindral-preferences.txt");
    QDir().mkpath(QFileInfo(elsewhere).absolutePath());
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record("appLocation", "/opt/linked"));
    }
    QFile::remove(preferencesPath());
    ASSERT_TRUE(QFile::link(elsewhere, preferencesPath()));
    answers.clear();
    PindralPreferences store;
    EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QStringLiteral("/opt/linked"));
    store.setValue(QStringLiteral("appLocation"), QStringLiteral("/opt/new"));
    store.save();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("The Pindral preferences were not saved to ") + preferencesPath()
                          + QStringLiteral(": it is a link, and Folvane writes neither the link nor the file it leads "
                                           "to. The file keeps the settings saved before.")});
    EXPECT_TRUE(QFileInfo(preferencesPath()).isSymLink());
    EXPECT_EQ(QFileInfo(preferencesPath()).symLinkTarget(), elsewhere);
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), record("appLocation", "/opt/linked"));
    EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QStringLiteral("/opt/new")) << "kept in memory";
}

TEST_F(PindralStoreTest, RestoreDefaultsLeavesOnlyDeliveredTemplatesAndDefaults)
{
    writePreferences(record("appLocation", "/opt/pindral") + record("ImageQuality", "80"));
    PindralPreferences store;
    store.restoreDefaults();

    EXPECT_EQ(store.getValue(QStringLiteral("appLocation")), QString());
    EXPECT_EQ(store.getValue(QStringLiteral("ImageQuality")), QStringLiteral("95"));
    EXPECT_EQ(store.getValue(QStringLiteral("sharpenBasic")), QStringLiteral("true"));
    EXPECT_EQ(store.getValue(QStringLiteral("sharpenExpertRadius1")), QStringLiteral("20000"));
    EXPECT_EQ(store.getValue(QStringLiteral("defaultFolder")),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(store.getValue(QStringLiteral("Black TabborderColor")), QStringLiteral("#000000"));
    EXPECT_EQ(store.getValue(QStringLiteral("Black TabtabHeight")), QStringLiteral("80"));
    EXPECT_EQ(store.getValue(QStringLiteral("White BorderlockLeft")), QStringLiteral("-1111"));
    EXPECT_EQ(store.templateList, QStringList({"White Border", "Black Border", "White Tab", "Black Tab"}));

    // The file holds the same: 4 templates of 20 keys and 26 defaults.
    const PindralPreferences reread;
    EXPECT_EQ(reread.preferenceItemNamesList.size(), 4 * 20 + 26);
    EXPECT_EQ(reread.getAllValues(), store.getAllValues());
    EXPECT_FALSE(preferencesBytes().contains("appLocation"));

    // Filling gaps keeps what is there, in any letter case.
    PindralPreferences changed;
    changed.setValue(QStringLiteral("imagequality"), 70);
    changed.setValue(QStringLiteral("White BordermaxWidth"), 1200);
    changed.DeleteValue(QStringLiteral("NotifyZeel"));
    changed.populateDeliveredTemplates();
    const PindralPreferences after;
    EXPECT_EQ(after.getValue(QStringLiteral("ImageQuality")), QStringLiteral("70"));
    EXPECT_EQ(after.getValue(QStringLiteral("White BordermaxWidth")), QStringLiteral("1200"));
    EXPECT_EQ(after.getValue(QStringLiteral("NotifyZeel")), QStringLiteral("1"));
}

TEST_F(PindralStoreTest, TemplatesAreStoredHereButReadFromTheApplicationsStore)
{
    MainStore main;
    PindralPreferences store;

    Template t;
    t.setName(QStringLiteral("  Wedding "));
    t.borderColor = Color::rgb(10, 20, 30);
    t.maxWidth = 900;
    t.setMarginWidth(10.4);
    t.setLockRight(25);
    t.watermarkX = 12.5;
    store.setValueTemplate(&t);
    EXPECT_EQ(store.preferenceItemNamesList.size(), 20);
    EXPECT_EQ(store.preferenceItemNamesList.first(), QStringLiteral("Weddingname"));
    EXPECT_EQ(store.getValue(QStringLiteral("WeddingmarginWidth")), QStringLiteral("10"));
    EXPECT_EQ(store.getValue(QStringLiteral("WeddingwatermarkPosition")), QStringLiteral("12.5,50"));
    EXPECT_EQ(store.getValue(QStringLiteral("Weddingwatermark")), QString());

    Template small;
    small.setName(QStringLiteral("Small"));
    small.maxWidth = 600;
    store.setValueTemplate(&small);
    EXPECT_EQ(store.getMaxTemplateSize(), 900);

    // Kept only in the sibling's store: read back as the default template.
    EXPECT_EQ(store.getTemplate(QStringLiteral("Wedding"))->name(), QStringLiteral("Unititled"));

    main.prefs.setValue(QStringLiteral("Weddingname"), QStringLiteral("Wedding"));
    main.prefs.setValue(QStringLiteral("WeddingborderColor"), QStringLiteral("#0a141e"));
    main.prefs.setValue(QStringLiteral("WeddingmaxWidth"), QStringLiteral("900"));
    main.prefs.setValue(QStringLiteral("WeddinglockLeft"), QStringLiteral("20"));
    main.prefs.setValue(QStringLiteral("WeddinglockRight"), QStringLiteral("30"));
    main.prefs.setValue(QStringLiteral("WeddingwatermarkPosition"), QStringLiteral("25"));
    main.prefs.setValue(QStringLiteral("WeddinginsideStrokeWidth"), QStringLiteral("7"));
    const TemplatePtr read = store.getTemplate(QStringLiteral("WEDDING"));
    EXPECT_EQ(read->name(), QStringLiteral("Wedding"));
    EXPECT_EQ(read->borderColor, Color::rgb(10, 20, 30));
    EXPECT_EQ(read->maxWidth, 900);
    EXPECT_TRUE(read->marginAsBordersize) << "no margin width: it follows the border";
    EXPECT_EQ(read->lockLeft(), Template::kUnsetLock);
    EXPECT_EQ(read->lockRight(), 30);
    EXPECT_EQ(read->watermarkX, 25);
    EXPECT_EQ(read->watermarkY, 0);
    EXPECT_EQ(read->insideStrokeWidth, 0) << "the sibling's record has no inner stroke";

    // Deleting removes 19 keys and leaves watermarkSize; the file changes at save.
    store.DeleteTemplate(&t);
    EXPECT_EQ(store.getValue(QStringLiteral("WeddingmaxWidth")), QString());
    EXPECT_EQ(store.preferenceItemNamesList.count(QStringLiteral("WeddingwatermarkSize")), 1);
    EXPECT_EQ(store.getMaxTemplateSize(), 600);
}

TEST_F(PindralStoreTest, ImageTypeFollowsTheStoredFileType)
{
    const struct {
        const char* stored;
        const char* extension;
        qint64 code;
    } cases[] = {{"png", ".png", 150}, {"  TIFF ", ".tif", 403}, {"Bmp", ".bmp", 350},
                 {"JPEG", ".jpg", 151}, {"JPG", ".jpg", 151}, {nullptr, ".jpg", 151}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        writePreferences(c.stored ? record("defaultFileType", c.stored) : QByteArray());
        const PindralPreferences store;
        EXPECT_EQ(store.getImageExt(), QLatin1String(c.extension));
        EXPECT_EQ(store.getImageType(), c.code);
    }
}

TEST_F(PindralStoreTest, SavedNamesAreTheTextBetweenPrefixAndSuffix)
{
    writePreferences(record("blogTravel Notesdescription", "") + record("BLOGXDESCRIPTION", "")
                     + record("blogdescription", "") + record("blogTravel", "") + record("myblogdescription", "")
                     + record("galleryKidsdescription", "") + record("hyperlinkShoptag", "")
                     + record("hyperlinkShoptag", "") + record("twitter_studio_description", "")
                     + record("twitter_description", ""));
    const PindralPreferences store;
    EXPECT_EQ(store.getSavedBlogNames(), QStringList({"Travel Notes", "X", ""}));
    EXPECT_EQ(store.getSavedGalleryNames(), QStringList({"Kids"}));
    EXPECT_EQ(store.getSavedHyperLinks(), QStringList({"Shop", "Shop"}));
    EXPECT_EQ(store.getSavedTwitterAccounts(), QStringList({"studio", ""}))
        << "one underscore serving both ends gives an empty name";
}

TEST_F(PindralStoreTest, HyperlinkIsStoredOnlyWhileTheTagHasNone)
{
    PindralPreferences store;
    store.setValueHyperlink(QStringLiteral("  https://example.test/a "), QStringLiteral("Shop"));
    store.setValueHyperlink(QStringLiteral("https://example.test/b"), QStringLiteral("SHOP"));
    EXPECT_EQ(store.getValueHyperlink(QStringLiteral("shop")), QStringLiteral("https://example.test/a"));
    EXPECT_EQ(store.getSavedHyperLinks(), QStringList({"Shop"}));
}

TEST_F(PindralStoreTest, SequenceNumberContinuesTodayAndAsksBeforeRollingOver)
{
    MainStore main;
    const QDateTime savedToday = appContext().today;
    appContext().today = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
    const QByteArray today = record("sequenceDate", "2026-03-14");
    const QByteArray otherDay = record("sequenceDate", "2026-03-13");
    struct Case {
        QByteArray file;
        bool customFilename;
        bool preserve;
        bool answerYes;
        qint64 expected;
        int questions;
    } cases[] = {
        {{}, false, false, false, 1, 0},
        {{}, true, false, false, 0, 0},
        {today + record("sequenceNumber", "9999"), false, false, false, 9999, 0},
        {today + record("sequenceNumber", "10000"), false, false, true, 1, 1},
        {today + record("sequenceNumber", "10000"), false, false, false, 10000, 1},
        {today + record("sequenceNumber", "10000"), false, true, false, 10000, 0},
        {otherDay + record("sequenceNumber", "12000"), false, false, true, 1, 0},
        {otherDay + record("sequenceNumber", "12000"), true, false, false, 12000, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        writePreferences(c.file);
        main.prefs.setValue(QStringLiteral("EnableCustomFilename1"), c.customFilename ? "true" : "false");
        main.prefs.setValue(QStringLiteral("PreserveFilename1"), c.preserve ? "true" : "false");
        answers.clear();
        c.answerYes ? answers.pushYes() : answers.pushNo();
        const PindralPreferences store;
        EXPECT_EQ(store.getSequenceNumber(), c.expected);
        ASSERT_EQ(answers.asked().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(answers.asked().first().kind, Question::Kind::YesNo);
        }
        EXPECT_EQ(preferencesBytes(), c.file) << "nothing is written back";
    }
    appContext().today = savedToday;
}

TEST_F(PindralStoreTest, PatternsAreWrittenOnceAndOnRequest)
{
    const PindralPreferences store;
    const QString folder = store.getPatternFolder(false);
    EXPECT_EQ(folder, pindralFolder() + QStringLiteral("/Patterns"));
    QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 22);
    EXPECT_TRUE(written.contains(QStringLiteral("CANVAS1.jpg")));
    EXPECT_TRUE(written.contains(QStringLiteral("HOUNDSTOOTH.jpg")));
    for (const QString& name : written) {
        const QImage picture(QDir(folder).filePath(name), "JPEG");
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
    }

    QFile::remove(QDir(folder).filePath(QStringLiteral("WOOD.jpg")));
    QFile own(QDir(folder).filePath(QStringLiteral("mine.jpg")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    store.getPatternFolder(false);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("WOOD.jpg"))));

    store.getPatternFolder(true);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("WOOD.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("mine.jpg"))));

    const QString edges = store.getImageEdgeFolder();
    EXPECT_TRUE(QFileInfo(edges).isDir());
    EXPECT_EQ(edges, pindralFolder() + QStringLiteral("/Image Edges"));
}

} // namespace

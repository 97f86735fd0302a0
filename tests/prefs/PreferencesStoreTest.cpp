#include "prefs/PreferenceFileFormat.h"
#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "app/StoreFileWrite.h"
#include "app/TaskMemory.h"
#include "app/ThreadStart.h"
#include "support/FatCard.h"
#include "support/FullDisk.h"
#include "support/HeldWrites.h"
#include "support/PipeInPlace.h"
#include "support/ResidentMemory.h"
#include "support/ScriptedAnswers.h"
#include "support/SystemGroups.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <semaphore>
#include <optional>
#include <cerrno>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// What a save that meets a full disk tells the photographer.
QString fullDiskTold()
{
    return QStringLiteral("Your settings could not be written to the preferences file. They stay in effect until "
                          "Folvane quits. (")
           + qt_error_string(EFBIG) + QLatin1Char(')');
}

// A write beside the window that meets a full disk, ended: what it met is
// still to be told.
void failBeside(Preferences& prefs)
{
    FullDisk disk(64);
    prefs.saveBeside();
    Preferences::waitForWritesBeside();
}

int fileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
} // namespace

TEST_F(PreferencesTest, FirstStartCreatesFolderAndPrivateEmptyFile)
{
    ASSERT_FALSE(QFileInfo::exists(home.folvaneConfigDir()));
    Preferences prefs;
    EXPECT_TRUE(prefs.prefrencesisblank());
    EXPECT_EQ(prefs.preferencesFile(), prefsPath());
    EXPECT_TRUE(QFileInfo(prefsPath()).isFile());
    EXPECT_EQ(QFileInfo(prefsPath()).size(), 0);
    EXPECT_EQ(fileMode(prefsPath()), 0600);
    EXPECT_TRUE(prefs.preferenceItemNamesList().isEmpty());
    EXPECT_EQ(prefs.getPreferencesFolder(), home.folvaneConfigDir());
}

TEST_F(PreferencesTest, ExistingEmptyFileIsNotBlank)
{
    writePrefsFile("");
    Preferences prefs;
    EXPECT_FALSE(prefs.prefrencesisblank());
    EXPECT_EQ(prefs.getValue("anything").toString(), "");
    EXPECT_FALSE(prefs.getValue("anything").isNull());
}

TEST_F(PreferencesTest, SavesWorkedExampleByteExact)
{
    Preferences prefs;
    prefs.setValue("safeGuidesValue", "0.5");
    prefs.setValue("safeGuidesUnits", " inches\r\n");
    ASSERT_TRUE(prefs.save());
    const QByteArray expected = "<PreferenceItem>safeGuidesValue<PreferenceValue>0.5\r"
                                "<PreferenceItem>safeGuidesUnits<PreferenceValue>inches\r";
    EXPECT_EQ(readPrefsFile(), expected);
    EXPECT_EQ(expected.size(), 107);
    // Private after a save too.
    EXPECT_EQ(fileMode(prefsPath()), 0600);
}

TEST_F(PreferencesTest, EmptyStoreSavesZeroBytes)
{
    writePrefsFile("<PreferenceItem>a<PreferenceValue>1\r");
    Preferences prefs;
    prefs.DeleteValue("A");
    ASSERT_TRUE(prefs.save());
    EXPECT_TRUE(QFileInfo(prefsPath()).isFile());
    EXPECT_EQ(readPrefsFile(), QByteArray());
}

TEST_F(PreferencesTest, RoundTripKeepsValuesAndBytes)
{
    struct Case {
        QString key;
        QString value;
    };
    const std::vector<Case> cases = {
        {"plain", "value"},
        {"innerLines", "line one\r\nline two\rline three\nend"},
        {"unicode", QString::fromUtf8("Grüße – 写真 📷")},
        {"empty", ""},
        {"itemMarker", "before<PreferenceItem>after"},
        {"valueMarker", "a<PreferenceValue>b<PreferenceValue>c"},
        {"alreadyEscapedLooking", "<&PreferenceItem> and <&&PreferenceValue>"},
        {"key<PreferenceValue>with marker", "x"},
        {"nearMiss", "<Preference> <PreferenceItem <&Preferences>"},
    };
    QByteArray firstBytes;
    {
        Preferences prefs;
        for (const Case& c : cases)
            prefs.setValue(c.key, c.value);
        ASSERT_TRUE(prefs.save());
        firstBytes = readPrefsFile();
    }
    Preferences reread;
    QStringList expectedKeys;
    for (const Case& c : cases) {
        EXPECT_EQ(reread.getValue(c.key).toString(), c.value) << c.key.toStdString();
        expectedKeys << c.key;
    }
    EXPECT_EQ(reread.preferenceItemNamesList(), expectedKeys);
    ASSERT_TRUE(reread.save());
    EXPECT_EQ(readPrefsFile(), firstBytes);
}

TEST_F(PreferencesTest, ReadsLooseFilesAsTheFormatAllows)
{
    writePrefsFile("stray text<PreferenceItem>first<PreferenceValue>  1 \n"
                   "<PreferenceItem>no value separator\r"
                   "<PreferenceItem>two<PreferenceValue>kept<PreferenceValue>dropped\r\n"
                   "<PreferenceItem>Dup<PreferenceValue>early\r"
                   "<PreferenceItem>DUP<PreferenceValue>late\r");
    Preferences prefs;
    EXPECT_EQ(prefs.getValue("first").toString(), "1");
    EXPECT_EQ(prefs.getValue("two").toString(), "kept");
    EXPECT_EQ(prefs.getValue("dup").toString(), "late");
    EXPECT_EQ(prefs.preferenceItemNamesList(), QStringList({"first", "two", "Dup"}));
}

TEST_F(PreferencesTest, TextBeforeFirstItemWithValueSeparatorIsARecord)
{
    writePrefsFile("lead<PreferenceValue>x\r<PreferenceItem>b<PreferenceValue>y\r");
    Preferences prefs;
    EXPECT_EQ(prefs.getValue("lead").toString(), "x");
    EXPECT_EQ(prefs.getValue("b").toString(), "y");
}

TEST_F(PreferencesTest, KeysIgnoreCase)
{
    Preferences prefs;
    prefs.setValue("colorProfile", "sRGB");
    prefs.setValue("ColorProfile", "Adobe RGB");
    EXPECT_EQ(prefs.getValue("COLORPROFILE").toString(), "Adobe RGB");
    EXPECT_EQ(prefs.preferenceItemNamesList(), QStringList{"colorProfile"});
    prefs.DeleteValue("colorprofile");
    EXPECT_EQ(prefs.getValue("colorProfile").toString(), "");
    EXPECT_TRUE(prefs.preferenceItemNamesList().isEmpty());
    prefs.DeleteValue("never set"); // no effect, no failure
}

TEST_F(PreferencesTest, TypedValuesConvertBack)
{
    Preferences prefs;
    prefs.setValue("int", 42);
    prefs.setValue("double", 0.1);
    prefs.setValue("on", true);
    prefs.setValue("off", false);
    prefs.setValue("colour", QColor(12, 34, 56));
    prefs.setValue("emptyText", "");
    ASSERT_TRUE(prefs.save());
    Preferences reread;
    EXPECT_EQ(reread.getValue("int").toInt(), 42);
    EXPECT_EQ(reread.getValue("double").toDouble(), 0.1);
    EXPECT_EQ(reread.getValue("on").toString(), "true");
    EXPECT_TRUE(reread.getValue("on").toBool());
    EXPECT_EQ(reread.getValue("off").toString(), "false");
    EXPECT_FALSE(reread.getValue("off").toBool());
    EXPECT_EQ(reread.getValue("colour").value<QColor>(), QColor(12, 34, 56));
    EXPECT_TRUE(reread.preferenceItemNamesList().contains("emptyText"));
    const QVariant unset = reread.getValue("unset");
    EXPECT_EQ(unset.toInt(), 0);
    EXPECT_EQ(unset.toDouble(), 0.0);
    EXPECT_FALSE(unset.toBool());
}

TEST_F(PreferencesTest, SetValueReachesFileOnlyOnSave)
{
    Preferences prefs;
    prefs.setValue("k", "v");
    EXPECT_EQ(prefs.getValue("k").toString(), "v");
    EXPECT_EQ(readPrefsFile(), QByteArray());
    prefs.save();
    EXPECT_EQ(readPrefsFile(), QByteArray("<PreferenceItem>k<PreferenceValue>v\r"));
}

TEST_F(PreferencesTest, GetAllValuesListsEverySetting)
{
    Preferences prefs;
    EXPECT_EQ(prefs.getAllValues(), "");
    prefs.setValue("safeGuidesUnits", "inches");
    prefs.setValue("b", "2");
    EXPECT_EQ(prefs.getAllValues(), "safeGuidesUnits = inches\rb = 2\r");
}

TEST_F(PreferencesTest, RestoreDefaultsForgetsEverythingAndDeletesFile)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    prefs.save();
    prefs.restoreDefaults();
    EXPECT_EQ(prefs.getValue("a").toString(), "");
    EXPECT_TRUE(prefs.preferenceItemNamesList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(prefsPath()));
    prefs.setValue("b", "2");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(readPrefsFile(), QByteArray("<PreferenceItem>b<PreferenceValue>2\r"));
}

TEST_F(PreferencesTest, FailedSaveKeepsOldFileAndMemory)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    const QString log = home.path() + "/debuglog.txt";
    DebugLog::setFile(log);

    // A folder standing where the file should be: the rename cannot replace
    // it, whoever runs the test.
    ASSERT_TRUE(QFile::remove(prefsPath()));
    ASSERT_TRUE(QDir().mkpath(prefsPath() + "/blocker"));
    prefs.setValue("b", "2");
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(QFileInfo(prefsPath() + "/blocker").isDir());
    EXPECT_EQ(QDir(home.folvaneConfigDir()).entryList(QDir::Files), QStringList()); // no temporary left
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("Saving preferences failed"));
    DebugLog::setFile(QString());

    ASSERT_TRUE(QDir(prefsPath()).removeRecursively());
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(readPrefsFile(), QByteArray("<PreferenceItem>a<PreferenceValue>1\r<PreferenceItem>b<PreferenceValue>2\r"));
}

TEST_F(PreferencesTest, SaveOnAFullDiskLeavesOldFileWhole)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    const QByteArray before = readPrefsFile();
    prefs.setValue("b", QString(200, QLatin1Char('x')));
    {
        FullDisk disk(64);
        EXPECT_FALSE(prefs.save());
    }
    // The system's reason, for the message of whoever asked for the save.
    EXPECT_EQ(prefs.lastSaveProblem(), qt_error_string(EFBIG));
    EXPECT_EQ(readPrefsFile(), before);
    EXPECT_EQ(QDir(home.folvaneConfigDir()).entryList(QDir::Files), QStringList{QFileInfo(prefsPath()).fileName()});
    EXPECT_TRUE(prefs.save());
    EXPECT_TRUE(prefs.lastSaveProblem().isEmpty());
    EXPECT_EQ(Preferences().getValue("b").toString(), QString(200, QLatin1Char('x')));
}

// A save whose file the next start would not read (larger than a settings
// file can be) is refused: the file saved before stays and reads at the next
// start, and the photographer is told why.
TEST_F(PreferencesTest, ASaveItsNextReadWouldRefuseIsNotWrittenAndSaysWhy)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    const QByteArray before = readPrefsFile();
    prefs.setValue("notes", QString(9 << 20, QLatin1Char('x')));
    ScriptedAnswers answers;
    EXPECT_FALSE(prefs.save());
    const QString cause = QStringLiteral("it would have 9.0 MB, more than the 8 MB a settings file can have");
    EXPECT_EQ(prefs.lastSaveProblem(), cause);
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("Your settings could not be written to the preferences "
                                                               "file. They stay in effect until Folvane quits. (")
                                                + cause + QLatin1Char(')')});
    EXPECT_EQ(readPrefsFile(), before);
    EXPECT_EQ(QDir(home.folvaneConfigDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(prefsPath()).fileName()});

    answers.clear();
    const Preferences next;
    EXPECT_TRUE(next.hasMap());
    EXPECT_EQ(next.getValue("a").toString(), "1");
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// Saves come often (each album save records a recent project): a full disk
// is told to the photographer with its cause once, not at every save, and
// again only after a save has succeeded or one was asked for.
TEST_F(PreferencesTest, ASaveOnAFullDiskIsToldOnceWithItsCause)
{
    Preferences prefs;
    prefs.setValue("b", QString(200, QLatin1Char('x')));
    ScriptedAnswers answers;
    const QString told = fullDiskTold();
    {
        FullDisk disk(64);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(prefs.save());
        EXPECT_EQ(answers.askedTexts(), QStringList{told});
        prefs.tellTheNextSaveFailure(); // a save the photographer asked for
        EXPECT_FALSE(prefs.save());
        EXPECT_EQ(answers.askedTexts(), QStringList({told, told}));
    }
    EXPECT_TRUE(prefs.save());
    {
        FullDisk disk(64);
        EXPECT_FALSE(prefs.save());
    }
    EXPECT_EQ(answers.askedTexts(), QStringList({told, told, told})) << "told again after a save that worked";
}

// The recent list is written beside the window: the store as it stood at
// the call, never over a save that came after it, and a failure told as a
// save's is, once its write has ended.
TEST_F(PreferencesTest, ASaveBesideWritesTheStoreAsItStoodAndIsToldAsASaveIs)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    prefs.saveBeside();
    prefs.setValue("a", "2");
    Preferences::waitForWritesBeside();
    EXPECT_EQ(readPrefsFile(), QByteArray("<PreferenceItem>a<PreferenceValue>1\r"));

    for (int i = 0; i < 20; ++i) {
        prefs.setValue("a", QString::number(10 + i));
        prefs.saveBeside();
        prefs.setValue("a", QString::number(100 + i));
        ASSERT_TRUE(prefs.save());
    }
    EXPECT_EQ(Preferences().getValue("a").toString(), "119") << "a store made afterwards reads the last save";

    ScriptedAnswers answers;
    prefs.setValue("b", QString(200, QLatin1Char('x')));
    {
        FullDisk disk(64);
        prefs.saveBeside();
        Preferences::waitForWritesBeside();
    }
    for (int turns = 0; turns < 1000 && answers.asked().isEmpty(); ++turns)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(prefs.lastSaveProblem(), qt_error_string(EFBIG));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("Your settings could not be written to the preferences "
                                                               "file. They stay in effect until Folvane quits. (")
                                                + qt_error_string(EFBIG) + QLatin1Char(')')});
    EXPECT_EQ(Preferences().getValue("a").toString(), "119") << "the file written before stays whole";
}

// A write beside that finds no memory, to write or to tell its end, leaves
// the file as it was and is told, once, with memory as its cause; one whose
// call back to the window finds none is written and says nothing.
TEST_F(PreferencesTest, AWriteBesideThatFindsNoMemoryIsToldWithItsCause)
{
    using Telling = TaskMemory::ShortForTests::Telling;
    struct Case {
        const char* name;
        std::optional<Telling> writeShort;
        bool callBackShort;
        QString value;     // what the file holds afterwards
        QString problem;   // the store's last problem
    };
    const QString noMemory = QStringLiteral("there was not enough memory to write it");
    const Case cases[] = {
        {"the write finds no memory", Telling::HasMemory, false, "1", noMemory},
        {"nor does its telling", Telling::ShortToo, false, "1", noMemory},
        {"its call back finds none", std::nullopt, true, "2", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Preferences first;
            first.setValue("a", "1");
            ASSERT_TRUE(first.save());
        }
        ScriptedAnswers answers;
        Preferences prefs;
        prefs.setValue("a", "2");
        {
            std::optional<TaskMemory::ShortForTests> writeShort;
            if (c.writeShort)
                writeShort.emplace(*c.writeShort);
            const std::optional<HandOff::QueueShortForTests> callBackShort
                = c.callBackShort ? std::make_optional<HandOff::QueueShortForTests>() : std::nullopt;
            prefs.saveBeside();
            Preferences::waitForWritesBeside();
        }
        if (!c.problem.isEmpty())
            for (int turns = 0; turns < 1000 && answers.asked().isEmpty(); ++turns)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        EXPECT_EQ(Preferences().getValue("a").toString(), c.value);
        EXPECT_EQ(prefs.lastSaveProblem(), c.problem);
        EXPECT_EQ(answers.askedTexts(),
                  c.problem.isEmpty() ? QStringList()
                                      : QStringList{QStringLiteral("Your settings could not be written to the "
                                                                   "preferences file. They stay in effect until "
                                                                   "Folvane quits. (")
                                                    + c.problem + QLatin1Char(')')});
    }
}

// What a write beside tells is the file as it now stands: a failure that a
// later save has mended is never told, and a write beside that succeeds
// clears the failure before it, so the next one is told again.
TEST_F(PreferencesTest, AWriteBesideTellsOnlyWhatStillHolds)
{
    Preferences prefs;
    prefs.setValue("b", QString(200, QLatin1Char('x')));
    ScriptedAnswers answers;
    const QString told = fullDiskTold();

    failBeside(prefs);
    ASSERT_TRUE(prefs.save()); // before the failure beside was told
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(prefs.lastSaveProblem(), QString()) << "the file holds the store";
    EXPECT_EQ(answers.askedTexts(), QStringList()) << "a mended failure is not told";

    failBeside(prefs);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers.askedTexts(), QStringList{told});
    prefs.saveBeside();
    Preferences::waitForWritesBeside();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(prefs.lastSaveProblem(), QString()) << "the write beside was made";
    failBeside(prefs);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers.askedTexts(), QStringList({told, told})) << "told again after a write beside that worked";
}

// The program's end tells what the ended writes beside met, since no event
// runs after it: once, and the events that would have told it tell nothing
// more; a write still told by its events is not told again by the end.
TEST_F(PreferencesTest, AnEndedWriteBesideIsToldOnceByTheEndOrByTheEvents)
{
    Preferences prefs;
    prefs.setValue("b", QString(200, QLatin1Char('x')));
    ScriptedAnswers answers;
    for (const bool byTheEnd : {true, false}) {
        SCOPED_TRACE(byTheEnd ? "told by the end" : "told by the events");
        answers.clear();
        ASSERT_TRUE(prefs.save()); // told again after a save that worked
        failBeside(prefs);
        if (byTheEnd)
            Preferences::tellWhatTheWritesBesideMet();
        else
            QCoreApplication::sendPostedEvents();
        EXPECT_EQ(answers.askedTexts(), QStringList{fullDiskTold()});
        if (byTheEnd)
            QCoreApplication::sendPostedEvents();
        else
            Preferences::tellWhatTheWritesBesideMet();
        EXPECT_EQ(answers.asked().size(), 1);
        EXPECT_EQ(prefs.lastSaveProblem(), qt_error_string(EFBIG));
    }
}

// The box that tells a failure waits for the photographer while the events
// run: a write beside that ends meanwhile (a tip that comes up, the strip's
// next choice) is told from them in its turn, and the program goes on; the
// same failure is not told a second time.
TEST_F(PreferencesTest, AWriteBesideThatEndsWhileAFailureIsOnShowIsToldInItsTurn)
{
    Preferences prefs;
    prefs.setValue("b", QString(200, QLatin1Char('x')));
    ScriptedAnswers answers;
    bool onShow = false;
    answers.onAsked = [&](const Question&) {
        if (std::exchange(onShow, true))
            return;
        failBeside(prefs);
        QCoreApplication::sendPostedEvents();
    };
    failBeside(prefs);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(onShow);
    EXPECT_EQ(answers.askedTexts(), QStringList{fullDiskTold()});
    EXPECT_EQ(prefs.lastSaveProblem(), qt_error_string(EFBIG));
}

// Restore Defaults right after an opening recorded the album beside the
// window: the write still on its way does not bring the settings back.
TEST_F(PreferencesTest, RestoreDefaultsIsNotUndoneByAWriteBesideOnItsWay)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    for (int i = 0; i < 20; ++i) {
        prefs.setValue("a", QString::number(2 + i));
        prefs.saveBeside();
        prefs.restoreDefaults();
        Preferences::waitForWritesBeside();
        EXPECT_FALSE(QFileInfo::exists(prefsPath())) << "written after the defaults were restored";
        EXPECT_EQ(Preferences().getValue("a").toString(), QString());
    }
}

TEST_F(PreferencesTest, SaveIntoReadOnlyFolderLeavesOldFileWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    const QByteArray before = readPrefsFile();
    QFile::setPermissions(home.folvaneConfigDir(), QFile::ReadOwner | QFile::ExeOwner);
    prefs.setValue("b", "2");
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(readPrefsFile(), before);
    QFile::setPermissions(home.folvaneConfigDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(Preferences().getValue("b").toString(), "2");
}

// A folder or a pipe in the file's place is refused at once with one
// message (a pipe would hold the start for ever); the store then answers ""
// and never writes over it.
TEST_F(PreferencesTest, UnreadableFileLeavesStoreWithoutMapAndTellsTheUser)
{
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        QDir(home.folvaneConfigDir()).removeRecursively();
        home.makeFolvaneConfigDir();
        std::optional<PipeInPlace> fifo;
        if (pipe) {
            fifo.emplace(prefsPath());
            ASSERT_TRUE(fifo->ok());
        } else {
            ASSERT_TRUE(QDir().mkpath(prefsPath()));
        }
        ScriptedAnswers answers;
        Preferences prefs;
        EXPECT_FALSE(prefs.hasMap());
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane cannot read its preferences file " + prefsPath()
                              + " (it is not a regular file). It starts with the default settings and leaves the file as it is."});
        prefs.setValue("a", "1");
        EXPECT_EQ(prefs.getValue("a").toString(), "");
        EXPECT_EQ(prefs.getAllValues(), "");
        EXPECT_FALSE(prefs.save());
        const QFileInfo left(prefsPath());
        EXPECT_TRUE(pipe ? !left.isFile() && left.exists() : left.isDir());
    }
}

// Only what a save of the program left goes; the photographer's own copies
// beside the file stay, however old and whatever their names.
TEST_F(PreferencesTest, TemporaryFileOfAnInterruptedSaveGoesAtTheNextStart)
{
    writePrefsFile("<PreferenceItem>a<PreferenceValue>1\r");
    const QString left = home.folvaneConfigDir() + "/" + StoreFileWrite::temporaryPrefix("preferences.txt") + "p0Q9zZ";
    const QStringList kept = {prefsPath() + ".backup", prefsPath() + ".2024v1", prefsPath() + ".p0Q9zZ"};
    for (const QString& path : QStringList{left} + kept) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<PreferenceItem>a<Pref");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    for (int start = 0; start < 3; ++start) {
        const Preferences prefs;
        EXPECT_EQ(prefs.getValue("a").toString(), "1");
    }
    EXPECT_FALSE(QFileInfo::exists(left));
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// A file that is not UTF-8 would come back from the first save with its
// bytes replaced (a letter at its very end too), and one another user wrote
// is not the photographer's settings: it goes aside before anything is
// written, the user is told where, and the store starts with the defaults
// on a new file.
TEST_F(PreferencesTest, AFileNotToBeReadIsSetAsideBeforeAnyWrite)
{
    const struct {
        const char* name;
        QByteArray bytes;
        uid_t owner; // 0: the user's own
        QString problem;
    } cases[] = {
        {"Latin-1 inside", "<PreferenceItem>studio<PreferenceValue>Caf\xE9\r", 0, "it is not UTF-8 text"},
        {"Latin-1 at the very end", "<PreferenceItem>studio<PreferenceValue>Caf\xE9", 0, "it is not UTF-8 text"},
        {"another user's", "<PreferenceItem>studio<PreferenceValue>Planted\r", 65534, "it belongs to another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != 0 && ::geteuid() != 0)
            continue; // giving a file to another user takes the superuser
        const QString aside = home.folvaneConfigDir() + "/preferences-unreadable.txt";
        QFile::remove(aside);
        writePrefsFile(c.bytes);
        if (c.owner != 0)
            ASSERT_EQ(::chown(QFile::encodeName(prefsPath()).constData(), c.owner, gid_t(-1)), 0);
        ScriptedAnswers answers;
        {
            Preferences prefs;
            EXPECT_TRUE(prefs.hasMap());
            EXPECT_EQ(prefs.getValue("studio").toString(), "");
            prefs.setValue("studio", "new");
            EXPECT_TRUE(prefs.save());
        }
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << "every byte kept";
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane could not read its preferences file " + prefsPath() + " (" + c.problem
                              + "). It was kept as " + aside + " and Folvane starts with the default settings."});
        EXPECT_EQ(readPrefsFile(), "<PreferenceItem>studio<PreferenceValue>new\r");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(prefsPath()).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, ::getuid()) << "the new file is the user's";
    }
}

// A configuration folder that is a link to a data disk mounted for every
// user of the machine (a FAT or NTFS disk with umask=000, a share mounted
// with file_mode=0777): every file there shows a mode that lets other users
// write it, the files the program makes too. The settings there are not
// trusted, but neither are they moved aside, start after start, for a new
// file no better: the file stays as it is, unread and never written, and
// each start says why once.
TEST_F(PreferencesTest, ASettingsFolderOnADiskOpenToEveryoneIsLeftAsItIs)
{
    if (const QString why = FatCard::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    FatCard card(dir.path());
    ASSERT_TRUE(card.made());
    ASSERT_TRUE(card.mount("UTC", true));
    const QString onCard = card.path() + "/Folvane";
    ASSERT_TRUE(QDir().mkpath(onCard));
    QDir(home.folvaneConfigDir()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(home.folvaneConfigDir()).absolutePath()));
    ASSERT_TRUE(QFile::link(onCard, home.folvaneConfigDir()));
    const QByteArray settings = "<PreferenceItem>studio<PreferenceValue>Kept\r";
    {
        QFile file(onCard + "/preferences.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(settings), settings.size());
    }
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        ScriptedAnswers answers;
        {
            Preferences prefs;
            EXPECT_FALSE(prefs.hasMap());
            prefs.setValue("studio", "new");
            EXPECT_FALSE(prefs.save());
        }
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane cannot read its preferences file " + prefsPath()
                              + " (other users can write it, as every file on its disk: that disk keeps no owners "
                                "of its files). It starts with the default settings and leaves the file as it is."});
    }
    QFile kept(onCard + "/preferences.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), settings);
    EXPECT_EQ(QDir(onCard).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.txt"})
        << "nothing set aside, nothing left beside it";
}

// The user's own file that the group may write, in a folder the group may
// write in, is the user's alone when the group holds no one else (a group
// of the user's own with a umask of 002, as many desktops have it): it is
// read as it is and nothing goes aside. A group other users are in makes it
// a file they can write.
TEST_F(PreferencesTest, AFileOnlyTheUsersOwnGroupMayWriteIsRead)
{
    const std::optional<gid_t> own = SystemGroups::theUsersAlone();
    const std::optional<gid_t> others = SystemGroups::sharedWithOthers();
    if (!own || !others || ::geteuid() != 0)
        GTEST_SKIP() << "needs a group of the user's alone, one of other users, and the superuser to give them";
    const QByteArray mine = "<PreferenceItem>studio<PreferenceValue>Mine\r";
    const QString aside = home.folvaneConfigDir() + "/preferences-unreadable.txt";
    for (const gid_t group : {*own, *others}) {
        SCOPED_TRACE(group);
        QFile::remove(aside);
        writePrefsFile(mine);
        for (const QString& path : {prefsPath(), home.folvaneConfigDir()}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), path == prefsPath() ? 0664 : 0775), 0);
        }
        ScriptedAnswers answers;
        const Preferences prefs;
        if (group == *own) {
            EXPECT_EQ(prefs.getValue("studio").toString(), "Mine");
            EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join('|').toStdString();
            EXPECT_FALSE(QFileInfo::exists(aside));
            EXPECT_EQ(readPrefsFile(), mine);
        } else {
            EXPECT_EQ(prefs.getValue("studio").toString(), "");
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{"Folvane could not read its preferences file " + prefsPath()
                                  + " (other users can write it). It was kept as " + aside
                                  + " and Folvane starts with the default settings."});
        }
    }
}

// Another user's preferences file in a folder other users may write in (a
// team's setgid folder, the user's own or one a link leads to) is theirs:
// it stays where it is, unread and never written over, and the photographer
// hears so once; the program runs on the default settings.
TEST_F(PreferencesTest, AnotherUsersFileInAFolderOthersMayWriteInStaysTheirs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes the superuser";
    const std::optional<gid_t> others = SystemGroups::sharedWithOthers();
    // rwxrwsr-x with a group of others where the machine has one, else open
    // to all.
    const mode_t mode = others ? 02775 : 02777;
    const QByteArray theirs = "<PreferenceItem>studio<PreferenceValue>Theirs\r";
    const QString team = home.path() + "/team";
    const struct {
        const char* name;
        QString folder; // where the file lies
    } cases[] = {
        {"the user's own setgid folder", home.folvaneConfigDir()},
        {"a team folder the configuration folder leads to", team},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.folvaneConfigDir()).removeRecursively();
        QFile::remove(home.folvaneConfigDir());
        ASSERT_TRUE(QDir().mkpath(c.folder));
        if (c.folder == team) {
            ASSERT_TRUE(QFile::link(team, home.folvaneConfigDir()));
        }
        const QByteArray folder = QFile::encodeName(c.folder);
        ASSERT_EQ(::chmod(folder.constData(), mode), 0);
        if (others) {
            ASSERT_EQ(::chown(folder.constData(), uid_t(-1), *others), 0);
        }
        {
            QFile file(c.folder + "/preferences.txt");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(theirs) == theirs.size());
        }
        const QByteArray file = QFile::encodeName(c.folder + "/preferences.txt");
        ASSERT_EQ(::chown(file.constData(), 65534, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(file.constData(), 0664), 0);

        ScriptedAnswers answers;
        {
            Preferences prefs;
            EXPECT_FALSE(prefs.hasMap());
            EXPECT_EQ(prefs.getValue("studio").toString(), "");
            prefs.setValue("studio", "Mine");
            EXPECT_FALSE(prefs.save());
            EXPECT_FALSE(prefs.save());
        }
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane cannot read its preferences file " + prefsPath()
                              + " (it belongs to another user). It starts with the default settings and leaves the "
                                "file as it is."});
        EXPECT_EQ(readPrefsFile(), theirs);
        struct stat info {};
        ASSERT_EQ(::stat(file.constData(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u) << "still theirs";
        EXPECT_EQ(QDir(c.folder).entryList({"preferences*"}, QDir::Files | QDir::Hidden),
                  QStringList{"preferences.txt"})
            << "nothing set aside or written beside it";
    }
}

// Restore Defaults deletes the preferences file only: a link standing in
// its place stays, and so does what it leads to.
TEST_F(PreferencesTest, RestoreDefaultsLeavesALinkInTheFilesPlace)
{
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    const QString elsewhere = home.path() + "/my-settings.txt";
    ASSERT_TRUE(QFile::rename(prefsPath(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, prefsPath()));
    prefs.restoreDefaults();
    EXPECT_TRUE(QFileInfo(prefsPath()).isSymLink());
    QFile kept(elsewhere);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<PreferenceItem>a<PreferenceValue>1\r");
}

TEST_F(PreferencesTest, FolderThatCannotBeMadeFailsConstruction)
{
    // A regular file named like the Folvane folder.
    QFile blocker(home.folvaneConfigDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedAnswers answers;
    EXPECT_THROW(Preferences(), IOException);
    ASSERT_EQ(answers.asked().size(), 1); // one message, no series of boxes
    EXPECT_TRUE(answers.askedTexts().first().startsWith("We are unable to write to the directory: "));
}

TEST_F(PreferencesTest, ConcurrentWritersLoseNothing)
{
    Preferences prefs;
    constexpr int kThreads = 4;
    constexpr int kKeys = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&prefs, t] {
            for (int i = 0; i < kKeys; ++i) {
                prefs.setValue(QString("thread%1key%2").arg(t).arg(i), i);
                if (i % 10 == 0)
                    prefs.save();
                prefs.getValue(QString("thread%1key%2").arg((t + 1) % kThreads).arg(i));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(prefs.save());
    Preferences reread;
    EXPECT_EQ(reread.preferenceItemNamesList().size(), kThreads * kKeys);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(reread.getValue(QString("thread%1key%2").arg(t).arg(i)).toInt(), i);
}

TEST(PreferenceFileFormatTest, EscapingIsReversibleAndLeavesOtherTextAlone)
{
    using namespace PreferenceFileFormat;
    const QStringList samples = {"", "plain", "<PreferenceItem>", "<&PreferenceValue>", "<&&&PreferenceItem>x",
                                 "<<PreferenceValue>>", "<&Preference", "a<&b"};
    for (const QString& s : samples) {
        EXPECT_EQ(unescapeMarkers(escapeMarkers(s)), s) << s.toStdString();
        EXPECT_FALSE(escapeMarkers(s).contains(itemMarker));
        EXPECT_FALSE(escapeMarkers(s).contains(valueMarker));
    }
    EXPECT_EQ(escapeMarkers("a<&b"), "a<&b");
    EXPECT_EQ(unescapeMarkers("a<&b"), "a<&b");
}

// The quit waits for the disk only while a write beside goes on: not before
// one is asked, not once the last has ended.
TEST_F(PreferencesTest, TheWritesBesideGoOnOnlyWhileOneIsWritten)
{
    using State = Preferences::WritesBeside;
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    Preferences::waitForWritesBeside();
    EXPECT_EQ(Preferences::writesBesideState(), State::Idle);
    EXPECT_TRUE(Preferences::writesBesideEnded());
    {
        HeldWrites held(prefsPath());
        prefs.setValue("a", "2");
        prefs.saveBeside();
        ASSERT_TRUE(held.waitForOne()) << "the write never reached the disk";
        EXPECT_EQ(held.waiting(), 1);
        EXPECT_EQ(Preferences::writesBesideState(), State::Writing);
        EXPECT_FALSE(Preferences::writesBesideEnded());
        held.release();
        Preferences::waitForWritesBeside();
    }
    EXPECT_EQ(Preferences::writesBesideState(), State::Idle);
    EXPECT_TRUE(Preferences::writesBesideEnded());
    EXPECT_EQ(Preferences().getValue("a").toString(), QStringLiteral("2"));
}

// A write beside handed to a writer whose thread the system refused (a
// child process held to the address space it has) is never made: it is not
// waited for, at the quit or by a store made after it, and the refusal is
// told.
TEST_F(PreferencesTest, AWriteBesideTheSystemGaveNoThreadIsNotWaitedFor)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ThreadStart::watchQtStarts();
    Preferences prefs;
    prefs.setValue("a", "1");
    ASSERT_TRUE(prefs.save());
    EXPECT_EXIT(
        {
            const ThreadStart::RefusalsForTests refusals;
            prefs.setValue("a", "2");
            // Asked for off the GUI thread, the write goes to its pool from
            // the asking thread, made before the limit: what the system
            // refuses is the writer's own thread.
            std::binary_semaphore ready(0);
            std::binary_semaphore go(0);
            std::thread asking([&] {
                // The thread's own memory is there before the limit.
                const QByteArray held(4096, 'x');
                ready.release();
                go.acquire();
                prefs.saveBeside();
            });
            ready.acquire();
            if (!ResidentMemoryWatch::holdAddressSpace(qint64(1) << 20))
                std::_Exit(2);
            go.release();
            asking.join();
            Preferences::waitForWritesBeside();
            const bool unmade = Preferences::writesBesideState() == Preferences::WritesBeside::Unmade;
            const bool ended = Preferences::writesBesideEnded();
            std::fprintf(stderr, "told: %s\n", qPrintable(refusals.told().join(QLatin1Char('|'))));
            std::_Exit(unmade && ended && refusals.told().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "told: Folvane cannot go on: the system refused it a new thread");
}

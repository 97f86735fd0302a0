#include "ShellFixture.h"

#include "app/SettingsSource.h"
#include "shell/BuildInfo.h"
#include "support/ResidentMemory.h"
#include "update/UpdateContext.h"

#include "model/LayoutStrings.h"
#include "net/HttpCURLSMBS.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QTest>

TEST_F(ShellTest, AppIsTheRegisteredApplicationObjectWithItsInitialColours)
{
    ASSERT_EQ(App::instance(), &app);
    EXPECT_EQ(app.dayModeBackgroundRegular, QColor(33, 130, 158));
    EXPECT_FALSE(app.nightMode);
    EXPECT_EQ(app.getMainTextColor(), QColor(35, 35, 35));
    EXPECT_EQ(app.FontStyle, "Helvetica Neue Ultra Light");
}

TEST_F(ShellTest, FirstStartMakesTheStoresMigratesAndLogs)
{
    const QString dir = home.folvaneConfigDir();
    ASSERT_FALSE(QFileInfo::exists(dir));
    app.Event_Open();

    EXPECT_EQ(app.dayModeBackgroundRegular, QColor(234, 234, 234));
    EXPECT_EQ(app.TextBackgrndColorGrey, QColor(242, 242, 242));
    // The program quits on its last window by its own rule, every window
    // counted (App::endOnceNoWindowShows); Qt's counts only windows
    // without a parent.
    EXPECT_FALSE(app.quitOnLastWindowClosed());
    ASSERT_TRUE(app.prefs);
    ASSERT_TRUE(app.supplierPrefs);
    EXPECT_EQ(appContext().prefs, app.prefs.get());
    EXPECT_TRUE(app.today.isValid());

    // The preferences file holds the running version, the program's place
    // and the migration's defaults.
    Preferences reread;
    EXPECT_EQ(reread.getValue("version").toString(), "214");
    EXPECT_EQ(reread.getValue("appLocation").toString(), QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
    EXPECT_EQ(reread.getValue("marginDefault").toString(), "30");
    EXPECT_EQ(reread.getEmailTemplate("New Album Email Template").subject, "Your album is ready to view!");

    // The fresh catalogue is filled and saved.
    SupplierPreferences catalogue;
    EXPECT_FALSE(catalogue.prefrencesisblank());
    EXPECT_EQ(catalogue.majorVersion(), 2);
    EXPECT_EQ(catalogue.minorVersion(), 53);

    EXPECT_EQ(app.debuglogfile, dir + "/debuglogfile.txt");
    const QByteArray log = readFile(app.debuglogfile);
    EXPECT_TRUE(log.startsWith(" , ")) << log.constData();
    EXPECT_TRUE(log.endsWith(" , App.open\n")) << log.constData();
}

TEST_F(ShellTest, AnExistingEmptyCatalogueIsNotRefilledAndOldStoresOnlyRunNewerBlocks)
{
    const QString dir = home.folvaneConfigDir();
    QDir().mkpath(dir);
    writeFile(dir + "/suppliers.txt", "");
    writeFile(dir + "/preferences.txt",
              "<PreferenceItem>version<PreferenceValue>204\r<PreferenceItem>marginDefault<PreferenceValue>12\r"
              "<PreferenceItem>White BordermaxWidth<PreferenceValue>500\r");
    app.Event_Open();

    EXPECT_EQ(readFile(dir + "/suppliers.txt"), "");
    Preferences reread;
    EXPECT_EQ(reread.getValue("marginDefault").toString(), "12");
    EXPECT_EQ(reread.getValue("gutterTrimUnits").toString(), "mm"); // block 205 ran
    EXPECT_EQ(reread.getValue("colorProfile").toString(), "");       // block 115 did not
    EXPECT_EQ(reread.getValue("version").toString(), "214");
    EXPECT_EQ(reread.getValue("White BordermaxWidth").toString(), ""); // old frame styles removed
}

TEST_F(ShellTest, MainWindowOpensAfterTheStoresAndLogsItsOpen)
{
    app.Event_Open();
    WindowMain* window = openMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->SocketCrashLog, nullptr);
    EXPECT_EQ(window->SocketCrashLog->objectName(), "SocketCrashLog");
    const QList<QByteArray> lines = readFile(app.debuglogfile).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" , App.open"));
    EXPECT_TRUE(lines[1].startsWith(" , ")); // written before the window registered
    EXPECT_TRUE(lines[1].endsWith(" , WindowMain.open"));
}

TEST_F(ShellTest, CloseClearsTheProofingFormFieldsInTheFile)
{
    app.Event_Open();
    for (const char* key : {"GalvoAlbumName", "GalvoClientPassword", "GalvoEmailBody"})
        app.prefs->setValue(key, QString("something"));
    app.prefs->save();
    app.Event_Close();
    Preferences::waitForWritesBeside();
    const QByteArray file = readFile(app.prefs->preferencesFile());
    for (const char* key : {"GalvoAlbumName", "GalvoClientEmail", "GalvoClientName", "GalvoClientPassword",
                            "GalvoClientSubject", "GalvoEmailBody"})
        EXPECT_TRUE(file.contains(QByteArray("<PreferenceItem>") + key + "<PreferenceValue>\r")) << key;
}

TEST_F(ShellTest, QuitInstallsAWaitingUpdateUnlessAfterACrash)
{
    int installs = 0;
    app.installDownloadedUpdateAtQuit = [&] { ++installs; };
    EXPECT_FALSE(app.Event_CancelClose());
    EXPECT_EQ(installs, 1);
    app.skipUpdateCheck = true;
    EXPECT_FALSE(app.Event_CancelClose());
    EXPECT_EQ(installs, 1);
}

TEST_F(ShellTest, StartUpConnectsTheSoftwareUpdate)
{
    app.Event_Open();
    EXPECT_TRUE(app.installDownloadedUpdateAtQuit);
    const UpdateContext& update = updateContext();
    EXPECT_EQ(update.majorVersion, BuildInfo::majorVersion());
    EXPECT_EQ(update.minorVersion, BuildInfo::minorVersion());
    EXPECT_EQ(update.bugVersion, BuildInfo::fixVersion());
    update.requestDownloaderAtOpen();
    EXPECT_TRUE(app.runUpdateDownloader);
    update.markOnline();
    EXPECT_TRUE(app.onlineAmI());
    update.skipUpdateCheck();
    EXPECT_TRUE(app.skipUpdateCheck);
    EXPECT_EQ(update.mainWindow(), nullptr);
    app.runUpdateDownloader = false;
    app.setOnlineAmI(false);
}

TEST_F(ShellTest, StartUpBuildsTheLayoutTables)
{
    app.Event_Open();
    EXPECT_TRUE(ModuleImage::layoutOneImage().contains("1/0"));
}

// A settings file larger than any real one is not read into memory at the
// start: each goes aside with one message naming it, and the program starts
// on its defaults (the catalogue on the built-in one).
TEST_F(ShellTest, SettingsFilesLargerThanAnyRealOneAreSetAsideUnreadAtTheStart)
{
    const QString dir = home.folvaneConfigDir();
    QDir().mkpath(dir);
    const qint64 huge = qint64(1) << 30; // sparse: it takes no room
    for (const char* name : {"preferences.txt", "suppliers.txt", "settings.conf"}) {
        QFile file(dir + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("serverAddress=x\n") > 0 && file.resize(huge));
    }
    ScriptedAnswers answers;
    SettingsSource::instance().reload(); // its first use, before the start's
    ResidentMemoryWatch watch;
    app.Event_Open();
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(watch.stop(), 100 * 1024) << "no file was read";
    }
    const QString tooLarge = " (it has 1,024.0 MB, more than the 8 MB a settings file can have). It was kept as ";
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{"Folvane could not read its settings file " + dir + "/settings.conf" + tooLarge + dir
                               + "/settings-unreadable.conf and Folvane runs on its shipped settings.",
                           "Folvane could not read its preferences file " + dir + "/preferences.txt" + tooLarge + dir
                               + "/preferences-unreadable.txt and Folvane starts with the default settings.",
                           "The supplier catalogue " + dir + "/suppliers.txt could not be read" + tooLarge + dir
                               + "/suppliers-unreadable.txt and Folvane starts a new catalogue."}));
    for (const char* aside : {"preferences-unreadable.txt", "suppliers-unreadable.txt", "settings-unreadable.conf"})
        EXPECT_EQ(QFileInfo(dir + "/" + aside).size(), huge) << aside << " is kept as it was";
    EXPECT_TRUE(SettingsSource::instance().value("serverAddress").isEmpty());
    EXPECT_EQ(app.supplierPrefs->majorVersion(), 2) << "the built-in catalogue";
    EXPECT_EQ(Preferences().getValue("version").toString(), "214");
}

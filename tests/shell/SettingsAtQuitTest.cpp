// The settings written beside the window just before a quit (the recent
// list, the window's size) on a disk that refuses them: the program's end
// says so with the system's cause, although no event runs after it.
#include "ShellFixture.h"

#include "support/FullDisk.h"

#include <QTimer>

#include <cerrno>

namespace {

TEST_F(ShellTest, TheEndSaysASettingsWriteTheDiskRefusedWithItsCause)
{
    app.Event_Open();
    ASSERT_TRUE(app.prefs);
    ASSERT_TRUE(app.prefs->save());
    const QByteArray before = readFile(app.prefs->preferencesFile());
    ScriptedAnswers answers;
    app.prefs->setValue("recentproject1", QString(200, QLatin1Char('x')));
    {
        FullDisk disk(64);
        // The quit as the program has it: the event loop ends, its shut-down
        // writing the settings beside; those writes end before the
        // process's end looks, and no event runs after the loop.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        EXPECT_EQ(app.run(), 0);
        Preferences::waitForWritesBeside();
        EXPECT_TRUE(app.waitForTheLastWork(-1));
    }
    EXPECT_EQ(app.prefs->lastSaveProblem(), qt_error_string(EFBIG));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("Your settings could not be written to the preferences "
                                                               "file. They stay in effect until Folvane quits. (")
                                                + qt_error_string(EFBIG) + QLatin1Char(')')});
    EXPECT_EQ(readFile(app.prefs->preferencesFile()), before) << "the file written before stays whole";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(answers.asked().size(), 1) << "told again by the events";
}

} // namespace

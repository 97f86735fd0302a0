// The program started from a shell: --help and --version answer on standard
// output without starting anything, a start without a display ends with one
// clear line, and a wrong option is reported rather than taken as a file.
#include "shell/BuildInfo.h"
#include "support/TempHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program in a private home; `display` false takes away every way
// to reach a display.
ProgramRun runProgram(const TempHome& home, const QStringList& arguments, bool display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(FOLVANE_EXECUTABLE), arguments);
    EXPECT_TRUE(program.waitForFinished(30000)) << arguments.join(u' ').toStdString();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    return {program.exitStatus(), program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithOrWithoutADisplay)
{
    TempHome home;
    for (const bool display : {false, true}) {
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const ProgramRun run = runProgram(home, {option}, display);
            ASSERT_EQ(run.status, QProcess::NormalExit) << option.toStdString();
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: folvane [options] [project.Folvane ...]")))
                << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("--version"))) << run.out.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
        for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
            const ProgramRun run = runProgram(home, {option}, display);
            ASSERT_EQ(run.status, QProcess::NormalExit);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(run.out, QStringLiteral("Folvane %1\n").arg(BuildInfo::longVersion()));
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
    }
    // Nothing was started: no preference file was written.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.config/Folvane/preferences.txt")));
}

TEST(CommandLine, WithoutADisplayOneLineSaysSoAndTheExitCodeIsTwo)
{
    TempHome home;
    for (const QStringList& arguments : {QStringList{}, QStringList{home.path() + QStringLiteral("/Album.Folvane")}}) {
        const ProgramRun run = runProgram(home, arguments, false);
        ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString(); // no abort, no core dump
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("folvane: no display"))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

TEST(CommandLine, AnUnknownOptionIsReportedNotOpenedAsAFile)
{
    TempHome home;
    const ProgramRun run = runProgram(home, {QStringLiteral("--frobnicate")}, true);
    ASSERT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Unknown option 'frobnicate'"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("folvane --help"))) << run.err.toStdString();
}

} // namespace

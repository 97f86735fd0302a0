#include "CommandLine.h"

#include "shell/BuildInfo.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString kProgram = QStringLiteral("folvane");

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Folvane designs the spreads of printed photo albums and renders them for the album maker."));
        parser.addPositionalArgument(QStringLiteral("projects"),
                                     QStringLiteral("Album projects (.Folvane) to open. When Folvane runs already, "
                                                    "they open in its window."),
                                     QStringLiteral("[project.Folvane ...]"));
        // "-reverse", "-style" and the other options of the windowing system
        // are words, not runs of one-letter options.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    }
};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool hasDisplay(const QStringList& arguments)
{
    // A platform chosen on purpose (offscreen, vnc, …) needs no display server.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || arguments.contains(QStringLiteral("-platform")))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

std::optional<int> CommandLine::answerBeforeStart(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // The windowing system's own options are not known here; they are
    // checked once the application object has taken them away.
    Parser p;
    p.parser.parse(arguments);
    if (p.parser.isSet(p.help)) {
        // helpText() names the program only once an application object exists.
        QString text = p.parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), kProgram);
        print(stdout, text);
        return 0;
    }
    if (p.parser.isSet(p.version)) {
        print(stdout, QStringLiteral("Folvane %1\n").arg(BuildInfo::longVersion()));
        return 0;
    }
    if (!hasDisplay(arguments)) {
        print(stderr, kProgram
                  + QStringLiteral(": no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set; "
                                   "QT_QPA_PLATFORM=offscreen runs without one)\n"));
        return kUsageError;
    }
    return std::nullopt;
}

std::optional<QStringList> CommandLine::projectFiles(const QStringList& arguments)
{
    Parser p;
    if (!p.parser.parse(arguments)) {
        print(stderr, kProgram + QStringLiteral(": ") + p.parser.errorText() + QStringLiteral("\nTry '")
                  + kProgram + QStringLiteral(" --help' for more information.\n"));
        return std::nullopt;
    }
    QStringList files;
    for (const QString& argument : p.parser.positionalArguments())
        files << QFileInfo(argument).absoluteFilePath();
    return files;
}

#pragma once
// Running the command-line tools that serve as oracles (exiftool, exiv2,
// tiffdump, cjpeg, GraphicsMagick); a test skips itself when one is missing.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace ExternalTools {

// The tools of the list that are not installed, joined by blanks.
inline QString missing(const QStringList& tools)
{
    QStringList absent;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            absent.append(tool);
    }
    return absent.join(QLatin1Char(' '));
}

// The tool's standard output (empty when it could not run).
inline QByteArray run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return process.readAllStandardOutput();
}

} // namespace ExternalTools

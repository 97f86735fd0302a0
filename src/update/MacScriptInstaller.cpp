#include "update/MacScriptInstaller.h"

#include "app/DebugLog.h"
#include "app/ProgramFolder.h"
#include "update/ShellQuoted.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

namespace {

constexpr QFileDevice::Permissions kExecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool writeScript(const QString& path, const QStringList& lines)
{
    QFile::remove(path); // never appended to an old script
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    return file.commit() && QFile::setPermissions(path, kExecutable);
}

QStringList installLines(const QString& installed, const QString& fresh, bool pause, bool openAfterUpdate)
{
    const QString aside = shellQuoted(installed + QStringLiteral(".previous"));
    const QString target = shellQuoted(installed);
    QStringList lines{QStringLiteral("#!/bin/bash"), QStringLiteral("set -e;")};
    if (pause)
        lines << QStringLiteral("sleep 2;");
    lines << QStringLiteral("rm -rf %1;").arg(aside)
          << QStringLiteral("mv %1 %2;").arg(target, aside)
          << QStringLiteral("sleep 1;")
          << QStringLiteral("if ! mv %1 %2; then mv %3 %2; exit 1; fi;")
                 .arg(shellQuoted(fresh), target, aside)
          << QStringLiteral("rm -rf %1;").arg(aside);
    if (openAfterUpdate)
        lines << QStringLiteral("open %1;").arg(target);
    return lines;
}

// The team that signed a bundle, as codesign reports it; empty when it is
// not validly signed.
QString signingTeam(const QString& bundle)
{
    if (QProcess::execute(QStringLiteral("/usr/bin/codesign"),
                          {QStringLiteral("--verify"), QStringLiteral("--deep"), QStringLiteral("--strict"), bundle}) != 0)
        return {};
    QProcess describe;
    describe.start(QStringLiteral("/usr/bin/codesign"), {QStringLiteral("-dv"), bundle});
    if (!describe.waitForFinished(30000) || describe.exitCode() != 0)
        return {};
    static const QRegularExpression team(QStringLiteral("^TeamIdentifier=(\\S+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = team.match(QString::fromUtf8(describe.readAllStandardError()));
    return match.hasMatch() && match.captured(1) != QLatin1String("not") ? match.captured(1) : QString();
}

} // namespace

MacScriptInstaller::MacScriptInstaller(Paths paths)
    : m_paths(std::move(paths))
{
}

MacScriptInstaller::MacScriptInstaller()
    : MacScriptInstaller(Paths{QCoreApplication::applicationFilePath(), QStringLiteral("/Applications"),
                               SoftwareUpdate::downloadFolder()})
{
}

QString MacScriptInstaller::osascriptLine(const QString& installScript)
{
    QString literal = shellQuoted(installScript);
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    literal.replace(QLatin1Char('"'), QLatin1String("\\\""));
    const QString statement = QStringLiteral("do shell script \"") + literal + QStringLiteral("\" with administrator privileges");
    return QStringLiteral("osascript -e ") + shellQuoted(statement);
}

QString MacScriptInstaller::installedBundle() const
{
    QDir dir = QFileInfo(m_paths.executable).absoluteDir(); // …/Contents/MacOS
    if (!dir.cdUp() || !dir.cdUp())
        return {};
    const QString bundle = dir.absolutePath();
    return bundle.endsWith(QLatin1String(".app")) ? bundle : QString();
}

bool MacScriptInstaller::applicationsWritable() const
{
    // The probe is a file of its own, made only where no file stands: a
    // ".tester" already there (a person's, another program's) is left as it is.
    QString probe = m_paths.applications + QStringLiteral("/.tester");
    for (int n = 1; QFileInfo::exists(probe) || QFileInfo(probe).isSymLink(); ++n)
        probe = m_paths.applications + QStringLiteral("/.tester.probe") + QString::number(n);
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        return false;
    const bool written = file.write("testing 123\n") > 0;
    file.close();
    return file.remove() && written;
}

QString MacScriptInstaller::createOSXUpdateScript(bool openAfterUpdate) const
{
    const QString installed = installedBundle();
    const QString fresh = newBundle();
    if (installed.isEmpty() || !QFileInfo(installed).isDir() || !QFileInfo(fresh).isDir())
        return {};
    const QString installScript = m_paths.downloadFolder + QStringLiteral("/updateScript.sh");
    if (applicationsWritable())
        return writeScript(installScript, installLines(installed, fresh, true, openAfterUpdate)) ? installScript : QString();

    const QString launcher = m_paths.downloadFolder + QStringLiteral("/launcher.sh");
    const QStringList launcherLines{QStringLiteral("#!/bin/bash"), QStringLiteral("sleep 2;"), osascriptLine(installScript)};
    if (!writeScript(launcher, launcherLines) || !writeScript(installScript, installLines(installed, fresh, false, openAfterUpdate)))
        return {};
    return launcher;
}

bool MacScriptInstaller::install(const InstallRequest& request)
{
    const QString fresh = newBundle();
    QDir(fresh).removeRecursively();
    QProcess::execute(QStringLiteral("/usr/bin/ditto"), {QStringLiteral("-x"), QStringLiteral("-k"), request.archive, m_paths.downloadFolder});
    const QString installed = installedBundle();
    const QString team = installed.isEmpty() ? QString() : signingTeam(installed);
    if (!QFileInfo(fresh).isDir() || team.isEmpty() || signingTeam(fresh) != team) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Update %1 failed its code signature check").arg(request.version));
        SoftwareUpdate::DeleteInstaller();
        QDir(fresh).removeRecursively();
        return false;
    }
    if (updateContext().skipUpdateCheck)
        updateContext().skipUpdateCheck();
    const QString script = createOSXUpdateScript(request.openAfterUpdate);
    if (script.isEmpty())
        return false;
    SoftwareUpdate::DeleteInstaller();
    if (!QProcess::startDetached(QStringLiteral("/usr/bin/nohup"), {script}))
        return false;
    QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(0); });
    return true;
}

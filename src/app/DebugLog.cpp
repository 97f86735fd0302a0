#include "app/DebugLog.h"

#include "app/ProgramFolder.h"
#include "app/PublishedRead.h"
#include "app/SettingsSource.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

namespace {
QMutex logMutex; // records from different threads never interleave
QString logPath;

// The open album's name: read where the album lives, copied for the workers.
PublishedRead<QString>& albumName()
{
    static PublishedRead<QString> reader;
    return reader;
}
} // namespace

void DebugLog::installAlbumName(std::function<QString()> reader)
{
    albumName().install(std::move(reader));
}

void DebugLog::publishAlbumName()
{
    albumName().publish();
}

void DebugLog::setFile(const QString& path)
{
    QMutexLocker lock(&logMutex);
    logPath = path;
}

QString DebugLog::file()
{
    QMutexLocker lock(&logMutex);
    return logPath;
}

void DebugLog::ZSSaveDebugLog(const QString& message)
{
    const QString album = albumName().read();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Secret settings never reach the log, whoever quotes them.
    const QString text = SettingsSource::instance().withoutSecrets(message);
    const QByteArray line = (album + QStringLiteral(" , ") + stamp + QStringLiteral(" , ") + text + QLatin1Char('\n')).toUtf8();

    QMutexLocker lock(&logMutex);
    if (logPath.isEmpty())
        return;
    // Opened and closed on every call so the user may move or delete it.
    QFile file(logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, ProgramFolder::kPrivateFile))
        return;
    file.write(line);
}

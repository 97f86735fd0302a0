#include "bridge/PindralHandOff.h"

#include "bridge/PindralSendRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace PindralHandOff {

QString cutAppLocation(const QString& location)
{
    for (const QLatin1String ending : {QLatin1String(".app"), QLatin1String(".exe")}) {
        const qsizetype at = location.indexOf(ending, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return location.left(at + ending.size());
    }
    return location;
}

bool isLaunchable(const QString& location)
{
    if (location.isEmpty())
        return false;
    const QFileInfo info(location);
    return info.isFile() && info.isExecutable();
}

QString shellEscaped(const QString& path)
{
    static const QString plain = QStringLiteral("/._-+,:@%=");
    QString escaped;
    escaped.reserve(path.size() * 2);
    for (const QChar c : path) {
        const bool safe = (c.unicode() < 128 && (c.isLetterOrNumber() || plain.contains(c)))
            || (c.unicode() >= 128 && c.isLetterOrNumber());
        if (!safe)
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString fileName(const QString& safeName, int number)
{
    return safeName + QStringLiteral("_Spread_") + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

int progressValue(int number, int count)
{
    if (count <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(number) / count * 100);
}

QString makeSendFolder(const QDateTime& staleBefore)
{
    // What earlier sends left goes by their record alone.
    PindralSendRecord::clearBefore(staleBefore);
    QTemporaryDir fresh(QDir(QDir::tempPath()).filePath(kFolderPrefix + QStringLiteral("XXXXXX")));
    if (!fresh.isValid())
        return QString();
    fresh.setAutoRemove(false);
    PindralSendRecord::madeFolder(fresh.path());
    return fresh.path();
}

} // namespace PindralHandOff

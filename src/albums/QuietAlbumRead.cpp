#include "albums/QuietAlbumRead.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "model/FolvaneProject.h"

#include <QDateTime>
#include <QFileInfo>

QuietAlbumRead readAlbumQuietly(const QString& path, const PreferenceValues& settings)
{
    QuietAlbumRead read;
    const QFileInfo file(path);
    read.fileStamp = QString::number(file.size()) + QLatin1Char(' ')
                     + QString::number(file.lastModified().toMSecsSinceEpoch());
    MessageSink::WarningCollector told;
    try {
        read.album = std::make_shared<FolvaneProject>(path, true, settings);
    } catch (const std::exception& e) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Album list: cannot read ") + QFileInfo(path).fileName() + QStringLiteral(": ")
                                 + QString::fromUtf8(e.what()));
    } catch (...) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Album list: cannot read ") + QFileInfo(path).fileName());
    }
    read.notices = told.warnings();
    return read;
}

#include "prefs/AutosaveFiles.h"

#include <QFileInfo>

bool AutosaveFiles::isAutosaveName(const QString& path)
{
    return path.toLower().endsWith(QLatin1String(" autosave.folvane"));
}

QString AutosaveFiles::newerAutosaveCopy(const QString& path)
{
    const QString extension = QStringLiteral(".folvane");
    for (const QString& replacement : {QStringLiteral(" autosave.Folvane"), QStringLiteral(" autosave.folvane")}) {
        QString candidate = path;
        candidate.replace(extension, replacement, Qt::CaseInsensitive);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

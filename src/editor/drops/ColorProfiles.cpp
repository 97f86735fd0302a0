#include "editor/drops/ColorProfiles.h"

#include "imaging/pipeline/ImageProbes.h"

#include <QFileInfo>

namespace ColorProfiles {

bool allTheSame(const QStringList& files, QStringList& profiles, QStringList& profileFiles)
{
    if (files.size() < 2)
        return true;
    profiles.clear();
    profileFiles.clear();
    for (const QString& file : files) {
        if (file.isEmpty() || QFileInfo(file).isDir())
            continue;
        const QString name = QFileInfo(file).fileName();
        if (name.contains(QLatin1String("THISISATEXTLAYER"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("THISISACOLORLAYER"), Qt::CaseInsensitive))
            continue;
        profileFiles.append(file);
        profiles.append(ModuleImage::getProfileName(file));
    }
    for (qsizetype i = 1; i < profiles.size(); ++i) {
        if (profiles.at(i).compare(profiles.at(i - 1), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace ColorProfiles

#include "output/ZeelJob.h"

#include "app/WorkFiles.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "output/ZeelNaming.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString text(const Preferences& prefs, const char* key)
{
    return prefs.getValue(QLatin1String(key)).toString().trimmed();
}
bool flag(const Preferences& prefs, const char* key)
{
    return text(prefs, key).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

ZeelJob ZeelJob::fromPreferences(const Preferences& prefs)
{
    ZeelJob job;
    job.storedMode = text(prefs, "zeelas");
    job.startRightEndLeft = flag(prefs, "startrightendleft");
    job.useSameFolder = flag(prefs, "useSameFolder");
    job.pdf = text(prefs, "zeelasFormat").compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    job.colorProfile = text(prefs, "ColorProfile");
    job.sharpening = ImagingPreferences::sharpeningFrom(
        [&prefs](const QString& key) { return prefs.getValue(key).toString(); });
    return job;
}

void ZeelJob::setAlbum(const QString& albumName, const QString& projectFilePath, double albumDpi, int widthPixels,
                       int heightPixels, const Preferences& prefs)
{
    safeName = ZeelSafeName::of(albumName);
    projectFile = projectFilePath;
    dpi = albumDpi;
    width = widthPixels;
    height = heightPixels;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    desktopZeelFolder = QDir(desktop).filePath(ZeelNaming::folderName(safeName));
    if (projectFile.isEmpty() || !useSameFolder) {
        try {
            bool made = false;
            zeelFolder = prefs.getZeelFolder(safeName, &made);
            if (made) {
                WorkFiles::madeFolder(zeelFolder);
                madeFolders << zeelFolder;
            }
        } catch (const std::exception&) {
            zeelFolder.clear(); // the run falls back to the Desktop
        }
    }
}

namespace ZeelSafeName {
QString of(const QString& albumName)
{
    QString name = albumName;
    for (QChar& c : name) {
        if (QStringLiteral("\\/*?\"<>|:,").contains(c))
            c = QLatin1Char('-');
    }
    return name;
}
} // namespace ZeelSafeName

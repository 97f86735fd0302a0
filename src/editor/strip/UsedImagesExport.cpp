#include "editor/strip/UsedImagesExport.h"

#include "app/Answers.h"
#include "app/FileProbes.h"
#include "app/WholeFile.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {
const QString kInvalidMessage
    = QStringLiteral("An error has occured. Please check that the source file/s or destination folders are valid.");

bool namesAFile(const LayerPtr& layer)
{
    return layer && !layer->ImagePath.isEmpty() && !layer->isColorLayer() && !layer->isTextLayer();
}

QString chooseFolder(const FolvaneProject& album, Preferences* prefs)
{
    const QString name = album.getSafeProjectName() + QStringLiteral(" Used Images");
    QString folder;
    const bool sameFolder = prefs
                            && prefs->getValue(QStringLiteral("useSameFolder")).toString().compare(
                                   QLatin1String("true"), Qt::CaseInsensitive)
                                   == 0;
    if (sameFolder)
        folder = QFileInfo(album.vqp).absolutePath() + QLatin1Char('/') + name;
    else if (prefs)
        folder = prefs->getUsedImagesFolder(album.getSafeProjectName());
    if (folder.isEmpty() || !Globals::isFileWritable(folder, false))
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QLatin1Char('/') + name;
    return folder;
}

// Only the export folder itself is ever emptied: its name must be exactly
// the export name (so it is neither the chosen folder nor the Desktop) and
// it must not be a link that leads elsewhere.
bool isExportFolder(const QString& folder, const QString& name)
{
    const QFileInfo info(folder);
    return info.fileName() == name && !info.isSymLink() && QFileInfo(info.absolutePath()).isDir();
}
} // namespace

QStringList UsedImagesExport::usedFiles(const FolvaneProject& album)
{
    QStringList files;
    const std::shared_ptr<Spread> open
        = FolvaneProject::editorCurrentSpread ? FolvaneProject::editorCurrentSpread() : nullptr;
    for (qsizetype i = 0; i < album.Spreads.size(); ++i) {
        const std::shared_ptr<Spread> spread = open && open->Order == i ? open : album.Spreads[i];
        if (!spread)
            continue;
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (namesAFile(item))
                    files << item->ImagePath;
        }
        if (namesAFile(spread->BGimage))
            files << spread->BGimage->ImagePath;
    }
    return files;
}

void UsedImagesExport::run(FolvaneProject* album, Preferences* prefs, const Services& services)
{
    if (!album)
        return;
    if (album->vqp.isEmpty()) {
        Answers::notice(QStringLiteral("Please save this album first."));
        return;
    }
    const QString name = album->getSafeProjectName() + QStringLiteral(" Used Images");
    const QString folder = chooseFolder(*album, prefs);
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo target(folder);
    if (!isExportFolder(folder, name)) {
        Answers::notice(kInvalidMessage);
        return;
    }

    if (target.isDir()) {
        if (services.emptyFolder(folder) != 0) {
            Answers::notice(QStringLiteral("An error has occured. The folder ") + shown
                            + QStringLiteral(" already exists but could not be deleted. Please delete the folder "
                                             "manually and try again."));
            return;
        }
    } else if (target.exists() || !QDir().mkpath(folder)) {
        // Something that is not a folder stands where the folder goes.
        Answers::notice(kInvalidMessage);
        return;
    }

    // The files copied, by name without regard to case: an image used twice
    // is copied once; another file of the same name is left out and named.
    QHash<QString, QString> copied;
    QStringList leftOut;
    const auto leave = [&leftOut](const QString& line) {
        if (!leftOut.contains(line))
            leftOut << line;
    };
    for (const QString& path : usedFiles(*album)) {
        const QFileInfo source(path);
        const QString fileName = source.fileName();
        if (!QFileInfo(source.absolutePath()).isDir()) {
            Answers::notice(kInvalidMessage + QStringLiteral("\n\n") + fileName
                            + QStringLiteral(": its folder could not be found."));
            return;
        }
        if (!source.isFile()) {
            leave(fileName + QStringLiteral(": the file is missing"));
            continue;
        }
        const QString key = fileName.toLower();
        const auto earlier = copied.constFind(key);
        if (earlier != copied.constEnd()) {
            if (earlier->compare(source.absoluteFilePath(), Qt::CaseInsensitive) != 0)
                leave(QDir::toNativeSeparators(source.absoluteFilePath())
                      + QStringLiteral(": another file of that name was already copied"));
            continue;
        }
        // The copy appears under its name only once complete; a pipe or a
        // device is refused rather than waited on.
        if (const QString reason = WholeFile::copy(source.absoluteFilePath(), folder + QLatin1Char('/') + fileName);
            !reason.isEmpty()) {
            leave(fileName + QStringLiteral(": the copy failed (") + reason + QLatin1Char(')'));
            continue;
        }
        copied.insert(key, source.absoluteFilePath());
    }
    QString message = QStringLiteral("All Done. Exported to ") + shown;
    if (!leftOut.isEmpty())
        message += QStringLiteral("\n\nThese images were left out:\n") + leftOut.join(QLatin1Char('\n'));
    Answers::notice(message);
    if (services.openFolder)
        services.openFolder(folder);
}

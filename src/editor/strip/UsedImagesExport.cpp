#include "editor/strip/UsedImagesExport.h"

#include "app/Answers.h"
#include "app/FileProbes.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool holdsFiles(const QString& folder)
{
    return !QDir(folder)
                .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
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
    const QString folder = chooseFolder(*album, prefs);
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo target(folder);

    if (target.isDir()) {
        // Files the user keeps there are not thrown away unasked.
        if (holdsFiles(folder)
            && !Answers::yesNo(QStringLiteral("The folder ") + shown
                               + QStringLiteral(" already holds files. Replace them with the images used in this album?")))
            return;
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

    for (const QString& path : usedFiles(*album)) {
        const QFileInfo source(path);
        if (!QFileInfo(source.absolutePath()).isDir()) {
            Answers::notice(kInvalidMessage);
            return;
        }
        if (!source.isFile())
            continue;
        // A file met a second time is already there; the copy then fails quietly.
        QFile::copy(source.absoluteFilePath(), folder + QLatin1Char('/') + source.fileName());
    }
    Answers::notice(QStringLiteral("All Done. Exported to ") + shown);
    if (services.openFolder)
        services.openFolder(folder);
}

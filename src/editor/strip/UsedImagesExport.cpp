#include "editor/strip/UsedImagesExport.h"

#include "app/Answers.h"
#include "app/FileErrors.h"
#include "app/FileProbes.h"
#include "app/Sha256.h"
#include "app/WholeFile.h"
#include "editor/strip/UsedImagesEarlier.h"
#include "editor/strip/UsedImagesRecord.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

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

// Only the export folder itself is ever written into: its name must be
// exactly the export name (so it is neither the chosen folder nor the
// Desktop) and it must not be a link that leads elsewhere.
bool isExportFolder(const QString& folder, const QString& name)
{
    const QFileInfo info(folder);
    return info.fileName() == name && !info.isSymLink() && QFileInfo(info.absolutePath()).isDir();
}

// Whether two regular files hold the same bytes.
bool sameBytes(const QString& a, const QString& b)
{
    QFile one, other;
    if (!Globals::openRegularFile(one, a) || !Globals::openRegularFile(other, b) || one.size() != other.size())
        return false;
    while (!one.atEnd()) {
        const QByteArray x = one.read(1 << 20);
        if (x.isEmpty() || x != other.read(x.size()))
            return false;
    }
    return true;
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

QStringList UsedImagesExport::albumFiles(const FolvaneProject& album)
{
    QStringList files = usedFiles(album);
    for (const QString& path : album.Images)
        if (!path.isEmpty())
            files << path;
    files.removeDuplicates();
    return files;
}

qsizetype UsedImagesExport::Plan::distinctCount() const
{
    QSet<QString> names;
    for (const QString& path : sources)
        names.insert(QFileInfo(path).fileName().toLower());
    return names.size();
}

std::optional<UsedImagesExport::Plan> UsedImagesExport::prepare(FolvaneProject* album, Preferences* prefs)
{
    if (!album)
        return std::nullopt;
    if (album->vqp.isEmpty()) {
        Answers::notice(QStringLiteral("Please save this album first."));
        return std::nullopt;
    }
    const QString name = album->getSafeProjectName() + QStringLiteral(" Used Images");
    const QString folder = chooseFolder(*album, prefs);
    const QFileInfo target(folder);
    // Something that is not a folder where the folder goes, or a folder that
    // cannot be made.
    if (!isExportFolder(folder, name) || (!target.isDir() && (target.exists() || !QDir().mkpath(folder)))) {
        Answers::notice(kInvalidMessage);
        return std::nullopt;
    }
    Plan plan;
    plan.folder = QFileInfo(folder).absoluteFilePath();
    plan.sources = usedFiles(*album);
    plan.albumFiles = albumFiles(*album);
    plan.recordFile = UsedImagesRecord::recordFile();
    plan.album = UsedImagesRecord::albumKey(album->vqp);
    return plan;
}

UsedImagesExport::Outcome UsedImagesExport::copyInto(const Plan& plan,
                                                     const std::function<bool(qsizetype, qsizetype)>& progress)
{
    Outcome outcome;
    outcome.total = plan.distinctCount();
    const QString key = UsedImagesRecord::folderKey(plan.folder);

    const auto leave = [&outcome](const QString& line) {
        if (!outcome.leftOut.contains(line))
            outcome.leftOut << line;
    };
    bool stopped = false;
    const auto keepGoing = [&] {
        stopped = stopped || (progress && !progress(outcome.done, outcome.total));
        return !stopped;
    };
    UsedImagesEarlier earlier(plan.folder, plan.album, UsedImagesRecord::madeIn(plan.recordFile, key), keepGoing);

    // The files copied, by name without regard to case: an image used twice
    // is copied once; another file of the same name is left out and named.
    QHash<QString, QString> copied;
    UsedImagesEarlier::Walk walk;
    for (const QString& path : plan.sources) {
        if (!keepGoing()) {
            outcome.cancelled = true;
            break;
        }
        const QFileInfo source(path);
        const QString fileName = source.fileName();
        // The design's copy stays while the design uses its photo, also when
        // the photo itself is gone: the copy may be all that is left of it.
        walk.wanted.insert(fileName.toLower());
        // A photo whose folder is gone (a card not mounted, a folder moved
        // after a relink) is left out and named; the walk goes on with the
        // rest.
        if (!QFileInfo(source.absolutePath()).isDir()) {
            leave(fileName + QStringLiteral(": its folder ") + QDir::toNativeSeparators(source.absolutePath())
                  + QStringLiteral(" could not be found"));
            continue;
        }
        if (!source.isFile()) {
            leave(fileName + QStringLiteral(": the file is missing"));
            continue;
        }
        const QString name = fileName.toLower();
        const auto before = copied.constFind(name);
        if (before != copied.constEnd()) {
            if (before->compare(source.absoluteFilePath(), Qt::CaseInsensitive) != 0)
                leave(QDir::toNativeSeparators(source.absoluteFilePath())
                      + QStringLiteral(": another file of that name was already copied"));
            continue;
        }
        const QString target = plan.folder + QLatin1Char('/') + fileName;
        const QFileInfo there(target);
        if (there.isSymLink()) {
            leave(fileName + QStringLiteral(": a link of that name is in the folder, so nothing was written through it"));
            continue;
        }
        const std::optional<UsedImagesRecord::Node> existing = UsedImagesRecord::identify(plan.folder, fileName);
        if (there.exists() && !existing) {
            leave(fileName + QStringLiteral(": something of that name that is not a file is in the folder"));
            continue;
        }
        if (existing) {
            // The album's photo is this very file (an album relinked to its
            // export): it is in place, and from now on the album's own.
            if (existing == UsedImagesRecord::identifyFollowing(source.absoluteFilePath())) {
                copied.insert(name, source.absoluteFilePath());
                walk.adopted.insert(name);
                ++outcome.done;
                continue;
            }
            QString why;
            if (!earlier.mayReplace(fileName, &why)) {
                if (stopped) {
                    outcome.cancelled = true;
                    break;
                }
                // Kept, and counted when it is the photo already.
                if (sameBytes(source.absoluteFilePath(), target)) {
                    copied.insert(name, source.absoluteFilePath());
                    ++outcome.done;
                } else {
                    leave(why);
                }
                continue;
            }
        }
        // The copy takes the name only once whole: a copy that fails leaves
        // the earlier one as it was. What it wrote is what it is known by.
        Sha256 written;
        if (const QString reason = WholeFile::copy(source.absoluteFilePath(), target, keepGoing, &written);
            !reason.isEmpty()) {
            if (stopped) {
                outcome.cancelled = true;
                break;
            }
            leave(fileName + QStringLiteral(": the copy failed (") + reason + QLatin1Char(')'));
            continue;
        }
        if (const std::optional<UsedImagesRecord::Node> made = UsedImagesRecord::identify(plan.folder, fileName))
            walk.madeNow.insert(name, UsedImagesRecord::Made{fileName, plan.album, made->size,
                                                             written.hex()});
        copied.insert(name, source.absoluteFilePath());
        ++outcome.done;
    }

    // Earlier copies: one the design still uses was replaced above or stays
    // (its copy failed); one it no longer uses goes once the walk is whole,
    // unless it is no longer the copy made, or a file the album names.
    for (const QString& path : plan.albumFiles)
        if (const std::optional<UsedImagesRecord::Node> node = UsedImagesRecord::identifyFollowing(path))
            walk.albumNodes.insert(UsedImagesEarlier::nodeKey(*node));
    walk.whole = !outcome.cancelled;
    const QList<UsedImagesRecord::Made> record = earlier.settle(walk, outcome.leftOut);
    outcome.otherAlbums = earlier.otherAlbums();
    outcome.keptUnproven = earlier.keptUnproven();
    UsedImagesRecord::setMadeIn(plan.recordFile, key, record);
    return outcome;
}

QString UsedImagesExport::reportText(const Plan& plan, const Outcome& outcome)
{
    const QString shown = QDir::toNativeSeparators(plan.folder);
    // "All Done" only when the folder holds every image the design uses.
    QString message;
    if (outcome.cancelled)
        message = QStringLiteral("Export Used Images was cancelled: %1 of the %2 images are in ")
                      .arg(outcome.done)
                      .arg(outcome.total)
                  + shown + QLatin1Char('.');
    else if (outcome.done >= outcome.total)
        message = QStringLiteral("All Done. Exported to ") + shown;
    else if (outcome.done == 0)
        message = QStringLiteral("No image was exported to ") + shown + QLatin1Char('.');
    else
        message = QStringLiteral("%1 of the %2 images %3 exported to ")
                      .arg(outcome.done)
                      .arg(outcome.total)
                      .arg(outcome.done == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                  + shown + QLatin1Char('.');
    // Only what the record's names and sizes tell: the files were not read.
    for (const auto& [album, count] : outcome.otherAlbums)
        message += QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported "
                                  "there for another album of this name, %2; %3 kept.")
                       .arg(count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count),
                            QDir::toNativeSeparators(album),
                            count == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    if (!outcome.keptUnproven.isEmpty())
        message += QStringLiteral("\n\nThe folder also holds %1 under names an earlier version of Folvane exported "
                                  "there, which the design no longer uses: %2. That version recorded too little to "
                                  "tell its copies from a person's files, so %3 kept.")
                       .arg(outcome.keptUnproven.size() == 1 ? QStringLiteral("1 file")
                                                             : QStringLiteral("%1 files").arg(outcome.keptUnproven.size()),
                            outcome.keptUnproven.join(QStringLiteral(", ")),
                            outcome.keptUnproven.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    if (!outcome.leftOut.isEmpty())
        message += QStringLiteral("\n\nThese images were left out:\n") + outcome.leftOut.join(QLatin1Char('\n'));
    return message;
}

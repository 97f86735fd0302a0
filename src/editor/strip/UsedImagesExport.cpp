#include "editor/strip/UsedImagesExport.h"

#include "app/Answers.h"
#include "app/FileErrors.h"
#include "app/FileProbes.h"
#include "app/WholeFile.h"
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

using UsedImagesRecord::Made;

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

bool sameNode(const std::optional<Made>& a, const std::optional<Made>& b)
{
    return a && b && a->device == b->device && a->inode == b->inode;
}

QString nodeKey(const Made& made)
{
    return QString::number(made.device) + QLatin1Char(':') + QString::number(made.inode);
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
    // This album's earlier copies (those of a record that did not say whose
    // they are, too), and another album's of the same name: those stay.
    QList<Made> earlier;
    QList<Made> others;
    for (const Made& made : UsedImagesRecord::madeIn(plan.recordFile, key))
        (made.album.isEmpty() || made.album == plan.album ? earlier : others) << made;
    QHash<QString, Made> earlierByName;
    for (const Made& made : earlier)
        earlierByName.insert(made.name.toLower(), made);
    QHash<QString, Made> othersByName;
    for (const Made& made : others)
        othersByName.insert(made.name.toLower(), made);

    const auto leave = [&outcome](const QString& line) {
        if (!outcome.leftOut.contains(line))
            outcome.leftOut << line;
    };
    bool stopped = false;
    const auto keepGoing = [&] {
        stopped = stopped || (progress && !progress(outcome.done, outcome.total));
        return !stopped;
    };

    // The files copied, by name without regard to case: an image used twice
    // is copied once; another file of the same name is left out and named.
    QHash<QString, QString> copied;
    // What the folder holds for this run under each name, as it stands.
    QHash<QString, Made> madeNow;
    // Names whose earlier copy the album now uses as its own photo.
    QSet<QString> adopted;
    // Names of every file of the design met: an earlier copy under one of
    // them stays, also when its new copy failed.
    QSet<QString> wanted;
    for (const QString& path : plan.sources) {
        if (!keepGoing()) {
            outcome.cancelled = true;
            break;
        }
        const QFileInfo source(path);
        const QString fileName = source.fileName();
        // The design's copy stays while the design uses its photo, also when
        // the photo itself is gone: the copy may be all that is left of it.
        wanted.insert(fileName.toLower());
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
        const std::optional<Made> existing = UsedImagesRecord::identify(plan.folder, fileName);
        if (there.exists() && !existing) {
            leave(fileName + QStringLiteral(": something of that name that is not a file is in the folder"));
            continue;
        }
        if (existing) {
            // The album's photo is this very file (an album relinked to its
            // export): it is in place, and from now on the album's own.
            if (sameNode(existing, UsedImagesRecord::identifyFollowing(source.absoluteFilePath()))) {
                copied.insert(name, source.absoluteFilePath());
                adopted.insert(name);
                ++outcome.done;
                continue;
            }
            const auto mine = earlierByName.constFind(name);
            if (mine == earlierByName.constEnd() || !mine->sameFile(*existing)) {
                // A file the program did not put there, one changed since,
                // or another album's copy: kept, and counted when it is the
                // photo already.
                if (sameBytes(source.absoluteFilePath(), target)) {
                    copied.insert(name, source.absoluteFilePath());
                    ++outcome.done;
                    continue;
                }
                const auto theirs = othersByName.constFind(name);
                if (mine != earlierByName.constEnd())
                    leave(fileName + QStringLiteral(": the copy of it an earlier export put in the folder has been "
                                                    "changed since, and was kept"));
                else if (theirs != othersByName.constEnd() && theirs->sameFile(*existing))
                    leave(fileName + QStringLiteral(": a different file of that name, which Folvane exported for ")
                          + QDir::toNativeSeparators(theirs->album) + QStringLiteral(", is in the folder and was kept"));
                else
                    leave(fileName + QStringLiteral(": a different file of that name, not put there by Folvane, is "
                                                    "in the folder and was kept"));
                continue;
            }
        }
        // The copy takes the name only once whole: a copy that fails leaves
        // the earlier one as it was.
        if (const QString reason = WholeFile::copy(source.absoluteFilePath(), target, keepGoing); !reason.isEmpty()) {
            if (stopped) {
                outcome.cancelled = true;
                break;
            }
            leave(fileName + QStringLiteral(": the copy failed (") + reason + QLatin1Char(')'));
            continue;
        }
        if (const std::optional<Made> made = UsedImagesRecord::identify(plan.folder, fileName))
            madeNow.insert(name, *made);
        copied.insert(name, source.absoluteFilePath());
        ++outcome.done;
    }

    // Earlier copies: one the design still uses was replaced above or stays
    // (its copy failed); one it no longer uses goes once the walk is whole,
    // unless it is no longer the copy made, or a file the album names.
    QSet<QString> albumNodes;
    for (const QString& path : plan.albumFiles)
        if (const std::optional<Made> node = UsedImagesRecord::identifyFollowing(path))
            albumNodes.insert(nodeKey(*node));
    const bool whole = !outcome.cancelled;
    QList<Made> record;
    for (const Made& made : earlier) {
        const QString name = made.name.toLower();
        if (adopted.contains(name) || madeNow.contains(name))
            continue;
        const std::optional<Made> now = UsedImagesRecord::identify(plan.folder, made.name);
        if (!now || !now->sameFile(made) || albumNodes.contains(nodeKey(*now)))
            continue;
        if (wanted.contains(name) || !whole) {
            record << made;
            continue;
        }
        if (::unlink(QFile::encodeName(plan.folder + QLatin1Char('/') + made.name).constData()) != 0) {
            record << made;
            leave(made.name + QStringLiteral(": an earlier export's copy, no longer in the design, could not be "
                                             "removed (")
                  + FileErrors::reason(errno) + QLatin1Char(')'));
        }
    }
    for (auto it = madeNow.cbegin(); it != madeNow.cend(); ++it) {
        Made made = it.value();
        made.album = plan.album;
        record << made;
    }
    for (Made& made : record)
        made.album = plan.album;
    // Another album's copies stay in the record as long as they stay as
    // made, and the photographer is told the folder holds them.
    QHash<QString, qsizetype> kept;
    QStringList keptOrder;
    for (const Made& made : others) {
        const std::optional<Made> now = UsedImagesRecord::identify(plan.folder, made.name);
        if (!now || !now->sameFile(made))
            continue;
        record << made;
        if (!kept.contains(made.album))
            keptOrder << made.album;
        ++kept[made.album];
    }
    for (const QString& album : std::as_const(keptOrder))
        outcome.otherAlbums << qMakePair(album, kept.value(album));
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
    for (const auto& [album, count] : outcome.otherAlbums)
        message += QStringLiteral("\n\nThe folder also holds %1 that Folvane exported there for another album of "
                                  "this name, %2; %3 kept.")
                       .arg(count == 1 ? QStringLiteral("1 image") : QStringLiteral("%1 images").arg(count),
                            QDir::toNativeSeparators(album),
                            count == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    if (!outcome.leftOut.isEmpty())
        message += QStringLiteral("\n\nThese images were left out:\n") + outcome.leftOut.join(QLatin1Char('\n'));
    return message;
}

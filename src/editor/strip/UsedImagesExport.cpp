#include "editor/strip/UsedImagesExport.h"

#include "app/Answers.h"
#include "app/FileErrors.h"
#include "app/FileProbes.h"
#include "app/HeldFolder.h"
#include "app/PhotoFault.h"
#include "app/ShownLines.h"
#include "app/Sha256.h"
#include "app/WholeFile.h"
#include "editor/strip/UsedImagesEarlier.h"
#include "editor/strip/UsedImagesRecord.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "model/SavedFileLine.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <new>
#include <sys/stat.h>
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

// Whether the regular file `a` holds the same bytes as the one under `name`
// in the folder.
bool sameBytes(const QString& a, const HeldFolder& folder, const QString& name)
{
    QFile one, other;
    if (!Globals::openRegularFile(one, a))
        return false;
    const int fd = folder.openToRead(name);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !other.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    if (one.size() != other.size())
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
    // The copies are recorded for the album's file: an album read from the
    // autosave copy of one never saved has none yet (its Save asks where).
    if (album->recordsFile().isEmpty()) {
        Answers::notice(QStringLiteral("Please save this album first."));
        return std::nullopt;
    }
    // The copies are recorded under the album's identity. The export
    // changes nothing of the album and writes no file of it: an album whose
    // file holds no identity is known by the one made from that file itself
    // (FolvaneProject::giveIdentity), which its next save writes.
    album->giveIdentity();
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
    plan.album = album->identity;
    plan.albumFile = UsedImagesRecord::albumKey(album->recordsFile());
    return plan;
}

UsedImagesExport::Outcome UsedImagesExport::stoppedWithoutMemory(qsizetype done, qsizetype total)
{
    Outcome outcome;
    outcome.done = done;
    outcome.total = total;
    outcome.stopped = QStringLiteral("Export Used Images stopped: there was not enough memory to go on. Try closing "
                                     "any running programs.");
    return outcome;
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
    // The folder is opened once: every later step is taken within it, so a
    // folder swapped for a link meanwhile is never reached.
    const HeldFolder folder(plan.folder);
    if (!folder.isOpen()) {
        outcome.stopped = QStringLiteral("The folder could not be opened (") + FileErrors::reason(folder.openError())
                          + QStringLiteral(").");
        return outcome;
    }
    const QList<UsedImagesRecord::Made> read = UsedImagesRecord::madeIn(plan.recordFile, key, &outcome.untrustedRecord);
    // Which file on disk the album's file is, kept beside each copy as a hint
    // of which of two copies of the album made it.
    const QString albumFileOnDisk = SavedFileLine::watch(ProjectFileIdentity::hintOf(plan.albumFile));
    UsedImagesEarlier earlier(folder, plan.album, plan.albumFile, albumFileOnDisk, read, keepGoing,
                              outcome.untrustedRecord);

    // The files copied, by name without regard to case: an image used twice
    // is copied once; another file of the same name is left out and named.
    QHash<QString, QString> copied;
    UsedImagesEarlier::Walk walk;
    // Memory that runs out part way stops the copying there; the copies
    // made so far are still recorded as this album's (the walk is not
    // whole, so no earlier copy goes), else the next export would take
    // them for a person's files and never replace or remove them. A
    // record that finds no memory either ends the run as before.
    try {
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
                leave(fileName + QStringLiteral(": ") + PhotoFaults::cause(PhotoFaults::ofUnopenedFile(path)));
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
            struct stat there {};
            const bool taken = folder.look(fileName, there);
            if (taken && S_ISLNK(there.st_mode)) {
                leave(fileName + QStringLiteral(": a link of that name is in the folder, so nothing was written through it"));
                continue;
            }
            const std::optional<UsedImagesRecord::Node> existing = taken ? HeldFolder::Node::of(there) : std::nullopt;
            if (taken && !existing) {
                leave(fileName + QStringLiteral(": something of that name that is not a file is in the folder"));
                continue;
            }
            // What the new copy may take the place of: only the earlier copy
            // proven this album's.
            std::optional<UsedImagesRecord::Node> replacing;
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
                UsedImagesRecord::Node proven;
                if (!earlier.mayReplace(fileName, &why, &proven)) {
                    if (stopped) {
                        outcome.cancelled = true;
                        break;
                    }
                    // Kept, and counted when it is the photo already.
                    if (sameBytes(source.absoluteFilePath(), folder, fileName)) {
                        copied.insert(name, source.absoluteFilePath());
                        ++outcome.done;
                    } else {
                        leave(why);
                    }
                    continue;
                }
                replacing = proven;
            }
            // The copy takes the name only once whole: a copy that fails leaves
            // the earlier one as it was. What it wrote is what it is known by.
            Sha256 written;
            std::optional<HeldFolder::Stamp> made;
            if (const QString reason
                = WholeFile::copy(source.absoluteFilePath(), folder, fileName, replacing, keepGoing, &written, &made);
                !reason.isEmpty()) {
                if (stopped) {
                    outcome.cancelled = true;
                    break;
                }
                // A disk that takes no more takes no later copy either: the
                // run stops here and says so once.
                if (FileErrors::isNoRoom(reason)) {
                    outcome.stopped = fileName + QStringLiteral(" could not be copied (") + reason
                                      + QStringLiteral("), so the export stopped there.");
                    outcome.noRoom = true;
                    break;
                }
                leave(fileName + QStringLiteral(": the copy failed (") + reason + QLatin1Char(')'));
                continue;
            }
            // Recorded as the very file made: nothing else under its name is
            // ever taken for it.
            if (made)
                walk.madeNow.insert(name, UsedImagesRecord::Made{fileName, plan.album, plan.albumFile, made->node.size,
                                                                 written.hex(), made, albumFileOnDisk});
            copied.insert(name, source.absoluteFilePath());
            ++outcome.done;
        }
    } catch (const std::bad_alloc&) {
        outcome.stopped = stoppedWithoutMemory(outcome.done, outcome.total).stopped;
    }

    // Earlier copies: one the design still uses was replaced above or stays
    // (its copy failed); one it no longer uses goes once the walk is whole,
    // unless it is no longer the copy made, or a file the album names.
    for (const QString& path : plan.albumFiles)
        if (const std::optional<UsedImagesRecord::Node> node = UsedImagesRecord::identifyFollowing(path))
            walk.albumNodes.insert(UsedImagesEarlier::nodeKey(*node));
    walk.whole = !outcome.cancelled && outcome.stopped.isEmpty();
    const QList<UsedImagesRecord::Made> record = earlier.settle(walk, outcome.leftOut);
    outcome.otherAlbums = earlier.otherAlbums();
    for (const auto& [album, count] : std::as_const(outcome.otherAlbums)) {
        if (album != plan.albumFile && !QFileInfo::exists(album) && !QFileInfo(album).isSymLink())
            outcome.otherAlbumsAbsent << album;
        if (earlier.copiesOfThisAlbum().contains(album))
            outcome.copiesOfThisAlbum.insert(album, ProjectFileIdentity::outOfReach(album) ? Outcome::Unreadable
                                                    : ProjectFileIdentity::knownBy(album, plan.album)
                                                        ? Outcome::HoldsIt
                                                        : Outcome::HoldsAnother);
    }
    outcome.keptUnproven = earlier.keptUnproven();
    outcome.keptNotMade = earlier.keptNotMade();
    if (QString problem; !UsedImagesRecord::updateMadeIn(plan.recordFile, key, read, record, &problem))
        outcome.recordProblem = problem.isEmpty() ? QStringLiteral("the reason is not known") : problem;
    return outcome;
}

QString UsedImagesExport::reportText(const Plan& plan, const Outcome& outcome)
{
    const QString shown = QDir::toNativeSeparators(plan.folder);
    // "All Done" only when the folder holds every image the design uses and
    // the record knows the copies made.
    const auto exported = [&] {
        if (outcome.done == 0)
            return QStringLiteral("No image was exported to ") + shown + QLatin1Char('.');
        return QStringLiteral("%1 of the %2 images %3 exported to ")
                   .arg(outcome.done)
                   .arg(outcome.total)
                   .arg(outcome.done == 1 ? QStringLiteral("was") : QStringLiteral("were"))
               + shown + QLatin1Char('.');
    };
    QString message;
    if (!outcome.stopped.isEmpty())
        message = outcome.stopped + QLatin1Char(' ') + exported()
                  + (outcome.noRoom ? QStringLiteral(" Please make room on the disk and export again.") : QString());
    else if (outcome.cancelled)
        // What the folder holds under the names of the images not reached
        // (an earlier export's copies, up to date or not) is not known.
        message = QStringLiteral("Export Used Images was cancelled: %1 of the %2 images %3 brought up to date in ")
                      .arg(outcome.done)
                      .arg(outcome.total)
                      .arg(outcome.done == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                  + shown
                  + (outcome.done < outcome.total
                         ? QStringLiteral(". The others were not reached: what the folder holds under their names is "
                                          "as it was before.")
                         : QStringLiteral("."));
    else if (outcome.done >= outcome.total && outcome.recordProblem.isEmpty())
        message = QStringLiteral("All Done. Exported to ") + shown;
    else if (outcome.done >= outcome.total)
        message = QStringLiteral("The images were exported to ") + shown + QLatin1Char('.');
    else
        message = exported();
    // Only what the record's names and sizes tell: the files were not read.
    // Whose they are is said only where it is known; a copy exported from
    // this album's own file, or from a file not there now, is of an album
    // Folvane cannot tell is this one, no more.
    for (const auto& [album, count] : outcome.otherAlbums) {
        const auto copy = outcome.copiesOfThisAlbum.constFind(album);
        const QString text =
            album == plan.albumFile
                ? QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported there "
                                 "from this album's file, %2, when it held an album Folvane cannot tell is this one "
                                 "(another file may have been put in its place since); %3 kept.")
            : copy != outcome.copiesOfThisAlbum.constEnd()
                ? (outcome.otherAlbumsAbsent.contains(album) || *copy == Outcome::Unreadable
                       ? QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported "
                                        "there from %2, a file of this album that ")
                             + (outcome.otherAlbumsAbsent.contains(album) ? QStringLiteral("is not there now")
                                                                          : QStringLiteral("cannot be read now"))
                             + QStringLiteral(": Folvane cannot tell this file is that one, so %3 kept.")
                   : *copy == Outcome::HoldsIt
                       ? QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported "
                                        "there from %2, another copy of this album, which holds it still: they are "
                                        "that file's, so %3 kept.")
                       : QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported "
                                        "there from %2 when it held this album, which it no longer does: Folvane "
                                        "cannot tell this file is the one it was, so %3 kept."))
            : outcome.otherAlbumsAbsent.contains(album)
                ? QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported there "
                                 "from %2, which is not there now, for an album Folvane cannot tell is this one; %3 "
                                 "kept.")
                : QStringLiteral("\n\nThe folder also holds %1 under the names of images that Folvane exported there "
                                 "for another album of this name, %2; %3 kept.");
        message += text.arg(count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count),
                            QDir::toNativeSeparators(album),
                            count == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    }
    if (!outcome.keptUnproven.isEmpty())
        message += QStringLiteral("\n\nThe folder also holds %1 under names an earlier version of Folvane exported "
                                  "there, which the design no longer uses: %2. That version recorded too little to "
                                  "tell its copies from a person's files, so %3 kept.")
                       .arg(outcome.keptUnproven.size() == 1 ? QStringLiteral("1 file")
                                                             : QStringLiteral("%1 files").arg(outcome.keptUnproven.size()),
                            ShownLines::inSentence(outcome.keptUnproven),
                            outcome.keptUnproven.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    if (!outcome.keptNotMade.isEmpty()) {
        const bool one = outcome.keptNotMade.size() == 1;
        message += QStringLiteral("\n\nThe folder also holds %1 under names of copies an earlier export made there, "
                                  "which the design no longer uses: %2. ")
                       .arg(one ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(outcome.keptNotMade.size()),
                            ShownLines::inSentence(outcome.keptNotMade))
                   + (one ? QStringLiteral("It holds the bytes of that copy, but Folvane cannot tell it is the file it "
                                           "wrote there, untouched since, so it was kept.")
                          : QStringLiteral("They hold the bytes of those copies, but Folvane cannot tell they are the "
                                           "files it wrote there, untouched since, so they were kept."));
    }
    if (!outcome.untrustedRecord.isEmpty())
        message += QStringLiteral("\n\n") + outcome.untrustedRecord
                   + QStringLiteral(", so no file in the folder was replaced or removed on its word.");
    if (!outcome.recordProblem.isEmpty())
        message += QStringLiteral("\n\nFolvane could not write down which copies it made there (")
                   + outcome.recordProblem
                   + QStringLiteral("). A later export cannot tell them from files of your own, so it will keep "
                                    "them as they are rather than bring them up to date.");
    if (!outcome.leftOut.isEmpty())
        message += QStringLiteral("\n\nThese images were left out:\n")
                   + ShownLines::list(outcome.leftOut);
    return message;
}

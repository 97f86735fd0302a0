#include "editor/strip/UsedImagesEarlier.h"

#include "app/FileErrors.h"
#include "model/ProjectFileIdentity.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <mutex>

using UsedImagesRecord::Check;
using UsedImagesRecord::Made;

namespace {
std::mutex hookLock;
UsedImagesEarlier::CheckedHook& afterProven()
{
    static UsedImagesEarlier::CheckedHook hook;
    return hook;
}
} // namespace

void UsedImagesEarlier::setAfterProven(CheckedHook hook)
{
    std::lock_guard lock(hookLock);
    afterProven() = std::move(hook);
}

void UsedImagesEarlier::proven(const QString& name)
{
    CheckedHook hook;
    {
        std::lock_guard lock(hookLock);
        hook = afterProven();
    }
    if (hook)
        hook(name);
}

UsedImagesEarlier::UsedImagesEarlier(const HeldFolder& folder, QString album, QString albumFile,
                                     QString albumFileOnDisk, const QList<Made>& recorded,
                                     std::function<bool()> keepGoing, QString untrusted)
    : m_folder(folder), m_album(std::move(album)), m_albumFile(std::move(albumFile)),
      m_albumFileOnDisk(std::move(albumFileOnDisk)),
      m_keepGoing(std::move(keepGoing)), m_trusted(untrusted.isEmpty()), m_order(recorded)
{
    for (Made& made : m_order) {
        // An earlier version's entry of this album's project file is the
        // album's, from now on under its identity.
        if (!made.album.isEmpty() && made.album != m_album && made.album == m_albumFile) {
            made.album = m_album;
            made.albumFile = m_albumFile;
        }
        // One recorded from the file the album has moved from, or from a
        // file its Save has replaced since, is recorded from its file as it
        // is now.
        if (m_trusted && !made.albumFile.isEmpty()
            && (made.albumFile != m_albumFile || made.albumFileOnDisk != m_albumFileOnDisk) && isThisAlbum(made)) {
            made.albumFile = m_albumFile;
            if (!m_albumFileOnDisk.isEmpty())
                made.albumFileOnDisk = m_albumFileOnDisk;
        }
    }
    for (const Made& made : std::as_const(m_order)) {
        const QString name = made.name.toLower();
        switch (whose(made)) {
        case Whose::Mine:
            m_mine.insert(name, made);
            break;
        case Whose::Theirs:
            m_others.insert(name, made);
            break;
        case Whose::Unproven:
            m_unproven.insert(name, made);
            break;
        case Whose::Untrusted:
            m_untrusted.insert(name, made);
            break;
        }
    }
}

UsedImagesEarlier::Whose UsedImagesEarlier::whose(const Made& made)
{
    if (!m_trusted)
        return Whose::Untrusted;
    if (!made.album.isEmpty() && !isThisAlbum(made))
        return Whose::Theirs;
    return made.provable() && isThisAlbum(made) ? Whose::Mine : Whose::Unproven;
}

bool UsedImagesEarlier::isThisAlbum(const Made& made)
{
    if (m_album.isEmpty() || made.album != m_album)
        return false;
    // Two files may hold one identity (a file-manager copy and its
    // original): each keeps the copies exported from it. A copy is removed
    // or replaced only on proof that it was exported from this file: from
    // its path, by it or a file this version's Save wrote in its place, or
    // by it moved here; or on the photographer's word (UsedImagesOwners).
    const QString key = made.albumFile + QLatin1Char('\n') + made.albumFileOnDisk;
    auto known = m_recordedFrom.constFind(key);
    if (known == m_recordedFrom.constEnd()) {
        const ProjectFileIdentity::Whose whose =
            ProjectFileIdentity::whose(m_albumFile, m_album, {made.album, made.albumFile, made.albumFileOnDisk});
        known = m_recordedFrom.insert(key, whose == ProjectFileIdentity::Whose::ThisFile
                                               || whose == ProjectFileIdentity::Whose::MovedHere);
    }
    return *known;
}

QString UsedImagesEarlier::nodeKey(const UsedImagesRecord::Node& node)
{
    return QString::number(node.device) + QLatin1Char(':') + QString::number(node.inode);
}

const Check& UsedImagesEarlier::checked(const Made& made, bool deep)
{
    auto it = m_checks.find(made.name);
    if (it == m_checks.end() || (deep && !it->first))
        it = m_checks.insert(made.name, qMakePair(deep, UsedImagesRecord::check(m_folder, made, deep, m_keepGoing)));
    return it->second;
}

bool UsedImagesEarlier::mayReplace(const QString& fileName, QString* why, UsedImagesRecord::Node* provenNode)
{
    const QString name = fileName.toLower();
    // The entry is looked for without regard to case (a card's names have
    // none), but what is checked is the file under the name it stands by:
    // on a disk that tells case apart, another file.
    const auto probe = [&](const Made& made) {
        Made standing = made;
        standing.name = fileName;
        return standing;
    };
    const auto kept = [&](const QString& text) {
        *why = fileName + text;
        return false;
    };
    const auto cancelled = [&](const Check& check) {
        why->clear();
        return check.cancelled;
    };
    const QString different = QStringLiteral(": a different file of that name is in the folder and was kept");
    // No longer the file as made: another file, one touched since, or the
    // same file renumbered by a card mounted again, which nothing tells.
    const QString notMade = QStringLiteral(": a file of that name with the bytes of an earlier export's copy is in "
                                           "the folder, but Folvane cannot tell it is the file it wrote there, "
                                           "untouched since, so it was kept");
    const QString earlierVersion = QStringLiteral(
        ": a different file of that name is in the folder and was kept: an earlier version of Folvane exported a "
        "file of that name there%1, but recorded too little of it to tell whether this is still that copy");

    if (const auto own = m_mine.constFind(name); own != m_mine.constEnd()) {
        const Check& check = checked(probe(*own), true);
        if (check.standing == Check::Same) {
            if (provenNode && check.node)
                *provenNode = *check.node;
            proven(fileName);
            return true;
        }
        if (cancelled(check))
            return false;
        if (check.standing == Check::NotMade)
            return kept(notMade);
        if (check.standing == Check::Unknown)
            return kept(QStringLiteral(": the copy of it an earlier export put in the folder could not be read (")
                        + check.problem + QStringLiteral("), so it was kept"));
        return kept(QStringLiteral(": the copy of it an earlier export put in the folder has been changed since, and "
                                   "was kept"));
    }
    if (const auto theirs = m_others.constFind(name); theirs != m_others.constEnd()) {
        const Check& check = checked(probe(*theirs), theirs->provable());
        if (cancelled(check))
            return false;
        const QString album = QDir::toNativeSeparators(theirs->albumShown());
        if (check.standing == Check::Same)
            return kept(QStringLiteral(": a different file of that name, which Folvane exported for ") + album
                        + QStringLiteral(", is in the folder and was kept"));
        if (!theirs->provable() && check.standing == Check::Unknown && check.problem.isEmpty())
            return kept(earlierVersion.arg(QStringLiteral(" for ") + album));
        return kept(different);
    }
    if (m_untrusted.contains(name))
        return kept(different);
    if (const auto old = m_unproven.constFind(name); old != m_unproven.constEnd()) {
        const Check& check = checked(probe(*old), false);
        if (check.standing == Check::Unknown && check.problem.isEmpty())
            return kept(earlierVersion.arg(QString()));
        return kept(different);
    }
    // Nothing tells who put it there: a person, or an export whose record
    // could not be written.
    return kept(QStringLiteral(": a different file of that name, which Folvane has no record of putting there, is in "
                               "the folder and was kept"));
}

QList<Made> UsedImagesEarlier::settle(const Walk& walk, QStringList& leftOut)
{
    QList<Made> record;
    QHash<QString, qsizetype> kept;
    QStringList keptOrder;
    for (const Made& made : std::as_const(m_order)) {
        const QString name = made.name.toLower();
        // A new copy's entry stands for the name now; a copy the album
        // names as its own photo is the album's, no longer a copy.
        if (walk.madeNow.contains(name) || walk.adopted.contains(name))
            continue;
        const Whose owner = whose(made);
        const bool theirs = owner == Whose::Theirs;
        const bool wanted = walk.wanted.contains(name);
        // Only a copy about to go is read whole: for the rest, that it is
        // still there at its size keeps its entry.
        const bool removing = owner == Whose::Mine && !wanted && walk.whole;
        const Check& check = checked(made, removing);
        if (check.standing == Check::Gone || check.standing == Check::Changed)
            continue;
        if (!theirs && check.node && walk.albumNodes.contains(nodeKey(*check.node)))
            continue;
        if (!removing || check.standing != Check::Same) {
            record << made;
            if (theirs) {
                if (!kept.contains(made.albumShown()))
                    keptOrder << made.albumShown();
                ++kept[made.albumShown()];
                if (!m_album.isEmpty() && made.album == m_album)
                    m_copiesOfThis.insert(made.albumShown());
            } else if (owner == Whose::Unproven && !wanted && walk.whole) {
                m_keptUnproven << made.name;
            } else if (removing && check.standing == Check::NotMade) {
                m_keptNotMade << made.name;
            }
            continue;
        }
        // Only the very file read is removed: by name within the folder
        // as opened, and only while that name is still that file as made.
        proven(made.name);
        if (const int error = m_folder.removeIfStill(made.name, *made.file); error != 0) {
            record << made;
            leftOut << made.name + QStringLiteral(": an earlier export's copy, no longer in the design, could not be "
                                                  "removed (")
                           + (error == ESTALE ? QStringLiteral("another file stands under its name since it was checked")
                                              : FileErrors::reason(error))
                           + QLatin1Char(')');
        }
    }
    for (auto it = walk.madeNow.cbegin(); it != walk.madeNow.cend(); ++it)
        record << it.value();
    m_otherAlbums.clear();
    m_copiesOfThis.intersect(QSet<QString>(keptOrder.begin(), keptOrder.end()));
    for (const QString& album : std::as_const(keptOrder))
        m_otherAlbums << qMakePair(album, kept.value(album));
    return record;
}

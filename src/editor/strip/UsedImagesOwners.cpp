#include "editor/strip/UsedImagesOwners.h"

#include "app/TextHelpers.h"
#include "editor/strip/UsedImagesRecord.h"
#include "model/FolvaneProject.h"
#include "model/RecordOwnerAnswers.h"
#include "model/SavedFileLine.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace UsedImagesOwners {

using ProjectFileIdentity::Whose;

namespace {

// Asked about, or (a record of another album from this path that the
// photographer said is this file's) taken again unasked.
bool looked(Whose whose, const ProjectFileIdentity::Recorded& record, const UsedImagesExport::Plan& plan)
{
    return whose == Whose::OtherAlbumHere || whose == Whose::PutInPlace || whose == Whose::BothThere
           || (whose == Whose::ThisFile && record.album != plan.album);
}

QString filesText(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
}

} // namespace

QList<Unproven> lookUp(const UsedImagesExport::Plan& plan)
{
    QList<Unproven> found;
    if (plan.album.isEmpty() || plan.albumFile.isEmpty())
        return found;
    QString untrusted;
    const QList<UsedImagesRecord::Made> made =
        UsedImagesRecord::madeIn(plan.recordFile, UsedImagesRecord::folderKey(plan.folder), &untrusted);
    // A record no entry of which may prove a copy the program's replaces and
    // removes nothing on its word, whatever is answered.
    if (!untrusted.isEmpty())
        return found;
    QList<std::pair<ProjectFileIdentity::Recorded, Whose>> judged;
    for (const UsedImagesRecord::Made& copy : made) {
        // An earlier version's entry names no file: nothing to ask of it.
        if (copy.album.isEmpty() || copy.albumFile.isEmpty() || !copy.provable())
            continue;
        const ProjectFileIdentity::Recorded record{copy.album, copy.albumFile, copy.albumFileOnDisk};
        auto known = std::find_if(judged.begin(), judged.end(), [&](const auto& j) {
            return j.first.album == record.album && j.first.from == record.from && j.first.hint == record.hint;
        });
        if (known == judged.end()) {
            Whose whose = ProjectFileIdentity::whose(plan.albumFile, plan.album, record);
            // Kept as they are at an earlier export of this file: not asked
            // again, and left as they are.
            if (whose != Whose::ThisFile && looked(whose, record, plan)
                && RecordOwnerAnswers::keptOf(record, ProjectFileIdentity::fileKey(plan.albumFile)))
                whose = Whose::OtherAlbum;
            judged.append({record, whose});
            known = judged.end() - 1;
        }
        if (!looked(known->second, record, plan))
            continue;
        const QFileInfo there(QDir(plan.folder).filePath(copy.name));
        if (!there.exists() && !there.isSymLink())
            continue;
        auto unproven = std::find_if(found.begin(), found.end(), [&](const Unproven& u) {
            return u.record.album == record.album && u.record.from == record.from && u.record.hint == record.hint;
        });
        if (unproven == found.end()) {
            found.append(Unproven{record, known->second, 0, QDateTime()});
            unproven = found.end() - 1;
        }
        ++unproven->copies;
        const QDateTime when = QDateTime::fromSecsSinceEpoch(copy.file->changedSeconds, Qt::UTC);
        if (!unproven->lastMade.isValid() || when > unproven->lastMade)
            unproven->lastMade = when;
    }
    return found;
}

Question question(const UsedImagesExport::Plan& plan, const Unproven& found)
{
    const QString folder = QDir::toNativeSeparators(plan.folder);
    const QString from = QDir::toNativeSeparators(found.record.from);
    const QString when = Globals::whenText(found.lastMade);
    const bool one = found.copies == 1;
    QString text = QStringLiteral("The folder ") + folder + QStringLiteral(" holds ") + filesText(found.copies)
                   + QStringLiteral(" that Folvane exported there") + (when.isEmpty() ? QString() : QLatin1Char(' ') + when);
    Question q;
    q.kind = Question::Kind::Buttons;
    const QString cancel = QStringLiteral("Cancel exports nothing.");
    switch (found.whose) {
    case Whose::BothThere:
        q.text = text + QStringLiteral(" from ") + from + QStringLiteral(". This file, ")
                 + QDir::toNativeSeparators(plan.albumFile) + QStringLiteral(", is the one ")
                 + (one ? QStringLiteral("it was") : QStringLiteral("they were"))
                 + QStringLiteral(" exported from, moved here, and ") + from
                 + QStringLiteral(" holds this album too now, so Folvane cannot tell which file's ")
                 + (one ? QStringLiteral("it is") : QStringLiteral("they are")) + QStringLiteral(".");
        q.buttons = {one ? QStringLiteral("It Is This File's") : QStringLiteral("They Are This File's"),
                     one ? QStringLiteral("It Is The Other File's") : QStringLiteral("They Are The Other File's"),
                     QStringLiteral("Cancel")};
        q.explanation = q.buttons[0] + QStringLiteral(" brings ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
                        + QStringLiteral(" up to date with this album's design; ") + q.buttons[1]
                        + QStringLiteral(" leaves ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
                        + QStringLiteral(" untouched, and the images of this design that share ")
                        + (one ? QStringLiteral("its name are") : QStringLiteral("their names are"))
                        + QStringLiteral(" left out; ") + cancel;
        return q;
    case Whose::PutInPlace:
        q.text = text + QStringLiteral(" from this album's file, ") + from
                 + QStringLiteral(", but the file there now is not the one ")
                 + (one ? QStringLiteral("it was") : QStringLiteral("they were"))
                 + QStringLiteral(" exported from, nor one Folvane saved in its place here (a backup put back, "
                                  "another copy of this album moved or copied there, or a save of Folvane under "
                                  "another configuration folder), so Folvane cannot tell ")
                 + (one ? QStringLiteral("it is") : QStringLiteral("they are")) + QStringLiteral(" this file's.");
        break;
    default:
        q.text = text + QStringLiteral(" from this album's file, ") + from
                 + QStringLiteral(", for an album Folvane cannot tell is this one: the file has changed since without "
                                  "this version of Folvane saving it (an earlier version or another program saved it, "
                                  "or another file was put in its place).");
        break;
    }
    q.buttons = {one ? QStringLiteral("It Is This Album's") : QStringLiteral("They Are This Album's"),
                 one ? QStringLiteral("Keep It As It Is") : QStringLiteral("Keep Them As They Are"),
                 QStringLiteral("Cancel")};
    q.explanation = q.buttons[0] + QStringLiteral(" brings ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
                    + QStringLiteral(" up to date with this album's design, and removes what the design no longer "
                                     "uses; ")
                    + q.buttons[1] + QStringLiteral(" leaves ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
                    + QStringLiteral(" untouched, and the images of this design that share ")
                    + (one ? QStringLiteral("its name are") : QStringLiteral("their names are"))
                    + QStringLiteral(" left out; ") + cancel;
    return q;
}

void takeAgain(FolvaneProject& album, const Unproven& found)
{
    album.becomesAlbum(found.record.album);
}

void answer(FolvaneProject& album, const Unproven& found, bool isIt)
{
    const QString file = album.recordsFile();
    // Whose file the copies are is said of two files both there; of one file
    // whose album is not proven, Keep Them As They Are says only that the
    // copies stay: the other work of the record (a gallery upload) is asked
    // about still.
    if (!isIt && found.whose != Whose::BothThere) {
        RecordOwnerAnswers::keptAsTheyAre(found.record, ProjectFileIdentity::fileKey(file));
        return;
    }
    RecordOwnerAnswers::said(found.record, ProjectFileIdentity::fileKey(file), isIt);
    if (!isIt)
        return;
    // The file is of the record's line from now, and the album the one the
    // record was made for.
    SavedFileLine::join(found.record.hint, ProjectFileIdentity::hintOf(file));
    if (found.whose == Whose::OtherAlbumHere)
        album.becomesAlbum(found.record.album);
}

} // namespace UsedImagesOwners

#include "gallery/GalleryRecordOwner.h"

#include "app/TextHelpers.h"
#include "gallery/GalleryUploadReport.h"
#include "model/RecordOwnerAnswers.h"
#include "model/SavedFileLine.h"

#include <QDir>

namespace GalleryRecordOwner {

namespace {

QString named(const QList<int>& spreads)
{
    QList<int> numbers;
    for (int k : spreads)
        numbers << k + 1;
    return (spreads.size() == 1 ? QStringLiteral("spread ") : QStringLiteral("spreads "))
           + GalleryUploadReport::spreadNumbers(numbers);
}

// "spreads 1 and 2 went up, and spread 3 may have: PhotoShelter never said
// whether it took it"
QString whatWent(const GalleryUnansweredSpreads::Unproven& found, const QString& service)
{
    const QString untold = QStringLiteral(": ") + service + QStringLiteral(" never said whether it took ")
                           + (found.spreads.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    if (found.spreads.isEmpty())
        return named(found.went) + QStringLiteral(" went up");
    if (found.went.isEmpty())
        return named(found.spreads) + QStringLiteral(" may have gone up") + untold;
    return named(found.went) + QStringLiteral(" went up, and ") + named(found.spreads) + QStringLiteral(" may have")
           + untold;
}

} // namespace

Question question(const GalleryUnansweredSpreads::Unproven& found, const QString& projectFile, const QString& service)
{
    using ProjectFileIdentity::Whose;
    const QString from = QDir::toNativeSeparators(found.record.from);
    const QString when = Globals::whenText(found.made);
    const QString sent = QStringLiteral("An earlier upload to this gallery was sent from ");
    const QString at = (when.isEmpty() ? QString() : QLatin1Char(' ') + when) + QStringLiteral(": ")
                       + whatWent(found, service) + QStringLiteral(". ");
    Question q;
    q.kind = Question::Kind::Buttons;
    const QString then = QStringLiteral(", and Folvane then asks which spreads to send; ");
    if (found.whose == Whose::BothThere) {
        q.text = sent + from + at + QStringLiteral("This file, ") + QDir::toNativeSeparators(projectFile)
                 + QStringLiteral(", is the file it was sent from, moved here, and ") + from
                 + QStringLiteral(" holds this album too now (a copy put there since), so Folvane cannot tell which "
                                  "of the two files that upload is. Is it this file's?");
        q.buttons = {QStringLiteral("It Is This File's"), QStringLiteral("It Is The Other File's"),
                     QStringLiteral("Cancel")};
        q.explanation = q.buttons[0] + QStringLiteral(" takes that upload's record as this file's") + then + q.buttons[1]
                        + QStringLiteral(" leaves it the other file's and sends this file's spreads; Cancel sends "
                                         "nothing.");
        return q;
    }
    q.text = sent + QStringLiteral("this file, ") + from + at
             + QStringLiteral("The file has changed since without this version of Folvane saving it (an earlier "
                              "version or another program saved it, or another file was put in its place), so "
                              "Folvane cannot tell it is still the album that upload was of. Is it that album?");
    q.buttons = {QStringLiteral("It Is That Album"), QStringLiteral("It Is Another Album"), QStringLiteral("Cancel")};
    q.explanation = q.buttons[0] + QStringLiteral(" takes that upload's record as this album's") + then + q.buttons[1]
                    + QStringLiteral(" sends this album's spreads and leaves that record as it is; Cancel sends "
                                     "nothing.");
    return q;
}

bool answer(const GalleryUnansweredSpreads::Unproven& found, const QString& projectFile, bool isIt)
{
    RecordOwnerAnswers::said(found.record, ProjectFileIdentity::fileKey(projectFile), isIt);
    if (!isIt)
        return false;
    SavedFileLine::join(found.record.hint, ProjectFileIdentity::hintOf(projectFile));
    return found.whose == ProjectFileIdentity::Whose::OtherAlbumHere;
}

} // namespace GalleryRecordOwner

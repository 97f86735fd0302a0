#include "gallery/ui/GalleryMayHaveQuestion.h"

#include "gallery/GalleryUploadReport.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace {

QString numbers(const QList<int>& spreads)
{
    QList<int> out;
    for (int k : spreads)
        out << k + 1;
    return GalleryUploadReport::spreadNumbers(out);
}

// "Spread 2", "spreads 1 and 3".
QString named(const QList<int>& spreads, bool capital)
{
    const QString word = spreads.size() == 1 ? QStringLiteral("pread ") : QStringLiteral("preads ");
    return (capital ? QStringLiteral("S") : QStringLiteral("s")) + word + numbers(spreads);
}

QList<int> joined(QList<int> a, const QList<int>& b)
{
    for (int k : b)
        if (!a.contains(k))
            a << k;
    std::sort(a.begin(), a.end());
    return a;
}

// The spreads below `count` that are in neither list.
QList<int> neither(int count, const QList<int>& a, const QList<int>& b)
{
    QList<int> out;
    for (int k = 0; k < count; ++k)
        if (!a.contains(k) && !b.contains(k))
            out << k;
    return out;
}

// "spread 1 went up and spreads 3 and 4 did not."
QString wentAndNot(const QList<int>& went, const QList<int>& notSent)
{
    if (!went.isEmpty() && !notSent.isEmpty())
        return named(went, false) + QStringLiteral(" went up and ") + named(notSent, false) + QStringLiteral(" did not.");
    if (!went.isEmpty())
        return named(went, false) + QStringLiteral(" went up.");
    return named(notSent, false) + QStringLiteral(" did not go up.");
}

// Why the numbers no longer say which spreads are there.
QString whyNotByNumber(const GalleryPicturesNow::Compared& compared)
{
    using Verdict = GalleryPicturesNow::Compared::Verdict;
    if (compared.verdict == Verdict::NotKnown)
        return QStringLiteral(" An earlier version of Folvane kept that record, knowing the spreads by their numbers "
                              "alone, so Folvane cannot tell whether the album's spreads are still the ones sent "
                              "then.");
    if (!compared.sizeThen.isEmpty())
        return QStringLiteral(" Those spreads went as ") + compared.sizeThen + QStringLiteral(" pictures, and ")
               + compared.sizeNow
               + QStringLiteral(" is chosen now, so Folvane cannot tell which of the album's spreads are there.");
    QStringList changes;
    if (!compared.differing.isEmpty())
        changes << named(compared.differing, false)
                       + (compared.differing.size() == 1 ? QStringLiteral(" no longer makes the picture sent then")
                                                         : QStringLiteral(" no longer make the pictures sent then"));
    if (!compared.missing.isEmpty())
        changes << QStringLiteral("the album has no ") + named(compared.missing, false) + QStringLiteral(" now");
    // Spreads gone from the end leave the others' numbers true.
    return QStringLiteral(" Since then the album's spreads have changed (") + changes.join(QStringLiteral("; "))
           + (compared.differing.isEmpty() ? QStringLiteral(").")
                                           : QStringLiteral("), so Folvane cannot tell which of them are there now."));
}

// "an earlier upload of this album from …/Smith.Folvane, which is not there
// now (this file may be a copy of it)"
QString fromOther(const GalleryUnansweredSpreads::Elsewhere& other)
{
    using Why = GalleryUnansweredSpreads::Elsewhere::Why;
    const QString where = other.why == Why::HoldsItToo ? QStringLiteral("which holds this album too (this file is "
                                                                         "another copy of it)")
                          : other.why == Why::Gone ? QStringLiteral("which is not there now (this file may be a copy "
                                                                    "of it)")
                          : other.why == Why::OutOfReach
                              ? QStringLiteral("which cannot be read now (this file may be a copy of it)")
                              : QStringLiteral("which holds another album now (this file may be a copy of it)");
    return QStringLiteral("an earlier upload of this album from ") + QDir::toNativeSeparators(other.sentFrom)
           + QStringLiteral(", ") + where;
}

} // namespace

bool GalleryMayHaveQuestion::asks(const GalleryUnansweredSpreads::LookUp& found)
{
    // A record with spreads that went and none that may have is a run that
    // never ended (a kill while the next spread was made): those are there.
    return !found.spreads.isEmpty() || !found.went.isEmpty() || !found.elsewhere.isEmpty();
}

GalleryMayHaveQuestion GalleryMayHaveQuestion::of(const GalleryUnansweredSpreads::LookUp& found,
                                                  const GalleryPicturesNow::Compared& compared, int spreadCount,
                                                  const QString& service)
{
    using Elsewhere = GalleryUnansweredSpreads::Elsewhere;
    const QList<int>& own = found.spreads;
    const QList<int>& went = found.went;
    QList<int> mayHave = own;
    QList<int> wentAnywhere = went;
    for (const Elsewhere& other : found.elsewhere) {
        mayHave = joined(mayHave, other.spreads);
        wentAnywhere = joined(wentAnywhere, other.went);
    }
    // The numbers of this file's own record say which spreads are there
    // only while the album's spreads make the pictures it sent, and no
    // other file of the album has sent spreads there since.
    const bool picturesHold = compared.verdict == GalleryPicturesNow::Compared::Verdict::Same;
    const bool byNumber = picturesHold && found.sentSince.isEmpty();
    const bool ownKnown = !own.isEmpty() || !went.isEmpty();
    // What did not go up: of the album as it is, while the numbers hold; of
    // the album as that upload numbered it otherwise (where the record kept
    // its count). Another file's record says nothing of this file's.
    QList<int> notSent = byNumber ? neither(spreadCount, mayHave, went) : QList<int>();
    const QList<int> notThen = byNumber ? QList<int>() : neither(found.albumSpreads, own, went);
    if (!found.elsewhere.isEmpty())
        notSent.clear();

    QString text;
    if (mayHave.isEmpty()) {
        // Runs that never ended: what they took is there.
        const bool one = wentAnywhere.size() == 1;
        const QString them = one ? QStringLiteral("it") : QStringLiteral("them");
        text = named(wentAnywhere, true) + (one ? QStringLiteral(" is") : QStringLiteral(" are"))
               + QStringLiteral(" in this gallery already: ");
        if (found.elsewhere.isEmpty()) {
            text += QStringLiteral("an earlier upload sent ") + them + QStringLiteral(" and ") + service
                    + QStringLiteral(" took ") + them + QStringLiteral(", but that upload never ended.");
        } else {
            QStringList sources;
            if (!went.isEmpty())
                sources << QStringLiteral("an earlier upload of this file sent ") + named(went, false);
            for (const Elsewhere& other : found.elsewhere)
                if (!other.went.isEmpty())
                    sources << fromOther(other) + QStringLiteral(", sent ") + named(other.went, false);
            text += sources.join(QStringLiteral("; ")) + QStringLiteral(", and ") + service
                    + QStringLiteral(" took ") + them + QStringLiteral(", but ")
                    + (sources.size() == 1 ? QStringLiteral("that upload") : QStringLiteral("those uploads"))
                    + QStringLiteral(" never ended.");
            for (const Elsewhere& other : found.elsewhere)
                if (const QList<int> otherNot = neither(other.albumSpreads, other.spreads, other.went);
                    !otherNot.isEmpty())
                    text += QStringLiteral(" From ")
                            + (found.elsewhere.size() == 1 && went.isEmpty()
                                   ? QStringLiteral("that file")
                                   : QDir::toNativeSeparators(other.sentFrom))
                            + QStringLiteral(", ") + named(otherNot, false) + QStringLiteral(" did not go up.");
        }
        const QList<int>& didNot = byNumber ? notSent : notThen;
        if (!didNot.isEmpty())
            text += QStringLiteral(" ") + named(didNot, true) + QStringLiteral(" did not go up.");
    } else {
        const bool one = mayHave.size() == 1;
        const QString them = one ? QStringLiteral("it") : QStringLiteral("them");
        // The record was written before the send began: all that is known
        // is that the spread may have gone, not that it went whole.
        text = named(mayHave, true) + QStringLiteral(" may be in this gallery already: ");
        if (found.elsewhere.isEmpty()) {
            text += QStringLiteral("an earlier upload began sending ") + them;
        } else {
            QStringList sources;
            if (!own.isEmpty())
                sources << QStringLiteral("an earlier upload of this file began sending ") + named(own, false);
            for (const Elsewhere& other : found.elsewhere)
                if (!other.spreads.isEmpty())
                    sources << fromOther(other) + QStringLiteral(", began sending ") + named(other.spreads, false);
            text += sources.join(QStringLiteral("; "));
        }
        text += QStringLiteral(", and ") + service + QStringLiteral(" never said whether it took ") + them
                + QLatin1Char('.');
        // What went up from another file, and what did not, as that file's
        // record numbers them.
        for (const Elsewhere& other : found.elsewhere) {
            const QList<int> otherNot = neither(other.albumSpreads, other.spreads, other.went);
            if (other.went.isEmpty() && otherNot.isEmpty())
                continue;
            const bool thatFile = found.elsewhere.size() == 1 && own.isEmpty();
            text += QStringLiteral(" From ")
                    + (thatFile ? QStringLiteral("that file") : QDir::toNativeSeparators(other.sentFrom))
                    + QStringLiteral(", ") + wentAndNot(other.went, otherNot);
        }
        const QList<int>& didNot = byNumber ? notSent : notThen;
        if (!went.isEmpty() || !didNot.isEmpty())
            text += QStringLiteral(" At the last upload") + (found.runs > 1 ? QStringLiteral("s") : QString())
                    + (found.elsewhere.isEmpty() && found.sentSince.isEmpty() ? QString()
                                                                               : QStringLiteral(" of this file"))
                    + QStringLiteral(" to this gallery, ") + wentAndNot(went, didNot);
    }
    if (ownKnown && !found.sentSince.isEmpty()) {
        QStringList others;
        for (const QString& other : found.sentSince)
            others << QDir::toNativeSeparators(other);
        text += QStringLiteral(" Since then an upload of this album from ")
                + others.join(QStringLiteral(" and from ")) + QStringLiteral(" has sent spreads to this gallery")
                + (picturesHold ? QStringLiteral(", so Folvane cannot tell which of them are there now.")
                                : QStringLiteral("."));
    }
    if (ownKnown && !picturesHold)
        text += whyNotByNumber(compared);

    QString again;
    if (!byNumber && ownKnown)
        again = QStringLiteral("The spreads already there may then be there more than once.");
    else if (mayHave.isEmpty())
        again = named(wentAnywhere, true) + QStringLiteral(" would then be there again.");
    else if (!wentAnywhere.isEmpty())
        again = named(wentAnywhere, true) + QStringLiteral(" would then be there again, and ") + named(mayHave, false)
                + QStringLiteral(" may be there more than once.");
    else
        again = named(mayHave, true) + QStringLiteral(" may then be there more than once.");
    GalleryMayHaveQuestion q;
    if (notSent.isEmpty()) {
        q.text = text + QStringLiteral(" Upload every spread again? ") + again;
        return q;
    }
    q.notSent = notSent;
    q.onlyButton = QStringLiteral("Upload ") + named(notSent, true);
    q.text = text + QStringLiteral(" Upload only ") + named(notSent, false) + QStringLiteral(", or every spread again?");
    q.explanation = q.onlyButton + QStringLiteral(" sends ")
                    + (notSent.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                    + QStringLiteral(" alone; Upload Every Spread sends all ") + QString::number(spreadCount)
                    + QStringLiteral(" spreads. ") + again + QStringLiteral(" Cancel sends nothing.");
    return q;
}

#include "gallery/GalleryUploadReport.h"

QString GalleryUploadReport::starting(const QString& service)
{
    return QStringLiteral("Starting upload to ") + service;
}

QString GalleryUploadReport::progress(qint64 current, qint64 total, const QString& suffix)
{
    return QStringLiteral("Uploading ") + QString::number(current) + QStringLiteral(" of ") + QString::number(total)
           + QStringLiteral(" images  ") + suffix;
}

QString GalleryUploadReport::sentSuffix(int percent)
{
    return percent < 0 ? QString() : QString::number(percent) + QStringLiteral("% sent");
}

QString GalleryUploadReport::pausingSuffix(const QString& service)
{
    return service + QStringLiteral(" is busy, trying again shortly");
}

QString GalleryUploadReport::closing(const QString& service)
{
    return QStringLiteral("Closing connection to ") + service;
}

QString GalleryUploadReport::report(const QStringList& errors, qint64 spreads, const QString& service)
{
    if (errors.isEmpty())
        return QStringLiteral("All good, ") + QString::number(spreads)
               + (spreads == 1 ? QStringLiteral(" spread uploaded to ") : QStringLiteral(" spreads uploaded to "))
               + service;
    QString text = QStringLiteral("Some errors occurred:\n");
    for (const QString& line : errors)
        text += line + QLatin1Char('\n');
    return text;
}

QString GalleryUploadReport::spreadNumbers(const QList<int>& numbers)
{
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        if (j - i >= 2) {
            parts << QString::number(numbers.at(i)) + QStringLiteral(" to ") + QString::number(numbers.at(j));
        } else {
            for (qsizetype k = i; k <= j; ++k)
                parts << QString::number(numbers.at(k));
        }
        i = j + 1;
    }
    if (parts.size() <= 1)
        return parts.join(QString());
    const QString lastPart = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + lastPart;
}

namespace {

// The spreads (from 0) the run was to send.
QList<int> runSpreads(const GalleryUploadRun::Ending& ending)
{
    if (!ending.only.isEmpty())
        return ending.only;
    QList<int> all;
    for (int k = 0; k < ending.spreads; ++k)
        all << k;
    return all;
}

// The spreads (from 1) of the run that did not go up: neither taken nor
// sent whole.
QList<int> missingSpreads(const GalleryUploadRun::Ending& ending)
{
    QList<int> missing;
    for (int k : runSpreads(ending))
        if (!ending.uploaded.contains(k) && !ending.mayHave.contains(k))
            missing << k + 1;
    return missing;
}

QList<int> fromOne(const QList<int>& indexes)
{
    QList<int> numbers;
    for (int k : indexes)
        numbers << k + 1;
    return numbers;
}

QString spreadsWord(const QList<int>& numbers)
{
    return (numbers.size() == 1 ? QStringLiteral("spread ") : QStringLiteral("spreads "))
           + GalleryUploadReport::spreadNumbers(numbers);
}

// "no spread went up" or "2 of 6 spreads went up, spread 3 may have,
// spreads 4 to 6 did not".
QString wentUp(const GalleryUploadRun::Ending& ending, const QList<int>& missing)
{
    const qsizetype went = ending.uploaded.size();
    // With a spread that may have gone up, "none went up" would say more
    // than is known.
    QString text = went == 0 ? (ending.mayHave.isEmpty() ? QStringLiteral("no spread went up")
                                                         : QStringLiteral("no spread went up for certain"))
                             : QString::number(went) + QStringLiteral(" of ") + QString::number(runSpreads(ending).size())
                                   + QStringLiteral(" spreads went up");
    if (!ending.mayHave.isEmpty())
        text += QStringLiteral(", ") + spreadsWord(fromOne(ending.mayHave)) + QStringLiteral(" may have");
    if (!missing.isEmpty() && went + ending.mayHave.size() > 0)
        text += QStringLiteral(", ") + spreadsWord(missing) + QStringLiteral(" did not");
    return text;
}

QString sentence(QString text)
{
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!'))
        && !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// What the service's answer that ended the run said, once, and what to do.
QString refusalBlock(const GalleryUploadRun::Ending& ending, const QList<int>& missing, const QString& service)
{
    QString lead = QStringLiteral("The upload to ") + service + QStringLiteral(" stopped at spread ")
                   + QString::number(ending.refusedSpread + 1);
    if (ending.tries > 1)
        lead += QStringLiteral(", sent ") + QString::number(ending.tries) + QStringLiteral(" times");
    const qsizetype went = ending.uploaded.size();
    // A refused sign-in has its own next step, which its cause says: one
    // box never gives two. A spread that may be there already is never
    // sent again blindly: the photographer looks first.
    QString next;
    if (!ending.signInRefused && !ending.mayHave.isEmpty()) {
        next = QStringLiteral(" Please look at the gallery before you try again: Upload sends all ")
               + QString::number(ending.spreads) + QStringLiteral(" spreads, ")
               + (went > 0 ? QStringLiteral("the ") + QString::number(went) + QStringLiteral(" that went up and ")
                           : QString())
               + spreadsWord(fromOne(ending.mayHave)) + QStringLiteral(" as well.");
    } else if (!ending.signInRefused) {
        next = QStringLiteral(" Press Upload to try again");
        next += went > 0 ? QStringLiteral("; it sends all ") + QString::number(ending.spreads)
                               + QStringLiteral(" spreads, the ") + QString::number(went)
                               + QStringLiteral(" that went up as well.")
                         : QStringLiteral(".");
    }
    // The lead says already that the upload to the service stopped.
    QString cause = ending.refusal;
    const QString failed = QStringLiteral("The upload to ") + service + QStringLiteral(" failed: ");
    if (cause.startsWith(failed))
        cause = capitalised(cause.mid(failed.size()));
    // The answer that ended the run came whole and said nothing of the
    // spread: what became of it is not known.
    const QString untold = ending.mayHave.contains(ending.refusedSpread)
                               ? QStringLiteral(" That answer does not say whether ") + service
                                     + QStringLiteral(" took spread ") + QString::number(ending.refusedSpread + 1)
                                     + QLatin1Char('.')
                               : QString();
    return lead + QStringLiteral(": ") + sentence(cause) + untold + QLatin1Char('\n')
           + capitalised(wentUp(ending, missing)) + QStringLiteral(".") + next;
}

// After a Cancel that came once a spread's whole file had gone out: why that
// spread may be there.
QString sentBeforeCancel(const GalleryUploadRun::Ending& ending, const QString& service)
{
    if (ending.cancelledAfterSending < 0)
        return QString();
    return QStringLiteral(" Spread ") + QString::number(ending.cancelledAfterSending + 1)
           + QStringLiteral(" was sent whole before the Cancel, and ") + service
           + QStringLiteral("'s answer had not come: please look at the gallery before sending it again.");
}

} // namespace

bool GalleryUploadReport::allUp(const GalleryUploadRun::Ending& ending)
{
    return missingSpreads(ending).isEmpty() && ending.mayHave.isEmpty();
}

QString GalleryUploadReport::summary(const GalleryUploadRun::Ending& ending, const QString& service)
{
    const qsizetype went = ending.uploaded.size();
    QString text = went == 0 ? QStringLiteral("No spread went up")
                             : QString::number(went) + QStringLiteral(" of ") + QString::number(runSpreads(ending).size())
                                   + QStringLiteral(" spreads went up");
    text += QStringLiteral(" to ") + service;
    if (went == 0 && !ending.mayHave.isEmpty())
        text += QStringLiteral(" for certain");
    if (!ending.mayHave.isEmpty())
        text += QStringLiteral(", ") + QString::number(ending.mayHave.size()) + QStringLiteral(" may have");
    return text;
}

QString GalleryUploadReport::report(const QStringList& errors, const GalleryUploadRun::Ending& ending,
                                    const QString& service)
{
    const QList<int> missing = missingSpreads(ending);
    QString last;
    if (!ending.refusal.isEmpty())
        last = refusalBlock(ending, missing, service);
    else if (ending.unreachable)
        last = service + QStringLiteral(" cannot be reached, so the upload stopped: ") + wentUp(ending, missing)
               + QLatin1Char('.');
    else if (ending.stopped && (!missing.isEmpty() || !ending.mayHave.isEmpty()))
        last = QStringLiteral("The upload to ") + service + QStringLiteral(" was cancelled: ") + wentUp(ending, missing)
               + QLatin1Char('.') + sentBeforeCancel(ending, service);
    else if ((!missing.isEmpty() || !ending.mayHave.isEmpty()) && !errors.isEmpty())
        last = capitalised(wentUp(ending, missing)) + QLatin1Char('.');
    const qint64 sent = runSpreads(ending).size();
    if (last.isEmpty())
        return report(errors, sent, service);
    if (errors.isEmpty())
        return last;
    return report(errors, sent, service) + last;
}

QString GalleryUploadReport::forgotten(const QList<GalleryUnansweredSpreads::Forgotten>& records)
{
    QStringList told;
    for (const GalleryUnansweredSpreads::Forgotten& r : records) {
        QList<int> numbers;
        for (const int k : r.spreads)
            numbers << k + 1;
        const bool one = numbers.size() == 1;
        const QString them = one ? QStringLiteral("it") : QStringLiteral("them");
        // The place is the service, the account and the gallery, a line each.
        const QString service = r.place.section(QLatin1Char('\n'), 0, 0);
        const QString gallery = r.album.gallery.isEmpty() ? QStringLiteral("a gallery")
                                                          : QStringLiteral("the gallery '") + r.album.gallery
                                                                + QLatin1Char('\'');
        QString text = (one ? QStringLiteral("Spread ") : QStringLiteral("Spreads ")) + spreadNumbers(numbers)
                       + QStringLiteral(" of the album '") + r.album.albumName + QStringLiteral("' may be in ")
                       + gallery + QStringLiteral(" on ") + service + QStringLiteral(": an upload began sending ")
                       + them + QStringLiteral(", and ") + service + QStringLiteral(" never said whether it took ")
                       + them + QStringLiteral(". ");
        // The file of such a record may be open again, or about to be: it
        // is the missing save, not the closing, that loses the album.
        text += r.sentFrom.isEmpty()
                    ? QStringLiteral("That album was never saved and is no longer open")
                    : QStringLiteral("That album was not saved to its album file, ") + r.sentFrom
                          + QStringLiteral(", after that upload, and without that save Folvane cannot know the file "
                                           "as that album again");
        text += QStringLiteral(", so no Upload can ask about ") + them + QStringLiteral(" again: Folvane keeps no record of ")
                + them + QStringLiteral(" from now on.");
        told << text;
    }
    return told.join(QStringLiteral("\n\n"));
}

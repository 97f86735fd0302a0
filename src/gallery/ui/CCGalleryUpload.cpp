// The gallery upload panel's run: the Upload button's check, the start on
// the GUI thread (login, copies, the thread and its timer), the progress
// line, and the end with its report, the gallery's page and the window
// closed. Cancel closes the window at once when nothing runs; during a run
// it stops the run, which then ends with its report. A run that did not get
// every spread up, and was not cancelled, leaves the window open with what
// went up in its status line, so the photographer can put the cause right
// and press Upload again.
#include "gallery/ui/CCGallery.h"

#include "app/Answers.h"
#include "app/HandOff.h"
#include "app/ThreadsAhead.h"
#include "gallery/GalleryRecordOwner.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadReport.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/GalleryUploadTarget.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "ui/WorkWindow.h"
#include "output/ZeelAlbum.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/SystemBeep.h"
#include "widgets/controls/ZSProgressBar.h"

void CCGallery::ZSButtonPictureCancel_Action()
{
    if (!m_run->running()) {
        closeWindow();
        return;
    }
    // The transfer under way ends within a second; the run's report then
    // says what went up, and the window closes.
    if (WorkWindow* work = WorkWindow::of(window()))
        work->cancel();
    else
        stopUpload();
}

void CCGallery::stopUpload()
{
    if (!m_run->running())
        return;
    m_run->stop();
    m_cancel->setEnabled(false);
    m_status->setText(QStringLiteral("Stopping the upload to ") + m_runService);
}

void CCGallery::ZSButtonPictureUpload_Action()
{
    if (m_run->running() || m_lookingUp)
        return;
    const int row = ListIndex();
    if (row < 0) {
        PlainMessageBox::show(this, QStringLiteral("Please select a Gallery ;)"));
        return;
    }
    if (!currentGOAccount)
        return;
    const GalleryUploadTarget::Check check = GalleryUploadTarget::check(service(), CellTag(row));
    if (!check.accepted) {
        if (check.beep)
            SystemBeep::beep();
        if (!check.message.isEmpty())
            PlainMessageBox::show(this, check.message);
        return;
    }
    startUploadProgress();
}

void CCGallery::setUploadControlsEnabled(bool enabled)
{
    m_upload->setEnabled(enabled);
    m_sizeButton->setEnabled(enabled);
    m_tree->setEnabled(enabled);
}

namespace {

// "Spread 2 may be in this gallery already: …" with what went up at the
// last run to that gallery and what did not. An earlier run may have put any spread
// there too (its record goes once it has ended with nothing untold), so
// what is said of the last run is said of it alone. Spreads another file of
// the album sent there (`elsewhere`) are named with that file and why it
// does not claim them. Where some spreads of this file's own last run did
// not go up, the photographer may send only those (`notSent`, from 0);
// otherwise the question is whether to send every spread again.
struct MayHaveQuestion {
    QString text;
    QString explanation; // with notSent: what each button does
    QList<int> notSent;
    QString onlyButton; // "Upload Spreads 2 and 3"
};

MayHaveQuestion mayHaveQuestion(const QList<int>& own, const QList<int>& went,
                        const QList<GalleryUnansweredSpreads::Elsewhere>& elsewhere, int spreadCount,
                        const QString& service)
{
    const auto numbers = [](const QList<int>& spreads) {
        QList<int> out;
        for (int k : spreads)
            out << k + 1;
        return GalleryUploadReport::spreadNumbers(out);
    };
    const auto named = [&](const QList<int>& spreads, bool capital) {
        const QString word = spreads.size() == 1 ? QStringLiteral("pread ") : QStringLiteral("preads ");
        return (capital ? QStringLiteral("S") : QStringLiteral("s")) + word + numbers(spreads);
    };
    QList<int> mayHave = own;
    for (const GalleryUnansweredSpreads::Elsewhere& other : elsewhere)
        for (int k : other.spreads)
            if (!mayHave.contains(k))
                mayHave << k;
    std::sort(mayHave.begin(), mayHave.end());
    QList<int> notSent;
    for (int k = 0; k < spreadCount; ++k)
        if (!mayHave.contains(k) && !went.contains(k))
            notSent << k;
    const bool one = mayHave.size() == 1;
    const QString them = one ? QStringLiteral("it") : QStringLiteral("them");
    // The record was written before the send began: all that is known is
    // that the spread may have gone, not that it went whole.
    QString text = named(mayHave, true) + QStringLiteral(" may be in this gallery already: ");
    if (elsewhere.isEmpty()) {
        text += QStringLiteral("an earlier upload began sending ") + them;
    } else {
        QStringList sources;
        if (!own.isEmpty())
            sources << QStringLiteral("an earlier upload of this file began sending ") + named(own, false);
        for (const GalleryUnansweredSpreads::Elsewhere& other : elsewhere) {
            using Why = GalleryUnansweredSpreads::Elsewhere::Why;
            const QString why = other.why == Why::Gone         ? QStringLiteral("which is not there now")
                                : other.why == Why::OutOfReach ? QStringLiteral("which cannot be read now")
                                                               : QStringLiteral("which holds another album now");
            sources << QStringLiteral("an earlier upload of this album from ")
                           + QDir::toNativeSeparators(other.sentFrom) + QStringLiteral(", ") + why
                           + QStringLiteral(" (this file may be a copy of it), began sending ")
                           + named(other.spreads, false);
        }
        text += sources.join(QStringLiteral("; "));
    }
    text += QStringLiteral(", and ") + service + QStringLiteral(" never said whether it took ") + them
            + QLatin1Char('.');
    // What the last run did not send is known only of this file's own.
    if (!elsewhere.isEmpty())
        notSent.clear();
    if (!went.isEmpty() || !notSent.isEmpty())
        text += elsewhere.isEmpty() ? QStringLiteral(" At the last upload to this gallery, ")
                                    : QStringLiteral(" At the last upload of this file to this gallery, ");
    if (!went.isEmpty() && !notSent.isEmpty())
        text += named(went, false) + QStringLiteral(" went up and ") + named(notSent, false)
                + QStringLiteral(" did not.");
    else if (!went.isEmpty())
        text += named(went, false) + QStringLiteral(" went up.");
    else if (!notSent.isEmpty())
        text += named(notSent, false) + QStringLiteral(" did not go up.");
    const QString again = !went.isEmpty() ? named(went, true) + QStringLiteral(" would then be there again, and ")
                                                + named(mayHave, false) + QStringLiteral(" may be there more than once.")
                                          : named(mayHave, true) + QStringLiteral(" may then be there more than once.");
    if (notSent.isEmpty())
        return {text + QStringLiteral(" Upload every spread again? ") + again, QString(), {}, QString()};
    MayHaveQuestion q;
    q.notSent = notSent;
    q.onlyButton = QStringLiteral("Upload ") + named(notSent, true);
    q.text = text + QStringLiteral(" Upload only ") + named(notSent, false)
             + QStringLiteral(", or every spread again?");
    q.explanation = q.onlyButton + QStringLiteral(" sends ") + (notSent.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                    + QStringLiteral(" alone; Upload Every Spread sends all ") + QString::number(spreadCount)
                    + QStringLiteral(" spreads. ") + again + QStringLiteral(" Cancel sends nothing.");
    return q;
}

// The look-ups of an Upload's records, one at a time, off the window's
// thread.
QThreadPool& lookUpThread()
{
    static QPointer<QThreadPool> pool;
    return ThreadsAhead::oneThreadOfTheApplication(pool);
}

} // namespace

void CCGallery::startUploadProgress()
{
    if (parentwindow)
        parentwindow->errors.clear();
    const int row = ListIndex();
    currentcelltagforThread = row >= 0 ? CellTag(row) : QVariant();
    if (!currentGOAccount || m_run->running())
        return;
    const GalleryUploadTarget::Check check = GalleryUploadTarget::check(service(), currentcelltagforThread);
    GalleryUploadRun::Job job;
    if (!parentwindow || !check.accepted || !parentwindow->uploadJob(job)) {
        Answers::notice(QStringLiteral("We were not able to start the upload"));
        return;
    }
    // Spreads the last run to this place may have put there already are
    // sent again only when the photographer says so.
    // sent again only when the photographer says so, also after the window
    // that ran it has closed or the program has started anew.
    const QString place = service() + QLatin1Char('\n') + currentGOAccount->description() + QLatin1Char('\n')
                          + check.target.text;
    // The album is known by its identity: an earlier version's records of
    // its project file become its own.
    const QString album = parentwindow->albumIdentity();
    if (album.isEmpty()) {
        Answers::notice(QStringLiteral("We were not able to start the upload"));
        return;
    }
    const QString file = parentwindow->albumFile();
    const QString albumName = parentwindow->albumName();
    // The records name album files, which are read to tell whose they are:
    // the look-up runs on a thread of its own, the panel held still meanwhile
    // (its list and Upload disabled, so the row stays the one chosen), and
    // the Upload goes on here once it has answered.
    struct Found {
        GalleryUnansweredSpreads::LookUp lookUp;
        QList<GalleryUnansweredSpreads::Unproven> unproven;
        bool whole = false;
    };
    const auto found = std::make_shared<Found>();
    const auto pending = std::make_shared<GalleryUploadRun::Job>(std::move(job));
    m_lookingUp = true;
    setUploadControlsEnabled(false);
    const auto back = std::make_shared<HandOff::HandBack>(this, [this, found, pending, album, file, place, row,
                                                                 albumName] {
        m_lookingUp = false;
        setUploadControlsEnabled(true);
        if (!found->whole) {
            Answers::notice(QStringLiteral("We were not able to start the upload: there was not enough memory to "
                                           "look up what earlier uploads of this album left unanswered."));
            return;
        }
        if (!settleRecordOwners(found->unproven, file))
            return;
        continueUpload(std::move(*pending), found->lookUp, album, file, place, row, albumName);
    });
    HandOff::start(lookUpThread(), [found, back, album, file, place] {
        try {
            found->unproven = GalleryUnansweredSpreads::unproven(album, file, place);
            found->lookUp = GalleryUnansweredSpreads::lookUp(album, file, place);
            found->whole = true;
        } catch (const std::bad_alloc&) {
            found->whole = false;
        }
        back->send();
    });
}

bool CCGallery::settleRecordOwners(const QList<GalleryUnansweredSpreads::Unproven>& unproven, const QString& file)
{
    bool again = false;
    for (const GalleryUnansweredSpreads::Unproven& found : unproven) {
        if (!parentwindow)
            return false;
        // Said to be this file's album before: taken again, unasked.
        if (found.whose == ProjectFileIdentity::Whose::ThisFile) {
            again = parentwindow->takeRecordedIdentity(found.record.album) || again;
            continue;
        }
        const int chosen = Answers::ask(GalleryRecordOwner::question(found, file, service())).button;
        if (chosen < 0 || chosen > 1 || !parentwindow)
            return false;
        if (GalleryRecordOwner::answer(found, file, chosen == 0))
            parentwindow->takeRecordedIdentity(found.record.album);
        again = again || chosen == 0;
    }
    if (!again)
        return true;
    // The records are looked up again, as this album's now.
    startUploadProgress();
    return false;
}

void CCGallery::continueUpload(GalleryUploadRun::Job job, const GalleryUnansweredSpreads::LookUp& found,
                               const QString& album, const QString& file, const QString& place, int row,
                               const QString& albumName)
{
    if (!currentGOAccount || m_run->running() || !parentwindow)
        return;
    // The row and its tag are the ones the Upload began with: the list was
    // held still meanwhile.
    const GalleryUploadTarget::Check check = GalleryUploadTarget::check(service(), currentcelltagforThread);
    if (!found.spreads.isEmpty() || !found.elsewhere.isEmpty()) {
        const MayHaveQuestion asked = mayHaveQuestion(found.spreads, found.went, found.elsewhere,
                                                      job.album ? job.album->spreadCount() : 0, service());
        if (asked.notSent.isEmpty()) {
            if (!Answers::yesNo(asked.text))
                return;
        } else {
            Question q;
            q.kind = Question::Kind::Buttons;
            q.text = asked.text;
            q.explanation = asked.explanation;
            q.buttons = {asked.onlyButton, QStringLiteral("Upload Every Spread"), QStringLiteral("Cancel")};
            const int chosen = Answers::ask(q).button;
            if (chosen == 0)
                job.only = asked.notSent;
            else if (chosen != 1)
                return;
        }
    }
    // The login is checked, and renewed, here on the GUI thread: the run's
    // thread renews only silently.
    const GalleryServiceHooks* h = hooks();
    if (h && h->isAuthed && !h->isAuthed(true))
        return;
    job.service = service();
    job.recordAlbum = album;
    job.recordFile = file;
    job.recordPlace = place;
    // No album file holds the identity (never saved, or its file's bytes
    // are not those it was known by): the records say so, to be told once
    // the album has gone.
    if (!found.heldByItsFile)
        job.recordHeldByNoFile = GalleryUnansweredSpreads::HeldByNoFile{albumName, CellText(row)};
    if (h && h->uploader)
        job.upload = h->uploader(currentGOAccount->detachedCopy(), check.target);

    setUploadControlsEnabled(false);
    m_progress->setValue(0);
    m_progress->Maximum = job.only.isEmpty() ? job.album->spreadCount() : int(job.only.size());
    m_progress->setVisible(true);
    m_status->setText(GalleryUploadReport::starting(job.service));
    m_status->setVisible(true);
    m_runService = job.service;
    m_statusAccount = currentGOAccount;
    if (!m_run->start(std::move(job))) {
        // Nothing runs: nothing says it starts, and the panel is usable.
        setUploadControlsEnabled(true);
        m_progress->setVisible(false);
        clearRunStatus();
        Answers::notice(QStringLiteral("We were not able to start the upload"));
        return;
    }
    if (WorkWindow* work = WorkWindow::of(window()))
        work->started();
}

void CCGallery::clearRunStatus()
{
    m_status->setVisible(false);
    m_status->setText(QString());
    m_statusAccount.reset();
}

void CCGallery::updateProgress(qint64 current, qint64 total, const QString& suffix)
{
    m_progress->setVisible(true);
    m_status->setVisible(true);
    m_progress->setValue(current);
    m_status->setText(GalleryUploadReport::progress(current, total, suffix));
}

void CCGallery::finishUploadProgress(const QStringList& errors)
{
    setUploadControlsEnabled(true);
    m_progress->setValue(m_progress->Maximum);
    QStringList lines = errors;
    if (parentwindow) {
        parentwindow->errors = lines;
        lines = parentwindow->errors;
        parentwindow->errors.clear();
    }
    const GalleryUploadRun::Ending ending = m_run->lastEnding();
    QString report = GalleryUploadReport::report(lines, ending, m_runService);
    // A run stopped by Cancel, by a service out of reach or by the
    // service's answer has no page worth showing. The page opens first,
    // untold, so that the one report can say when nothing opened it.
    const bool endedEarly = ending.stopped || ending.unreachable || !ending.refusal.isEmpty();
    const QString address = getURLfromRow(ListIndex());
    if (!address.isEmpty() && !endedEarly && !DesktopOpen::tryOpen(QUrl(address)))
        report += (report.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : QStringLiteral("\n\n"))
                  + DesktopOpen::notOpenedText(QUrl(address));
    // The run and its connection are over: while the report is read the
    // panel shows what is, never a step that has ended.
    m_progress->setVisible(false);
    m_progress->setValue(0);
    m_cancel->setEnabled(true);
    const bool closing = ending.stopped || GalleryUploadReport::allUp(ending);
    if (closing) {
        clearRunStatus();
    } else {
        m_status->setText(GalleryUploadReport::summary(ending, m_runService));
        m_status->setVisible(true);
    }
    Answers::notice(report);
    // A window closed while the run went on goes now too; one whose run did
    // not get every spread up stays, for Upload again.
    if (WorkWindow* work = WorkWindow::of(window()))
        work->ended(closing);
    else if (closing)
        closeWindow();
}

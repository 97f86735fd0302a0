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
    if (m_run->running())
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
// what is said of the last run is said of it alone. Where some spreads did
// not go up, the photographer may send only those (`notSent`, from 0);
// otherwise the question is whether to send every spread again.
struct MayHaveQuestion {
    QString text;
    QString explanation; // with notSent: what each button does
    QList<int> notSent;
    QString onlyButton; // "Upload Spreads 2 and 3"
};

MayHaveQuestion mayHaveQuestion(const QList<int>& mayHave, const QList<int>& went, int spreadCount,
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
    QList<int> notSent;
    for (int k = 0; k < spreadCount; ++k)
        if (!mayHave.contains(k) && !went.contains(k))
            notSent << k;
    const bool one = mayHave.size() == 1;
    // The record was written before the send began: all that is known is
    // that the spread may have gone, not that it went whole.
    QString text = named(mayHave, true) + QStringLiteral(" may be in this gallery already: an earlier upload began "
                                                         "sending ")
                   + (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(", and ") + service
                   + QStringLiteral(" never said whether it took ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
                   + QLatin1Char('.');
    if (!went.isEmpty() || !notSent.isEmpty())
        text += QStringLiteral(" At the last upload to this gallery, ");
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
    GalleryUnansweredSpreads::adopt(album, file);
    const QList<int> mayHave = GalleryUnansweredSpreads::spreads(album, file, place);
    if (!mayHave.isEmpty()) {
        const MayHaveQuestion asked = mayHaveQuestion(mayHave, GalleryUnansweredSpreads::went(album, file, place),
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
    if (const std::optional<QString> name = parentwindow->albumHeldByNoFile())
        job.recordHeldByNoFile = GalleryUnansweredSpreads::HeldByNoFile{*name, CellText(row)};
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

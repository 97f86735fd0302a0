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
#include "app/WorkStop.h"
#include "gallery/GalleryPicturesNow.h"
#include "gallery/GalleryRecordOwner.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadReport.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/GalleryUploadTarget.h"
#include "gallery/ui/GalleryMayHaveQuestion.h"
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
        if (!found->whole) {
            m_lookingUp = false;
            setUploadControlsEnabled(true);
            Answers::notice(QStringLiteral("We were not able to start the upload: there was not enough memory to "
                                           "look up what earlier uploads of this album left unanswered."));
            return;
        }
        // The questions about records of other files come with the panel
        // free (an answer may start the Upload again), then the panel is
        // held again while the spreads are compared.
        m_lookingUp = false;
        setUploadControlsEnabled(true);
        if (!settleRecordOwners(found->unproven, file))
            return;
        m_lookingUp = true;
        setUploadControlsEnabled(false);
        compareThenContinue(pending, found->lookUp, album, file, place, row, albumName);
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

void CCGallery::compareThenContinue(const std::shared_ptr<GalleryUploadRun::Job>& pending,
                                    const GalleryUnansweredSpreads::LookUp& found, const QString& album,
                                    const QString& file, const QString& place, int row, const QString& albumName)
{
    // Where this file's record knows spreads, the album's spreads are made
    // as the run would make them, on the look-up's thread, to tell whether
    // the record's numbers still say which spreads are in the gallery
    // (GalleryPicturesNow). They are made from a copy of their own: the
    // run's copy lets each spread go once it has made its picture.
    GalleryUploadRun::Job compareJob;
    if ((found.spreads.isEmpty() && found.went.isEmpty()) || !parentwindow || !parentwindow->uploadJob(compareJob)) {
        m_lookingUp = false;
        setUploadControlsEnabled(true);
        continueUpload(std::move(*pending), found, {}, album, file, place, row, albumName);
        return;
    }
    struct Compare {
        GalleryPicturesNow::Compared compared;
        bool whole = false;
        bool stopped = false; // ended by the panel's going: nothing follows
        // The spread being made, from 1, of how many, for the status line.
        std::atomic<int> making{0};
        std::atomic<int> of{0};
    };
    const auto compare = std::make_shared<Compare>();
    const auto job = std::make_shared<GalleryUploadRun::Job>(std::move(compareJob));
    const GalleryUploadRun::Taken taken = GalleryUploadRun::Taken::now();
    // The status line counts the spreads made meanwhile, and shows what it
    // showed before once they are compared.
    const QString statusBefore = m_status->text();
    const bool statusShown = m_status->isVisibleTo(this);
    if (!m_lookUpTicker) {
        m_lookUpTicker = new QTimer(this);
        m_lookUpTicker->setInterval(200);
    }
    m_lookUpTicker->disconnect();
    connect(m_lookUpTicker, &QTimer::timeout, this, [this, compare] {
        if (const int spread = compare->making.load(std::memory_order_acquire); spread > 0)
            showPicturesCompared(spread, compare->of.load(std::memory_order_relaxed));
    });
    m_lookUpTicker->start();
    const auto back = std::make_shared<HandOff::HandBack>(this, [this, compare, pending, found, album, file, place,
                                                                 row, albumName, statusBefore, statusShown] {
        m_lookingUp = false;
        m_lookUpTicker->stop();
        setUploadControlsEnabled(true);
        m_status->setText(statusBefore);
        m_status->setVisible(statusShown);
        if (compare->stopped)
            return;
        if (!compare->whole) {
            Answers::notice(QStringLiteral("We were not able to start the upload: there was not enough memory to "
                                           "make the album's spreads and compare them with what earlier uploads "
                                           "sent."));
            return;
        }
        continueUpload(std::move(*pending), found, compare->compared, album, file, place, row, albumName);
    });
    const std::shared_ptr<std::atomic<bool>> gone = m_panelGone;
    HandOff::start(lookUpThread(), [compare, back, job, found, taken, gone] {
        try {
            // The panel's going (Cancel, the window closed, a quit) ends the
            // making where it is, within the photo being read: nothing of it
            // is of use then, and the program's end would wait for it.
            const WorkStop::Scope stop(gone);
            compare->compared = GalleryPicturesNow::compare(
                found, *job, taken, [gone] { return gone->load(std::memory_order_relaxed); },
                [compare](int spread, int of) {
                    compare->of.store(of, std::memory_order_relaxed);
                    compare->making.store(spread, std::memory_order_release);
                });
            compare->whole = true;
        } catch (const WorkStopped&) {
            compare->stopped = true;
        } catch (const std::bad_alloc&) {
            compare->whole = false;
        }
        back->send();
    });
}

void CCGallery::showPicturesCompared(int spread, int of)
{
    m_status->setText(QStringLiteral("Comparing the album's spreads with what the last upload sent: %1 of %2")
                          .arg(spread)
                          .arg(of));
    m_status->setVisible(true);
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
                               const GalleryPicturesNow::Compared& compared, const QString& album,
                               const QString& file, const QString& place, int row, const QString& albumName)
{
    if (!currentGOAccount || m_run->running() || !parentwindow)
        return;
    // The row and its tag are the ones the Upload began with: the list was
    // held still meanwhile.
    const GalleryUploadTarget::Check check = GalleryUploadTarget::check(service(), currentcelltagforThread);
    if (GalleryMayHaveQuestion::asks(found)) {
        const GalleryMayHaveQuestion asked =
            GalleryMayHaveQuestion::of(found, compared, job.album ? job.album->spreadCount() : 0, service());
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

// The main window's views: the switch that applies the view named by
// ccState, the header buttons that choose a view, and the commands that go
// to the home screen.
#include "albums/AlbumFormParts.h"
#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "albums/AlbumRefit.h"
#include "model/CoveredPhotos.h"
#include "app/Answers.h"
#include "albums/CCCustomAlbum.h"
#include "albums/CCNewProject.h"
#include "albums/NewAlbumForms.h"
#include "albums/WindowResizeAlbum.h"
#include "editor/PanelTimer.h"
#include "editor/ccZeel.h"
#include "slideshow/Slideshow.h"
#include "mainwindow/BusyInput.h"
#include "mainwindow/HeaderCanvas.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "ui/ControlAnchors.h"
#include "ui/StepAside.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/controls/TipOverlay.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QEvent>

namespace {
bool isView(const QString& state, const char* name)
{
    return state.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Runs once when the watched window is closed or hidden for good; a window
// that only steps aside for a while (the settings for the sharpening
// preview) is still open.
class OnHidden : public QObject {
public:
    OnHidden(QWidget* watched, std::function<void()> action)
        : QObject(watched)
        , m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool gone = event->type() == QEvent::Close
                          || (event->type() == QEvent::Hide && !StepAside::isAside(static_cast<QWidget*>(watched)));
        if (gone) {
            watched->removeEventFilter(this);
            if (m_action)
                m_action();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
} // namespace

void WindowMain::SetCurrentContainerControl()
{
    // A tip belongs to the view it was shown on.
    TipOverlay::closeAll();
    const int top = m_strip->y() + m_strip->height();
    const QRect area(0, top, m_content->width(), m_content->height() - m_header->height() - m_strip->height());
    m_headerCover->setVisible(false);
    // The editor is an album's: without one (its window closed after the
    // album went, say) the home screen is shown instead.
    if (isView(ccState, "Folvane") && !currentProject)
        ccState = QStringLiteral("ZuvoDivi");

    if (isView(ccState, "Folvane")) {
        for (ZSButtonIcon* b : {m_buttonAlbum, m_buttonGalvo, m_buttonGalleries, m_buttonSlideShow, m_buttonSettings})
            b->setVisible(true);
        m_editor->setGeometry(area);
        m_anchors->retake(m_editor);
        m_editor->setVisible(true);
        m_editor->DrawPreview(true, -1);
        setHeaderStates(m_buttonAlbum);
        m_home->setVisible(false);
        setWindowTitle(albumTitle());
    } else if (isView(ccState, "ZuvoDivi")) {
        // The home screen shows no album (New leaves the one it asked
        // about behind it): the title names none.
        setWindowTitle(programTitle(QCoreApplication::applicationVersion()));
        for (ZSButtonIcon* b : {m_buttonAlbum, m_buttonGalvo, m_buttonGalleries, m_buttonSlideShow, m_buttonSettings})
            b->setVisible(false);
        m_headerCover->move(0, 0);
        m_headerCover->setVisible(true);
        m_home->setGeometry(area);
        m_anchors->retake(m_home);
        m_home->setVisible(true);
        m_editor->setVisible(false);
        m_home->CCNewProject1()->setVisible(false);
        m_home->CCMyAlbums1()->setVisible(true);
        m_home->CCMyAlbums1()->loadAlbums();
    } else if (isView(ccState, "Kestrix")) {
        showProofingView();
    } else if (isView(ccState, "Galleries")) {
        showGalleriesView();
    } else if (isView(ccState, "Slideshow")) {
        m_editor->setVisible(false);
        openSlideshow();
        setHeaderStates(nullptr);
        m_home->setVisible(false);
    }
    // Any other view name changes nothing more.
    showhidemenuItems();
}

void WindowMain::setHeaderStates(ZSButtonIcon* down)
{
    for (ZSButtonIcon* b : {m_buttonAlbum, m_buttonGalvo, m_buttonSettings, m_buttonGalleries, m_buttonSlideShow})
        b->setState(b == down ? QStringLiteral("down") : QStringLiteral("up"));
}

void WindowMain::ZSCyborgButtonAlbum_Action()
{
    if (isView(ccState, "ZuvoDivi"))
        return;
    ccState = QStringLiteral("Folvane");
    SetCurrentContainerControl();
}

void WindowMain::ZSCyborgButtonSlideShow_Action()
{
    if (isView(ccState, "ZuvoDivi") || !currentProject)
        return;
    ccState = QStringLiteral("Slideshow");
    SetCurrentContainerControl();
}

void WindowMain::openSlideshow()
{
    Slideshow::WayBack back;
    back.editor = m_editor;
    back.showEditorView = [this] {
        ccState = QStringLiteral("Folvane");
        SetCurrentContainerControl();
    };
    Slideshow::open(currentProject, std::move(back));
}

void WindowMain::ZSCyborgButtonSettings_Action()
{
    if (isView(ccState, "ZuvoDivi"))
        return;
    MenuActionPreferences();
}

void WindowMain::MenuActionPreferences()
{
    // The settings window comes over the view: the view's tips go.
    TipOverlay::closeAll();
    setHeaderStates(m_buttonSettings);
    QWidget* settings = m_settingsOpener ? m_settingsOpener(this) : nullptr;
    if (!settings) {
        setHeaderStates(m_buttonAlbum);
        return;
    }
    // Closing the settings brings the editor view back with its header.
    new OnHidden(settings, [this] {
        if (isView(ccState, "Folvane")) {
            SetCurrentContainerControl();
            setHeaderStates(m_buttonAlbum);
        }
    });
}

bool WindowMain::_FileNew_Action()
{
    // A new album would pull the open one from under its zeel: refused as
    // Close Project refuses it, with a beep.
    if (m_driver && m_driver->busy()) {
        QApplication::beep();
        return true;
    }
    // Cancel (or a save that did not happen) keeps the album on show. An
    // import under way stops first, as at the quit.
    if (currentProject && withImportStopped([this] { return askToSaveIfChanged(); }))
        return true;
    ccState = QStringLiteral("ZuvoDivi");
    SetCurrentContainerControl();
    CCNewProject* panel = m_home->CCNewProject1();
    panel->move(panel->x(), 14);
    panel->setVisible(true);
    m_home->CCMyAlbums1()->setVisible(false);
    return true;
}

void WindowMain::hideEditorFileNames()
{
    m_editor->showFilename = false;
}

void WindowMain::armEditorTip()
{
    PanelTimer* tip = m_editor->TimerFirstRunToolTip();
    tip->Enabled = true;
    tip->setMode(1);
}

void WindowMain::showSpreadFeedback(qint64 spreadOrder)
{
    // Opening the album has already brought the editor forward.
    if (!currentProject)
        return;
    m_editor->loadFolvaneProjectCurrentSpread(spreadOrder, true);
    m_editor->setRightPanelState(QStringLiteral("feedback"));
}

void WindowMain::sendHomeReadMarks()
{
    if (!m_home || !m_home->CCMyAlbums1() || !m_host)
        return;
    // The album opens meanwhile: the marks go out once the server is known
    // to answer.
    CCMyAlbums* albums = m_home->CCMyAlbums1();
    m_host->askOnline(false, albums, [albums](bool online) {
        if (online)
            albums->updateReadComments();
    });
}

void WindowMain::openCreatedAlbum(std::shared_ptr<FolvaneProject> album)
{
    takeAlbum(std::move(album));
    setWindowTitle(albumTitle());
    loadAlbumIntoEditor();
    // Never written, yet nothing is lost while nothing is done to it: the
    // album as the form made it is where its changes count from.
    if (currentProject)
        currentProject->settleChanges();
}

void WindowMain::showEditorForNewAlbum()
{
    // Never written: the autosave keeps a copy of it.
    if (currentProject)
        currentProject->changes.wasSavedNSynched = false;
    ccState = QStringLiteral("Folvane");
    SetCurrentContainerControl();
    m_editor->DrawPreview(true, -1);
    armEditorTip();
}

double WindowMain::editorDisplayScale() const
{
    return m_editor->currentSpread ? m_editor->currentSpread->spreadRTScale : 0.0;
}

void WindowMain::reloadOpenAlbum()
{
    loadAlbumIntoEditor();
}

void WindowMain::resizeOpenAlbum(const std::function<void(FolvaneProject&)>& resize)
{
    if (!currentProject || m_refitting)
        return;
    // Held for the refit: nothing that comes meanwhile takes it away.
    const std::shared_ptr<FolvaneProject> album = currentProject;
    const double scale = editorDisplayScale();
    m_refitting = true;
    // However the refit ends (memory that runs out in it too: the album
    // then keeps its size), the next change of size is taken and a quit
    // pressed meanwhile closes the window.
    const auto refitEnded = qScopeGuard([this] {
        m_refitting = false;
        if (m_closeAfterRefit) {
            m_closeAfterRefit = false;
            // From the event loop, once the form that asked has shown the
            // album in its new size.
            QTimer::singleShot(0, this, [this] { close(); });
        }
    });
    QStringList kept;
    // What hid photos before the change: only what the change made is told.
    const QList<CoveredPhotos::Finding> hidingBefore = CoveredPhotos::findingsOf(*album);
    {
        // The window that asked (Change Album Size's) stays until the refit
        // is whole; the quit keys pressed in it still quit.
        const std::unique_ptr<BusyInput> held = holdBusyInput(QApplication::activeModalWidget());
        // The spread on show is drawn again once the refit is whole, not
        // half-way through it.
        m_editor->setUpdatesEnabled(false);
        m_editor->albumRefitting = true;
        const auto drawAgain = qScopeGuard([this] {
            m_editor->albumRefitting = false;
            m_editor->setUpdatesEnabled(true);
        });
        QElapsedTimer answered;
        answered.start();
        kept = AlbumRefit::resizeAlbum(*album, scale, resize, [this, &answered] {
            if (answered.elapsed() < refitAnswersEveryMs)
                return;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            answered.restart();
        });
    }
    m_refitting = false;
    m_editor->tellShapesNotTold(album->Spreads);
    // Once, for this change of size, over the album in its new size: the
    // groups kept their sizes, so on a smaller page some may now lie over
    // one another or over the spine, and a print would hide their photos.
    QStringList notices;
    for (const QString& notice : {AlbumRefit::keptBackgroundsNotice(kept),
                                  CoveredPhotos::notice(CoveredPhotos::spreadsNewlyHiding(hidingBefore, *album))})
        if (!notice.isEmpty())
            notices << notice;
    if (!notices.isEmpty())
        QTimer::singleShot(0, this, [notice = notices.join(QStringLiteral("\n\n"))] { MessageSink::show(notice); });
}

bool WindowMain::_FileChangeAlbumSize_Action()
{
    if (!currentProject) {
        // Said once, and no window to resize nothing in.
        AlbumFormParts::sayNoAlbumToResize();
        return true;
    }
    // Asked when there is something unsaved; Cancel, or a save that did
    // not happen, stops here.
    if (askToSaveIfChanged())
        return true;
    auto* dialog = new WindowResizeAlbum(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->CCCustomAlbum1()->forNewAlbum = false;
    dialog->CCCustomAlbum1()->setup();
    if (newAlbumForms().setupPresetForm)
        newAlbumForms().setupPresetForm(dialog->CCPresetAlbum1());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return true;
}

// Bringing an album just read into the window, and the album shown before
// back when its first layout or drawing fails.
#include "albums/AlbumRelease.h"
#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "render/SpreadPicture.h"

#include <QFileInfo>
#include <exception>
#include <new>

namespace {

const QString kOpenFailed = QStringLiteral(
    "There was an error opening that project. Can you please send that project to our support team?");

// The one message for an album whose first drawing threw, by what it threw.
QString drawingFailureText(const std::exception_ptr& thrown, const QString& path)
{
    const QString name = QStringLiteral("\u201C") + QFileInfo(path).fileName() + QStringLiteral("\u201D");
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return name + QStringLiteral(" was not opened: the computer ran out of memory while drawing it.");
    } catch (const NilObjectException&) {
        return kOpenFailed;
    } catch (const FolvaneException& e) {
        return name + QStringLiteral(" was not opened: ") + e.message();
    } catch (const std::exception& e) {
        return name + QStringLiteral(" was not opened: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return kOpenFailed;
}

} // namespace

bool WindowMain::showOpenedAlbum(const std::shared_ptr<FolvaneProject>& album, const QString& path,
                                 const QList<PhotosGone::FaultyPhoto>& photosFaulty)
{
    // Held, not taken apart, until the album read has been drawn.
    std::shared_ptr<FolvaneProject> before = currentProject;
    const QString viewBefore = ccState;
    const qint64 spreadBefore = before ? before->currentSpreadIndex : 0;
    std::exception_ptr failure;
    bool shown = true;
    try {
        // Its drawing's failures reach this frame rather than leaving the
        // canvas empty.
        const SpreadRender::FailuresThrown thrown;
        // One look at each photo's file for the whole of the album's first
        // showing: its layout, the pictures its canvas asks for and its
        // first drawing each ask about every photo of the spread, and a
        // group of many photos whose files are gone would otherwise look for
        // each of them at every one of those questions.
        const Layer::FrameReadsOnce lookOnce;
        // The first showing of a very large group takes seconds: the window
        // answers meanwhile, the user's input held but for the quit keys,
        // and a quit ends the showing (GuiGiveWay).
        shown = GuiGiveWay::run([this] { answerWhileBusy(); },
                                [&] {
                                    takeAlbum(album);
                                    setWindowTitle(albumTitle());
                                    ccState = QStringLiteral("Folvane");
                                    SetCurrentContainerControl();
                                    // Before the album is drawn, which then shows them missing.
                                    m_editor->tellPhotosGoneAtOpening(photosFaulty);
                                    loadAlbumIntoEditor();
                                });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown) {
        // A quit came during the showing: the album read is not opened (its
        // file is as it was), nor is the one before shown again (it was
        // asked about before the read was taken); the window shows no album
        // and the quit goes on, asking nothing more.
        m_editor->loadingProject = false;
        takeAlbum(nullptr);
        setWindowTitle(albumTitle());
        ccState = QStringLiteral("ZuvoDivi");
        SetCurrentContainerControl();
        AlbumRelease::inTheBackground(std::move(before));
        return false;
    }
    if (!failure) {
        AlbumRelease::inTheBackground(std::move(before));
        return true;
    }
    // The album read goes (taken apart beside the window); the one before
    // comes back as it was left, on its spread.
    try {
        takeAlbum(before);
        setWindowTitle(albumTitle());
        ccState = viewBefore;
        if (currentProject) {
            loadAlbumIntoEditor();
            if (spreadBefore > 0 && spreadBefore < currentProject->Spreads.size())
                m_editor->loadFolvaneProjectCurrentSpread(spreadBefore, true);
        }
        SetCurrentContainerControl();
    } catch (...) {
        // Not even that one can be drawn now: the window shows no album.
        takeAlbum(nullptr);
        setWindowTitle(albumTitle());
        ccState = QStringLiteral("ZuvoDivi");
        SetCurrentContainerControl();
    }
    Answers::notice(drawingFailureText(failure, path));
    return false;
}

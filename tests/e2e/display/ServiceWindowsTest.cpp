// The windows that follow work done with a service, on a real display with
// a window manager, against the fake services: the gallery window (an
// upload to PhotoShelter and the file-only export), the proofing window (an
// album's upload while Galvo makes the album, while its spreads go up, and
// a linked album's sync) and the software update's window (its download).
// Each is opened with its work held (a reply the fake holds back, the
// export held before its first spread) and ended each way while it shows;
// a quit ends the program without a box of how far the work got.
#include "support/Patience.h"
#include "WorkWindowRounds.h"

#include "gallery/GalleryUploadRun.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/CCGalleryOther.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "model/FolvaneProject.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ProofingSetup.h"
#include "proofing/StoppedAlbumInsert.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/WindowGalvo.h"
#include "shell/AnswerPresenter.h"
#include "ui/WindowKeyboard.h"
#include "widgets/WQTextArea.h"
#include "support/FakeGalleryServer.h"
#include "support/FakeProofingServer.h"
#include "support/UpdatePackageKit.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateContext.h"
#include "update/UpdateDownloadThread.h"
#include "update/WindowUpdateManual.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>
#include <QLabel>
#include <QThread>

#include <iostream>
#include <utility>

namespace {

using namespace WorkWindowRounds;
using GalleryFault = FakeGalleryServer::Fault;
using ProofingFault = FakeProofingServer::Fault;

const QString kGalleryEmail = QStringLiteral("pat@studio.test");
const QString kGalleryPassword = QStringLiteral("s3cret");
const QByteArray kUpdateSize = "/downloadfiles/folvane/installerFileSize.php";
const QByteArray kUpdateArchive = "/downloadfiles/folvane/Folvane2.zip";
const QByteArray kUpdateSignature = "/downloadfiles/folvane/Folvane2.zip.sig";

class ServiceWindows : public Fixture {
public:
    ServiceWindows()
    {
        // The held work is let go (its replies sent) as soon as a path, or
        // the test's patience, says so.
        releaser.setInterval(5);
        QObject::connect(&releaser, &QTimer::timeout, &releaser, [this] {
            if (released && whenReleased)
                std::exchange(whenReleased, {})();
        });
        releaser.start();
    }

    void SetUp() override
    {
        gallery.pointProgramHere();
        gallery.addPhotoShelterAccount(kGalleryEmail, kGalleryPassword);
        gallery.addGallery(QString(), QStringLiteral("Album Proofs"));
        // The proofing service is the maker's server too: the version file
        // and the update's download come from it.
        proofing.pointProgramHere();
        proofing.setLateHold(40000);
        qputenv("FOLVANE_SETTING_UPDATEPUBLICKEY", key.publicPemOneLine().toUtf8());
        qputenv("FOLVANE_SETTING_UPDATESTALLSECONDS", "120");
        Proofing::install(app.proofingHost());
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { told << text; });
        // A save waits for a sync under way to end (the save sheet, taken
        // by its own test): here the quit itself has to stop the work.
        saveAnswerAtQuit = 1;
        Fixture::SetUp();
    }

    void TearDown() override
    {
        Fixture::TearDown();
        Proofing::uninstall();
        PlainMessageBox::setPresenter({});
        for (const QStringList& lines : {gallery.settingsLines(), proofing.settingsLines()})
            for (const QString& line : lines)
                qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
        qunsetenv("FOLVANE_SETTING_UPDATEPUBLICKEY");
        qunsetenv("FOLVANE_SETTING_UPDATESTALLSECONDS");
    }

    void endRound() override
    {
        if (whenReleased)
            std::exchange(whenReleased, {})();
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, GalleryFault::None);
        gallery.releaseLate();
        GalleryUploadRun::setBeforeEachSpread({});
        for (const char* script : {"galvoinsertalbum.php", "galvoaddspread.php", "galvoupdatespreadimage.php"})
            proofing.setFault(QString::fromLatin1(script), ProofingFault::None);
        proofing.releaseLate();
        // An album insert a stopped upload left to its answer has had it.
        RealDisplay::waitFor([this] { return !StoppedAlbumInsert::instance().awaited(albumFile); }, Patience::kMs);
        UnansweredWork::clear();
        GalvoAccount::instance().signOut();
        if (app.wm)
            app.wm->ThreadDownloadUpdate()->waitUntilDone(20000);
        clearUpdate();
    }

    // --- the gallery window

    WindowGallery* openGallery(const QString& service)
    {
        WindowMain* window = openSavedAlbum();
        window->ZSCyborgButtonGalleries_Action();
        WindowGallery* shown = WindowGallery::existing();
        EXPECT_TRUE(shown);
        if (!shown)
            return nullptr;
        CCGalleryChoices* choices = shown->CCGalleryChoices1();
        choices->ZSPopupGalleryCompanies()->setCurrentText(service);
        choices->ZSPopupGalleryCompanies_Change(service);
        choices->Textfieldusername()->setTextDefault(kGalleryEmail);
        choices->Textfieldpassword()->setTextDefault(kGalleryPassword);
        choices->ZSButtonPictureOK_Action();
        return shown;
    }

    // --- the proofing window

    // Signs in to a fresh account of the proofing service (so that no
    // round's albums count towards another's), shows the proofing window
    // and waits for its face.
    WindowGalvo* openProofing(bool linked)
    {
        WindowMain* window = openSavedAlbum();
        const QString email = QStringLiteral("anna%1@studio.test").arg(++accounts);
        const qint64 account = proofing.addAccount(email, QStringLiteral("secret"), QStringLiteral("Anna"));
        EXPECT_TRUE(ProofingLogin::store(email, QStringLiteral("secret")));
        if (linked) {
            window->currentProject->GalvoAlbID =
                proofing.addAlbum(account, QStringLiteral("Walk"), QStringLiteral("carl@client.test"),
                                  QStringLiteral("Carl"), QStringLiteral("rings"));
            EXPECT_TRUE(window->currentProject->save(false, QString()));
        }
        window->ZSCyborgButtonAlbumGalvo_Action();
        WindowGalvo* shown = WindowGalvo::existing();
        EXPECT_TRUE(shown);
        if (!shown)
            return nullptr;
        CCKestrixUpload* panel = shown->CCKestrixUpload1();
        EXPECT_TRUE(RealDisplay::waitFor([panel, linked] {
            return !(linked ? panel->CanvasExisting() : panel->CanvasNew())->isHidden();
        })) << told.join(" | ").toStdString();
        return shown;
    }

    // The new album's upload, with the reply of `held` held back.
    WindowGalvo* uploadNewAlbum(const QString& held, Path path)
    {
        WindowGalvo* shown = openProofing(false);
        if (!shown)
            return nullptr;
        CCKestrixUpload* panel = shown->CCKestrixUpload1();
        panel->TextFieldAlbumName()->setTextDefault(QStringLiteral("Walk"));
        panel->TextFieldClientName()->setTextDefault(QStringLiteral("Carl"));
        panel->TextFieldClientEmail()->setTextDefault(QStringLiteral("carl@client.test"));
        panel->TextFieldClientPassword()->setTextDefault(QStringLiteral("rings"));
        panel->VQCheckBox1()->setState(false);
        holdProofing(held, path);
        panel->ZSButtonPictureUpload_Action();
        EXPECT_TRUE(RealDisplay::waitFor([this] { return proofing.lateRepliesHeld() > lateBefore; }))
            << told.join(" | ").toStdString();
        return shown;
    }

    // The reply of `script` is held; once let go, the work goes on (the
    // next spread refused with a 500 on the failure's path).
    void holdProofing(const QString& script, Path path)
    {
        lateBefore = proofing.lateRepliesHeld();
        proofing.setFault(script, ProofingFault::Late);
        whenReleased = [this, script, path] {
            proofing.setFault(script, ProofingFault::None);
            if (path == Path::Failure)
                proofing.setFault(QStringLiteral("galvoaddspread.php"), ProofingFault::ServerError);
            proofing.releaseLate();
        };
    }

    // --- the update window

    // A newer free version on the maker's server, its package's download
    // held until the path lets it go (a 500 on the failure's path).
    void serveUpdate(Path path)
    {
        const UpdateContext& running = updateContext();
        const int minor = running.minorVersion < 9 ? running.minorVersion + 1 : running.minorVersion;
        const int bug = running.minorVersion < 9 ? 0 : running.bugVersion + 1;
        const QByteArray version = "majorversionforreal=" + QByteArray::number(running.majorVersion)
                                   + "<newItem>minorversionforreal=" + QByteArray::number(minor)
                                   + "<newItem>bugversionforreal=" + QByteArray::number(bug);
        proofing.setReplyText(QStringLiteral("softwareupdate.txt"), version);
        const QByteArray zip = UpdatePackageKit::packageZip(QStringLiteral("%1.%2.%3")
                                                                .arg(running.majorVersion)
                                                                .arg(minor)
                                                                .arg(bug));
        proofing.http().setReply(kUpdateSize, FakeHttpServer::Reply::text(QByteArray::number(zip.size())));
        proofing.http().setReply(kUpdateSignature, FakeHttpServer::Reply::text(key.sign(zip)));
        archiveAsked = false;
        proofing.http().setHandler(kUpdateArchive, [this, zip, path](const FakeHttpServer::Request&) {
            archiveAsked = true;
            while (!released)
                QThread::msleep(2);
            return path == Path::Failure ? FakeHttpServer::Reply::withStatus(500, "<html>500</html>")
                                         : FakeHttpServer::Reply::text(zip);
        });
    }

    void clearUpdate()
    {
        const QString version = SoftwareUpdate::state().currentOnlineVersion.get();
        if (!version.isEmpty())
            for (const QString& file : {SoftwareUpdate::archivePath(version), SoftwareUpdate::signaturePath(version),
                                        SoftwareUpdate::partialPath(version)})
                QFile::remove(file);
        SoftwareUpdate::resetState();
        proofing.setReplyText(QStringLiteral("softwareupdate.txt"), QByteArray());
    }

    FakeGalleryServer gallery;
    FakeProofingServer proofing;
    UpdatePackageKit::KeyPair key;
    QTimer releaser;
    std::function<void()> whenReleased;
    std::atomic<bool> archiveAsked{false};
    std::atomic<bool> exportHeld{false};
    int lateBefore = 0;
    int accounts = 0;
};

template <class T>
T* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

CCKestrixUpload* panelOf(QWidget* window)
{
    return static_cast<WindowGalvo*>(window)->CCKestrixUpload1();
}

// The proofing window after a failure: nothing runs, and it shows its face
// for the photographer to try again.
bool proofingIdle(ServiceWindows&, QWidget* window)
{
    return !panelOf(window)->working() && window->isVisible();
}

const std::vector<WindowCase<ServiceWindows>> kWindows = {
    {"the gallery window's upload",
     [](ServiceWindows& test, Path path) -> QWidget* {
         WindowGallery* shown = test.openGallery(QStringLiteral("PhotoShelter"));
         if (!shown)
             return nullptr;
         CCGallery* panel = shown->CCGallery1();
         EXPECT_EQ(shown->ccstate(), "gallery") << test.told.join(" | ").toStdString();
         panel->setProgressInterval(20);
         for (int row = 0; row < panel->ListCount(); ++row)
             if (panel->CellText(row) == "Album Proofs")
                 panel->JSONList()->setListIndex(row);
         const int before = test.gallery.lateRepliesHeld();
         test.gallery.setFault(FakeGalleryServer::Endpoint::Upload, GalleryFault::Late);
         test.whenReleased = [&test, path] {
             // The next spread is refused on the failure's path: the run
             // ends with what went up.
             test.gallery.setFault(FakeGalleryServer::Endpoint::Upload,
                                   path == Path::Failure ? GalleryFault::Refused : GalleryFault::None);
             test.gallery.releaseLate();
         };
         panel->ZSButtonPictureUpload_Action();
         EXPECT_TRUE(RealDisplay::waitFor([&] { return test.gallery.lateRepliesHeld() > before; }))
             << test.told.join(" | ").toStdString();
         return shown;
     },
     [](ServiceWindows&, QWidget* window) { static_cast<WindowGallery*>(window)->CCGallery1()->ZSButtonPictureCancel_Action(); },
     {},
     // A run that did not get every spread up leaves the window open, for
     // Upload again.
     [](Path path) { return path == Path::Failure; },
     [](ServiceWindows&, QWidget* window) {
         return !static_cast<WindowGallery*>(window)->CCGallery1()->uploadRun()->running();
     }},
    {"the gallery window's file-only export",
     [](ServiceWindows& test, Path path) -> QWidget* {
         WindowGallery* shown = test.openGallery(QStringLiteral("Other ..."));
         if (!shown)
             return nullptr;
         EXPECT_EQ(shown->ccstate(), "other");
         FolvaneProject* album = test.app.wm->currentProject.get();
         const QString folder = QDir(test.app.prefs->getZeelFolder(album->getSafeProjectName()))
                                    .filePath(CCGalleryOther::kFolderName);
         test.exportHeld = false;
         GalleryUploadRun::setBeforeEachSpread([&test, path, folder](int spread, const std::function<bool()>& stopped) {
             if (spread != 0)
                 return;
             test.exportHeld = true;
             while (!test.released && !stopped())
                 QThread::yieldCurrentThread();
             // The folder the spreads go into has gone: none is written.
             if (path == Path::Failure)
                 QDir(folder).removeRecursively();
         });
         shown->CCGalleryOther1()->ZSButtonPictureUpload_Action();
         EXPECT_TRUE(RealDisplay::waitFor([&] { return test.exportHeld.load(); })) << test.told.join(" | ").toStdString();
         return shown;
     },
     [](ServiceWindows&, QWidget* window) {
         static_cast<WindowGallery*>(window)->CCGalleryOther1()->ZSButtonPictureCancel_Action();
     }},
    {"the proofing window, while Galvo makes the album",
     [](ServiceWindows& test, Path path) -> QWidget* {
         return test.uploadNewAlbum(QStringLiteral("galvoinsertalbum.php"), path);
     },
     [](ServiceWindows&, QWidget* window) { panelOf(window)->ZSButtonPicture4_Action(); },
     {},
     [](Path path) { return path == Path::Failure; },
     proofingIdle},
    {"the proofing window, while the album's spreads go up",
     [](ServiceWindows& test, Path path) -> QWidget* {
         return test.uploadNewAlbum(QStringLiteral("galvoaddspread.php"), path);
     },
     [](ServiceWindows&, QWidget* window) { panelOf(window)->ZSButtonPicture4_Action(); },
     {},
     [](Path path) { return path == Path::Failure; },
     proofingIdle},
    {"the proofing window's sync",
     [](ServiceWindows& test, Path path) -> QWidget* {
         WindowGalvo* shown = test.openProofing(true);
         if (!shown)
             return nullptr;
         CCKestrixUpload* panel = shown->CCKestrixUpload1();
         panel->VQCheckBox2()->setState(false);
         test.lateBefore = test.proofing.lateRepliesHeld();
         test.proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"), ProofingFault::Late);
         test.whenReleased = [&test, path] {
             test.proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"),
                                    path == Path::Failure ? ProofingFault::ServerError : ProofingFault::None);
             test.proofing.releaseLate();
         };
         panel->ZSButtonPictureSynch_Action();
         EXPECT_TRUE(RealDisplay::waitFor([&] { return test.proofing.lateRepliesHeld() > test.lateBefore; }))
             << test.told.join(" | ").toStdString();
         return shown;
     },
     [](ServiceWindows&, QWidget* window) { panelOf(window)->ZSButtonPicture5_Action(); },
     {},
     [](Path path) { return path == Path::Failure; },
     proofingIdle},
    {"the update window's download",
     [](ServiceWindows& test, Path path) -> QWidget* {
         WindowMain* window = test.openSavedAlbum();
         test.serveUpdate(path);
         if (QAction* update = window->menus()->item(QStringLiteral("HelpSoftwareUpdate")))
             update->trigger();
         WindowUpdateManual* shown = shownWindow<WindowUpdateManual>();
         EXPECT_TRUE(shown);
         EXPECT_TRUE(RealDisplay::waitFor([&] { return test.archiveAsked.load(); }))
             << (shown ? shown->Label1()->text().toStdString() : std::string());
         return shown;
     },
     // Cancel closes the window; the download goes on without it.
     [](ServiceWindows&, QWidget* window) { static_cast<WindowUpdateManual*>(window)->ZSButtonCancel_Action(); },
     {},
     // The window says how the download ended until it is closed.
     [](Path path) { return path == Path::Done || path == Path::Failure; },
     [](ServiceWindows&, QWidget* window) {
         const QString line = static_cast<WindowUpdateManual*>(window)->LabelStatus()->text();
         return line == "Download complete" || line.startsWith("The update could not be downloaded");
     }},
};

TEST_F(ServiceWindows, EveryWindowThatFollowsAServiceEndsOnEveryPath)
{
    runRounds<ServiceWindows>(*this, kWindows);
}

// The box that ends a new album's upload, or a linked album's sync, with
// its mail to the client takes Return the moment it is on the screen with
// the keyboard (Escape closes no message box: only its buttons and Return
// answer it), while the chain's last work (the album file's
// revision, sent before the mail) is still on its way and its answer comes
// in.
TEST_F(ServiceWindows, TheBoxThatEndsAnUploadOrASyncTakesReturnAtOnce)
{
    const struct {
        const char* chain;
        bool linked;
        std::function<void(CCKestrixUpload&)> start;
    } chains[] = {
        {"an upload", false,
         [](CCKestrixUpload& panel) {
             panel.TextFieldAlbumName()->setTextDefault(QStringLiteral("Walk"));
             panel.TextFieldClientName()->setTextDefault(QStringLiteral("Carl"));
             panel.TextFieldClientEmail()->setTextDefault(QStringLiteral("carl@client.test"));
             panel.TextFieldClientPassword()->setTextDefault(QStringLiteral("rings"));
             panel.VQCheckBox1()->setState(true);
             panel.CCTextFieldSubject()->setTextDefault(QStringLiteral("Your album"));
             panel.TextAreaBody()->setPlainText(QStringLiteral("Hi Carl, it is ready."));
             panel.ZSButtonPictureUpload_Action();
         }},
        {"a sync", true,
         [](CCKestrixUpload& panel) {
             panel.TextFieldClientEmailExisting()->setTextDefault(QStringLiteral("carl@client.test"));
             panel.VQCheckBox2()->setState(true);
             panel.CCTextFieldSubjectExisting()->setTextDefault(QStringLiteral("Your album"));
             panel.TextAreaBodyExisting()->setPlainText(QStringLiteral("Hi Carl, it is ready."));
             panel.ZSButtonPictureSynch_Action();
         }},
    };
    for (const auto& chain : chains) {
        // The box says what the chain did: a new album uploaded, a linked
        // one synced.
        const QString synced = chain.linked ? QStringLiteral("Album synced and email sent ;-)")
                                            : QStringLiteral("Album uploaded and email sent ;-)");
        for (const char* key : {"Return"}) {
            SCOPED_TRACE(std::string(chain.chain) + ", " + key);
            WindowGalvo* shown = openProofing(chain.linked);
            ASSERT_TRUE(shown);
            CCKestrixUpload* panel = shown->CCKestrixUpload1();
            // That box is the real one; every other question is answered as
            // the fixture answers it.
            Answers::setTestHook([this, &synced](const Question& q) {
                told << q.text;
                return q.text == synced ? AnswerPresenter::present(q) : Answer{true, 0, {}};
            });
            proofing.setFault(QStringLiteral("galvoaddVQPrevision.php"), ProofingFault::Late);
            const int heldBefore = proofing.lateRepliesHeld();
            bool revisionOut = false;

            QPointer<QWidget> box;
            bool typed = false;
            bool forced = false;
            qint64 answeredInMs = -1;
            QElapsedTimer sinceTyped;
            QElapsedTimer sinceSeen;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
                // The box has gone (it lives on the stack of its question).
                if (typed && (!box || !box->isVisible())) {
                    if (answeredInMs < 0)
                        answeredInMs = sinceTyped.elapsed();
                    return;
                }
                if (!box) {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (!modal || modal == shown || !modal->isVisible() || !modal->windowHandle()
                        || !modal->windowHandle()->isExposed())
                        return;
                    box = modal;
                    sinceSeen.start();
                }
                if (!typed && RealDisplay::hasTheKeyboard(box) && WindowKeyboard::takesAnswerKeys(box)) {
                    // The revision's answer comes in as the key is typed.
                    revisionOut = proofing.lateRepliesHeld() > heldBefore;
                    proofing.setFault(QStringLiteral("galvoaddVQPrevision.php"), ProofingFault::None);
                    proofing.releaseLate();
                    typed = true;
                    sinceTyped.start();
                    EXPECT_TRUE(RealDisplay::type(QString::fromLatin1(key)));
                    return;
                }
                // A box the key did not answer (or that never had the keyboard)
                // is closed by code, so that the test goes on.
                if (!forced && ((typed && sinceTyped.elapsed() > Patience::kMs) || sinceSeen.elapsed() > Patience::kMs)) {
                    forced = true;
                    if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                        dialog->done(QDialog::Accepted);
                }
            });
            watch.start(5);
            chain.start(*panel);
            EXPECT_TRUE(RealDisplay::waitFor([&] { return answeredInMs >= 0 || forced; }, Patience::kMs))
                << told.join(" | ").toStdString();
            watch.stop();
            EXPECT_TRUE(told.contains(synced)) << told.join(" | ").toStdString();
            EXPECT_TRUE(typed) << "the box never had the keyboard";
            EXPECT_TRUE(revisionOut) << "the album file's revision had had its answer before the key";
            EXPECT_FALSE(forced) << key << " did not answer the box";
            // What "at once" measured, for the log.
            std::cout << chain.chain << ": " << key << " answered the box in " << answeredInMs << " ms" << std::endl;
            // The next key in a program started anew, as each test's is.
            released = true;
            endRound();
            Answers::setTestHook({});
            resetProgram(app);
            released = false;
            told.clear();
            startProgram();
        }
    }
}

} // namespace

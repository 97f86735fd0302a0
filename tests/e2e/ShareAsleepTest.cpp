// Albums on a share that does not answer (a server gone to sleep, an sshfs
// whose link dropped; here a FUSE disk whose daemon is stopped) hold nothing
// of the window. A start with a recent album there shows the window and the
// other albums; a Save of an album on the local disk writes it and the
// window goes on, while the list of the album files saved linked to Galvo,
// one of which lies on the share, is looked through beside it; the quit
// says what it waits for, naming that file, and Quit Now ends the wait.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "app/Answers.h"
#include "app/LooksBeside.h"
#include "mainwindow/WindowMain.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "output/WindowZeelProgress.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "proofing/LinkedFiles.h"
#include "proofing/ProofingSetup.h"
#include "shell/App.h"
#include "shell/QuitWait.h"
#include "suppliers/SupplierPreferences.h"
#include "support/FakeHttpServer.h"
#include "support/HeldMount.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::waitFor;
using AlbumTestParts::writeTextFile;

class ShareAsleep : public ::testing::Test {
protected:
    ShareAsleep() : app(*App::instance()) {}

    void SetUp() override
    {
        qputenv("FOLVANE_SETTING_SERVERADDRESS", server.url(QString()).toUtf8());
        // As the program's main installs it: a save records its link.
        Proofing::install(app.proofingHost());
        Answers::setTestHook([this](const Question& q) {
            told << q.text;
            Answer answer;
            if (q.kind == Question::Kind::OpenFile && !fileChosen.isEmpty()) {
                answer.accepted = true;
                answer.path = fileChosen;
            }
            return answer;
        });
    }

    void TearDown() override
    {
        Answers::setTestHook({});
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
        LooksBeside::waitForDone();
        Proofing::uninstall();
        resetProgram(app);
    }

    WindowMain* mainWindow()
    {
        app.createMainWindow();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<WindowMain*>(widget); main && !main->closedForGood())
                return main;
        return nullptr;
    }

    TempHome home;
    FakeHttpServer server;
    App& app;
    QStringList told;
    // The file a file dialog answers, when one is set.
    QString fileChosen;
};

TEST_F(ShareAsleep, TheStartASaveAndTheQuitGoOnAndTheQuitNamesTheFileItWaitsFor)
{
    if (const QString why = HeldMount::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    HeldMount share(home.path() + QStringLiteral("/share"));
    ASSERT_TRUE(share.mounted());
    app.Event_Open();
    // An album on the share, opened lately and saved linked to Galvo's
    // album 7; another on the local disk.
    const QString asleep = share.path() + QStringLiteral("/Asleep.Folvane");
    ASSERT_TRUE(writeTextFile(asleep, albumXml(1200, 600, {{}}).replace("kestrixId=\"-1\"", "kestrixId=\"7\"")));
    LinkedFiles::written(asleep, 7);
    app.prefs->AddRecentProject(asleep);
    const QString local = home.path() + QStringLiteral("/Albums/Local.Folvane");
    ASSERT_TRUE(writeTextFile(local, albumXml(1200, 600, {{}, {}})));
    share.hold();

    WindowMain* window = mainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(share.waitForALook()) << (share.windowWaited() ? "the start waited for the share"
                                                                : "the start never looked at the recent album");
    ASSERT_TRUE(waitFor([&] { return window->startupDone(); }));

    window->OpenRecentProject(local);
    ASSERT_TRUE(waitFor([&] { return window->currentProject && window->currentProject->vqp == local; }));
    ASSERT_EQ(window->SaveProjectShared(), SaveResult::Saved);
    EXPECT_TRUE(window->currentProject->changes.wasSavedNSynched);
    ASSERT_TRUE(waitFor([&] { return !share.held() || share.looksWaiting() >= 2; }))
        << "the save never looked through the linked files";
    EXPECT_FALSE(share.windowWaited()) << "the window waited for the share";
    EXPECT_FALSE(LooksBeside::inTurnEnded());

    // The quit, as the process's end comes after the event loop.
    QString said;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &app, [&] {
        QWidget* wait = QuitWait::windowOnShow();
        if (!said.isEmpty() || !wait || wait->objectName() != QLatin1String("LinkedFilesAtQuit"))
            return;
        if (const QLabel* text = wait->findChild<QLabel*>())
            said = text->text();
        if (auto* quitNow = wait->findChild<QPushButton*>(QStringLiteral("QuitNow")))
            quitNow->click();
    });
    look.start(5);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(app.waitForTheLastWork(120000)) << "the end did not wait for the list of linked files";
    look.stop();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(asleep))) << said.toStdString();
    EXPECT_FALSE(QuitWait::windowOnShow()) << "the wait's window stayed";
    EXPECT_FALSE(share.windowWaited()) << "the window waited for the share";
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();

    // Once the share answers, the list is looked through whole.
    share.release();
    ASSERT_TRUE(waitFor([] { return LooksBeside::inTurnEnded(); }));
    EXPECT_EQ(LinkedFiles::all().size(), 1);
}

// An album on the local disk whose photos lie on a share that stopped
// answering: what looks at those photos' files (the window brought to the
// front again, a drawing after a change, a zeel's start) looks beside the
// window, which answers meanwhile; each photo keeps the state it had until
// the share answers, and then what was asked ends truly: the photo deleted
// meanwhile shows as missing, the zeel prints, the photo relinked takes its
// new file. A zeel pressed while an earlier look waits looks again once it
// answers: a photo deleted after that look passed it prints as missing.
TEST_F(ShareAsleep, APhotoOnAShareThatDoesNotAnswerIsLookedAtBesideTheWindow)
{
    if (const QString why = HeldMount::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    enum class Step { WindowActivated, ChangeDrawn, ZeelStarted, Relinked, ZeelAfterAnEarlierLook, ZeelAfterARelink };
    const struct {
        const char* name;
        Step step;
    } rows[] = {
        {"the window activated", Step::WindowActivated},
        {"a change drawn", Step::ChangeDrawn},
        {"a zeel started", Step::ZeelStarted},
        // The photo deleted lies on the local disk, before the share's in
        // the group, so that the window's look has passed it when it waits.
        {"a zeel pressed while the window's look waits, a photo deleted since", Step::ZeelAfterAnEarlierLook},
        // The album's photos lie on the local disk, the file chosen on the
        // share: the zeel waits for the relink's look, not its own.
        {"a zeel pressed while a relink's look waits", Step::ZeelAfterARelink},
        {"a photo relinked onto one there", Step::Relinked},
    };
    app.Event_Open();
    WindowMain* window = mainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return window->startupDone(); }));
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ++n;
        HeldMount share(home.path() + QStringLiteral("/share%1").arg(n));
        ASSERT_TRUE(share.mounted());
        const bool relinkedLocal = row.step == Step::ZeelAfterARelink;
        const QString kept = (relinkedLocal ? home.path() : share.path()) + QStringLiteral("/Kept%1.jpg").arg(n);
        const bool deletedLater = row.step == Step::ZeelAfterAnEarlierLook;
        const QString gone
            = (deletedLater || relinkedLocal ? home.path() : share.path()) + QStringLiteral("/Gone%1.jpg").arg(n);
        // The group's photos in the order their files are looked at.
        const int keptAt = deletedLater ? 1 : 0;
        const int goneAt = 1 - keptAt;
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(400, 300, 1).save(kept, "JPG", 90));
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(400, 300, 2).save(gone, "JPG", 90));
        const QString other = share.path() + QStringLiteral("/Other.jpg");
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(400, 300, 3).save(other, "JPG", 90));
        QString group = QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"2/0\" left=\"100\" top=\"100\" "
                                       "width=\"800\" UniqueId=\"g\">");
        for (const QString& photo : deletedLater ? QStringList{gone, kept} : QStringList{kept, gone})
            group += QStringLiteral("<layer zoomValue=\"100\" pictureImagePath=\"%1\"/>").arg(photo.toHtmlEscaped());
        group += QStringLiteral("</zeelgroup>");
        const QString album = home.path() + QStringLiteral("/Albums/Row%1.Folvane").arg(n);
        ASSERT_TRUE(writeTextFile(album, albumXml(1200, 600, {{group}}, AlbumTestParts::stripXml({kept, gone}))));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*window, album));
        ccZeel* editor = window->CCZeel1();
        ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
        const auto closeOnEveryPath = qScopeGuard([&] {
            share.release();
            LooksBeside::waitForDone();
            AlbumTestParts::closeAlbum(*window);
        });
        const LayerList items = editor->currentSpread->ZeelGroups.first()->baseLayer->sublayers;
        ASSERT_EQ(items.size(), 2);
        for (const LayerPtr& item : items)
            ASSERT_FALSE(item->origPicture().isNull()) << "a photo shows no picture of itself yet";
        // Deleted while the album is open, then the share stops answering.
        if (!deletedLater)
            ASSERT_TRUE(QFile::remove(gone));
        share.hold();

        const auto activate = [window] {
            QEvent activated(QEvent::WindowActivate);
            QApplication::sendEvent(window, &activated);
        };
        const auto drawChange = [editor] {
            editor->photosMayHaveChanged();
            editor->DrawPreview(true, -1);
        };
        switch (row.step) {
        case Step::WindowActivated:
            activate();
            break;
        case Step::ChangeDrawn:
            drawChange();
            break;
        case Step::ZeelStarted:
            emit editor->WQButtonZeel()->Action();
            break;
        case Step::Relinked:
        case Step::ZeelAfterARelink:
            for (const WQCellRef& cell : editor->ImageBrowser1()->cells)
                cell->selected = cell->filePath == kept;
            fileChosen = other;
            editor->ImageBrowser1_ContextualMenuAction(editor->ImageBrowser1(), QStringLiteral("Relink Image"));
            fileChosen.clear();
            break;
        case Step::ZeelAfterAnEarlierLook:
            activate();
            break;
        }
        EXPECT_TRUE(share.waitForALook()) << (share.windowWaited() ? "the window waited for the share"
                                                                    : "nothing looked at the share");
        // The same again while the look waits: no second look at the
        // files whose look waits (a look started takes its thread at once).
        if (row.step == Step::WindowActivated || row.step == Step::ChangeDrawn) {
            const int looking = LooksBeside::apart().activeThreadCount();
            row.step == Step::WindowActivated ? activate() : drawChange();
            EXPECT_EQ(LooksBeside::apart().activeThreadCount(), looking) << "the files were looked at again";
        }
        if (deletedLater)
            ASSERT_TRUE(QFile::remove(gone));
        if (deletedLater || relinkedLocal)
            emit editor->WQButtonZeel()->Action();
        // The window answers meanwhile, and the photos keep their state.
        bool answered = false;
        QTimer::singleShot(0, window, [&answered] { answered = true; });
        EXPECT_TRUE(waitFor([&] { return answered || !share.held(); }));
        EXPECT_TRUE(share.held()) << "the hold ended before the window answered";
        EXPECT_FALSE(items.at(goneAt)->photoMissing()) << "marked before its look answered";
        EXPECT_EQ(items.at(keptAt)->ImagePath, kept) << "relinked before its look answered";
        const bool zeeled = row.step == Step::ZeelStarted || deletedLater || relinkedLocal;
        if (zeeled) {
            EXPECT_TRUE(waitFor([&] {
                return editor->LabelStatus()->text().startsWith(QStringLiteral("Waiting for the disk")) || !share.held();
            })) << "the wait for the share is not said";
            EXPECT_TRUE(window->zeelATronEntireProcessList()) << "the album is not held for the zeel";
        }

        share.release();
        if (row.step == Step::Relinked || relinkedLocal) {
            EXPECT_TRUE(waitFor([&] { return items.at(keptAt)->ImagePath == other; })) << "never relinked";
        } else if (!zeeled) {
            EXPECT_TRUE(waitFor([&] { return items.at(goneAt)->photoMissing(); }))
                << "the deleted photo never showed missing";
            EXPECT_FALSE(items.at(keptAt)->photoMissing());
        }
        if (zeeled) {
            // Marked before the run took the album's copy: the run prints
            // the missing-file picture, never the picture held of it.
            bool markedAtTheStart = false;
            bool relinkedAtTheStart = false;
            EXPECT_TRUE(waitFor([&] {
                if (!editor->zeelWaitsForItsPhotos() && !markedAtTheStart) {
                    markedAtTheStart = items.at(goneAt)->photoMissing();
                    relinkedAtTheStart = items.at(keptAt)->ImagePath == other;
                }
                return !editor->zeelWaitsForItsPhotos();
            })) << "the zeel never started";
            EXPECT_TRUE(markedAtTheStart) << "the run started with the deleted photo shown as there";
            if (relinkedLocal)
                EXPECT_TRUE(relinkedAtTheStart) << "the run started before the relink chosen first";
            EXPECT_FALSE(items.at(keptAt)->photoMissing());
            EXPECT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); })) << "the run did not end";
            // It printed the photo there and named the one deleted.
            QStringList prints;
            QString said;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<WindowZeelProgress*>(widget); progress && progress->isVisible()) {
                    prints << QDir(progress->zeelFolder).entryList(QDir::Files);
                    said += progress->warningsText();
                    progress->close();
                }
            EXPECT_FALSE(prints.isEmpty()) << "the run printed nothing; it said " << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("File not found: ") + QDir::toNativeSeparators(gone)))
                << said.toStdString();
        }
        EXPECT_FALSE(share.windowWaited()) << "the window waited for the share";
        // The relink is a change to the album: saved, so that it closes
        // for the next row without a question.
        if (relinkedLocal)
            EXPECT_EQ(window->SaveProjectShared(), SaveResult::Saved);
    }
}

} // namespace

// Every named picture the program asks for while its windows are shown and
// its buttons pass through their states has artwork: a control whose picture
// is missing is drawn as an empty box and cannot be found by the user. The
// main window is opened on an album and walked with each right-panel tab;
// the windows that open from it (settings, send settings, progress, message
// boxes, a tip) are made and drawn too. Each button's faces must also fit
// inside the button they are drawn on.
#include "ProgramReset.h"
#include "NewAlbum.h"

#include "app/AppContext.h"
#include "app/FirstRunTips.h"
#include "shell/App.h"
#include "shell/ZSMsgBoxWindow.h"
#include "editor/ccZeel.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryOther.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/WindowMain.h"
#include "slideshow/WindowIPS.h"
#include "model/FolvaneProject.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "prefs/ui/SettingsCommands.h"
#include "prefs/ui/WindowSendSettings.h"
#include "prefs/ui/WindowSettings.h"
#include "proofing/ui/WindowGalvo.h"
#include "proofing/ui/WindowGalvoLogin.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool hasVisiblePixel(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) > 0)
                return true;
    }
    return false;
}

QString describe(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Draws the window, then each of its buttons in every state (a button asks
// for its pictures as it paints), and notes every face that does not fit
// inside its button.
void walk(QWidget* window, QStringList& overflowing)
{
    window->grab();
    const auto fits = [&](const QWidget* button, const QImage& face, const char* state) {
        if (!face.isNull() && (face.width() > button->width() || face.height() > button->height()))
            overflowing << QStringLiteral("%1 (%2): %3x%4 in %5x%6")
                               .arg(describe(button), QLatin1String(state))
                               .arg(face.width())
                               .arg(face.height())
                               .arg(button->width())
                               .arg(button->height());
    };
    for (ButtonStateMachine* button : window->findChildren<ButtonStateMachine*>()) {
        const QString kept = button->state();
        for (const char* state : {"up", "hover", "down"}) {
            button->setState(QString::fromLatin1(state));
            button->grab();
        }
        button->setState(kept);
        if (auto* icon = qobject_cast<ZSButtonIcon*>(button)) {
            fits(icon, icon->iconPictureUp, "up");
            fits(icon, icon->iconPictureHover, "hover");
            fits(icon, icon->iconPictureDown, "down");
        } else if (auto* face = qobject_cast<ZSButtonPicture*>(button)) {
            fits(face, face->pictureUp, "up");
            fits(face, face->pictureHover, "hover");
            fits(face, face->pictureDown, "down");
        }
    }
}

class PictureArtwork : public ::testing::Test {
protected:
    PictureArtwork() : app(*App::instance()) {}

    void SetUp() override { app.Event_Open(); }

    void TearDown() override
    {
        resetProgram(app);
    }

    QString writeAlbum()
    {
        NewAlbum::Request request;
        request.projectFile = home.path() + QStringLiteral("/Albums/Artwork.Folvane");
        request.spreadSize = QSize(1200, 600);
        request.dpi = 100;
        request.spreads = 2;
        QString error;
        EXPECT_TRUE(NewAlbum::writeAlbum(request, error)) << error.toStdString();
        return request.projectFile;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

TEST_F(PictureArtwork, EveryPictureTheWindowsAskForHasArtworkThatFitsItsButton)
{
    QStringList overflowing;

    app.createMainWindow();
    for (int i = 0; i < 2000 && !(app.wm && app.wm->startupDone()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    window->show();
    QApplication::processEvents();
    // The home screen: the new-album panel on a first start, then the list
    // with an album on its card.
    walk(window, overflowing);
    const QString album = writeAlbum();
    app.prefs->AddRecentProject(album);
    window->ccState = QStringLiteral("ZuvoDivi");
    window->SetCurrentContainerControl();
    QApplication::processEvents();
    walk(window, overflowing);
    window->OpenRecentProject(album);
    ASSERT_TRUE(window->currentProject);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->isVisible());
    for (const char* tab : {"tools", "feedback", "layouts"}) {
        editor->setRightPanelState(QString::fromLatin1(tab));
        QApplication::processEvents();
        walk(window, overflowing);
    }

    // The proofing view: its window and, without a stored login, the
    // sign-in window.
    window->ZSCyborgButtonAlbumGalvo_Action();
    QApplication::processEvents();
    ASSERT_TRUE(WindowGalvo::existing());
    walk(WindowGalvo::existing(), overflowing);
    ASSERT_TRUE(WindowGalvoLogin::existing());
    walk(WindowGalvoLogin::existing(), overflowing);
    WindowGalvoLogin::existing()->ZSButtonPicture2_Action();
    QApplication::processEvents();
    EXPECT_EQ(window->ccState, "Folvane");

    // The gallery view: the service choice, then the upload panel with its
    // tree (a status row without an account, which has no picture; then a
    // folder, selected, and a gallery).
    window->ZSCyborgButtonGalleries_Action();
    QApplication::processEvents();
    ASSERT_TRUE(WindowGallery::existing());
    walk(WindowGallery::existing(), overflowing);
    WindowGallery::existing()->setccstate(QStringLiteral("gallery"), QString());
    QApplication::processEvents();
    walk(WindowGallery::existing(), overflowing);
    CCGallery* upload = WindowGallery::existing()->CCGallery1();
    upload->DeleteAllRows();
    upload->AddFolder(QStringLiteral("Weddings"));
    upload->setCellTag(upload->LastIndex(), QJsonObject{{QStringLiteral("Uri"), QStringLiteral("/api/v2/folder/1")}});
    upload->AddRow(QStringLiteral("Album Proofs"));
    upload->JSONList()->setListIndex(0);
    QApplication::processEvents();
    walk(WindowGallery::existing(), overflowing);
    // The file-only export for each service without upload, with its logo.
    for (const char* service : {"Pixieset", "Pic-Time", "Pass"}) {
        auto record = std::make_shared<GalleryObject>();
        record->type = QString::fromLatin1(service);
        WindowGallery::existing()->CCGalleryOther1()->currentGO = record;
        WindowGallery::existing()->setccstate(QStringLiteral("other"), QString());
        QApplication::processEvents();
        walk(WindowGallery::existing(), overflowing);
    }
    WindowGallery::existing()->close();
    // The slideshow, its play button through its three faces.
    window->ZSCyborgButtonSlideShow_Action();
    QApplication::processEvents();
    WindowIPS* show = WindowIPS::existing();
    ASSERT_TRUE(show);
    walk(show, overflowing);
    show->WQButtonIconPlay_Action();
    for (int i = 0; i < 100 && show->playFace() != QLatin1String("slideshowreplay"); ++i)
        show->Timer1_Action();
    walk(show, overflowing);
    show->close();
    QApplication::processEvents();
    EXPECT_EQ(window->ccState, "Folvane");

    WindowSettings* settings = SettingsCommands::showSettings();
    QApplication::processEvents();
    walk(settings, overflowing);
    settings->hide();

    auto send = std::make_unique<WindowSendSettings>();
    send->show();
    QApplication::processEvents();
    walk(send.get(), overflowing);

    WindowZeelProgress progress;
    progress.show();
    walk(&progress, overflowing);
    progress.addWarningRow(QStringLiteral("A warning row"));
    progress.ConvertToWarnings();
    walk(&progress, overflowing);

    for (const bool yesNo : {false, true}) {
        ZSMsgBoxWindow box(QStringLiteral("A message"), yesNo, !yesNo);
        box.soundbeep = false;
        walk(&box, overflowing);
    }

    app.showTip(200, 200, QStringLiteral("Heading"), QStringLiteral("Body"), QStringLiteral("NE"), QString(), QString(),
                Globals::FirstRunTip::None);
    QApplication::processEvents();

    const QStringList asked = PictureResources::namesAskedFor();
    // The walk reached the controls of each part of the program.
    const QSet<QString> askedSet(asked.begin(), asked.end());
    for (const char* name : {"rightnavtoolselected", "rightnavfeedbackhover", "rightnavlayout", "drophere",
                             "texttool", "colorbox", "alignleft", "spreadbleed", "unlockmarginborder",
                             "imagenavseparator", "vqlogox2", "headingsettings", "greysendsettings", "greyopenfiles",
                             "bluewarning", "greyyes", "warningicon", "firstruntipok", "headingalbumgalvo",
                             "galvonotification", "galvonotificationread", "galvo", "galvologin", "greyok",
                             "Pixiesetlogo", "Pictimelogo", "Passlogo", "uploadgallery", "gallerynew", "gallerynewfolder", "gallery",
                             "galleryfolderblue", "slideshowplay", "slideshowpause",
                             "slideshowreplay", "Fullscreenescape"})
        EXPECT_TRUE(askedSet.contains(QString::fromLatin1(name))) << "never asked for: " << name;

    QStringList missing;
    for (const QString& name : asked)
        if (!hasVisiblePixel(PictureResources::picture(name)))
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << "no artwork for: " << missing.join(", ").toStdString();
    EXPECT_TRUE(overflowing.isEmpty()) << overflowing.join("; ").toStdString();
}

} // namespace

// Every window as a photographer sees it with the fonts the program is
// installed with: no text cut off by its control, shortened where the
// design does not shorten it, drawn as a box or covered by a picture; and
// every control the keyboard reaches with Tab showing the focus as its
// design has it: the desktop's focus ring where the design leaves the ring
// to the desktop, none elsewhere.
#include "support/Patience.h"
#include "ProgramReset.h"
#include "NewAlbum.h"

#include "albums/CCBaseCamp.h"
#include "albums/CCCustomAlbum.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"
#include "albums/CCPresetAlbum.h"
#include "albums/PaintedCanvas.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "albums/WindowResizeAlbum.h"
#include "app/AppContext.h"
#include "shell/App.h"
#include "shell/ZSMsgBoxWindow.h"
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "dialogs/DialogOpenersSetup.h"
#include "editor/ccZeel.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowAboutAlt.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowShortcuts.h"
#include "output/prefs/CCPrefOutput.h"
#include "prefs/ui/SettingsCommands.h"
#include "prefs/ui/WindowSettings.h"
#include "prefs/ui/ccPreferences.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/ProofingControls.h"
#include "proofing/ui/WindowEmailTemplates.h"
#include "proofing/ui/WindowGalvo.h"
#include "support/FakeGalleryServer.h"
#include "support/FakeProofingServer.h"
#include "update/WindowUpdateManual.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSPopup.h"
#include "prefs/Preferences.h"
#include "support/DrawnTextCheck.h"
#include "support/FocusMarkCheck.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "suppliers/SupplierPreferences.h"
#include "widgets/WQListbox.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/TipOverlay.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

namespace {

bool waitFor(const std::function<bool()>& done, int limitMs = Patience::kMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// The newest top-level window of the class, shown.
template <typename W>
W* opened()
{
    W* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible())
            found = typed;
    return found;
}

class LabelFit : public ::testing::Test {
protected:
    LabelFit() : app(*App::instance()) {}
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != app.wm.data() && w->isVisible())
                w->close();
        resetProgram(app);
    }

    // Checks one window as it stands; `what` names it in the report. The
    // drop-down pop-ups shorten a text too long for them, as does every
    // control named in `shortening`. The controls named in `ringed` show
    // the desktop's focus ring; no other control draws one.
    void check(const QString& what, QWidget* window, const QStringList& shortening = {},
               const QStringList& ringed = {})
    {
        const QStringList mayShorten = QStringList{QStringLiteral("ZSPopup"), QStringLiteral("ZSPopupFake")} + shortening;
        ASSERT_TRUE(window) << what.toStdString();
        QApplication::processEvents();
        const QStringList found = DrawnTextCheck::faults(window, mayShorten);
        for (const QString& fault : found)
            ADD_FAILURE() << what.toStdString() << " - " << fault.toStdString();
        for (const QString& fault : FocusMarkCheck::faults(window, ringed))
            ADD_FAILURE() << what.toStdString() << " - " << fault.toStdString();
        // To look at what was checked: FOLVANE_LABELFIT_PICTURES=<folder>.
        if (const QByteArray folder = qgetenv("FOLVANE_LABELFIT_PICTURES"); !folder.isEmpty())
            window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + what + QStringLiteral(".png"));
    }

    // An album of two empty spreads of the given maker and size.
    QString writeAlbum(const QString& name, const QString& company, const QString& size, int width = 7200,
                       int height = 3600, const QString& units = QStringLiteral("inches"), qint64 proofingId = -1)
    {
        NewAlbum::Request request;
        request.projectFile = home.path() + QStringLiteral("/Albums/") + name + QStringLiteral(".Folvane");
        request.spreadSize = QSize(width, height);
        request.dpi = 300;
        request.spreads = 2;
        QString error;
        EXPECT_TRUE(NewAlbum::writeAlbum(request, error)) << error.toStdString();
        QFile file(request.projectFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        text.replace("albumCompany=\"\"", "albumCompany=\"" + company.toUtf8() + "\"");
        text.replace("albumCompanySize=\"\"", "albumCompanySize=\"" + size.toUtf8() + "\"");
        text.replace("units=\"Inches\"", "units=\"" + units.toUtf8() + "\"");
        text.replace("kestrixId=\"-1\"", "kestrixId=\"" + QByteArray::number(proofingId) + "\"");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return request.projectFile;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

TEST_F(LabelFit, EveryWindowShowsItsTextsWhole)
{
    // The size previews shorten their trim label to the room beside the
    // swatch; the client feedback rows shorten their lines to the row.
    const QStringList kTrimLabel{QStringLiteral("Canvas1")};
    const QStringList kFeedbackRows{QStringLiteral("ListboxAlbumGalvoNotifications")};
    // A signed-in proofing account with one album approved, and a gallery
    // account, on the fake services.
    FakeProofingServer proofing;
    proofing.pointProgramHere();
    const qint64 anna = proofing.addAccount("anna@studio.test", "secret", "Anna");
    const qint64 approved = proofing.addAlbum(anna, "Album Acceptance Album", "carl@client.test", "Carl", "rings");
    proofing.addSpread(approved, 1);
    proofing.setApproval(approved, "2026-05-04 10:20:30");
    FakeGalleryServer gallery;
    gallery.pointProgramHere();
    gallery.addPhotoShelterAccount("pat@studio.test", "s3cret");
    gallery.addGallery(gallery.addCollection("", "Weddings"), "Ceremony");
    app.Event_Open();
    app.prefs->setValue("galvoAdminEmail", "anna@studio.test");
    app.prefs->setValue("galvoAdminPassword",
                        Globals::PWencryption("secret", "encrypt",
                                              SettingsSource::instance().value("passwordCipherKey").toUtf8()));

    const QString maker = writeAlbum(QStringLiteral("Smith"), QStringLiteral("Leather Craftsmen"),
                                     QStringLiteral("3500 Flush Series 12x12 Square"));
    const QString custom = writeAlbum(QStringLiteral("Jones"), QStringLiteral("Custom"), QString(), 7087, 2362,
                                      QStringLiteral("mm"));
    const QString linked = writeAlbum(QStringLiteral("Album Acceptance Album"), QStringLiteral("Custom"), QString(), 7200, 3600,
                                      QStringLiteral("inches"), approved);
    app.prefs->AddRecentProject(maker);
    app.createMainWindow();
    ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
    WindowMain* window = app.wm;
    CCBaseCamp* homeScreen = window->CCBaseCamp1();

    // The home screen's album card, with a maker's long size name.
    CCMyAlbums* albums = homeScreen->CCMyAlbums1();
    ASSERT_TRUE(waitFor([albums] { return !albums->albumsPending(); }));
    const QList<QListWidgetItem*> smith = albums->ListboxMyAlbums()->findItems(QStringLiteral("Smith"), Qt::MatchExactly);
    ASSERT_EQ(smith.size(), 1);
    albums->ListboxMyAlbums()->setCurrentItem(smith.first());
    ASSERT_TRUE(waitFor([albums] { return !albums->coverPending(); }));
    check(QStringLiteral("home card"), window, {QStringLiteral("ListboxAlbumGalvoNotifications")});

    // The new-album panel: the preset form, then the custom form at its
    // defaults and at a size whose height reads in decimals.
    emit albums->ZSButtonIcon2()->Action();
    CCNewProject* newAlbum = homeScreen->CCNewProject1();
    ASSERT_TRUE(newAlbum->isVisible());
    check(QStringLiteral("new album preset"), window, kTrimLabel);
    newAlbum->ZSButtonIconCustom_Action();
    check(QStringLiteral("new album custom"), window, kTrimLabel);
    auto* form = static_cast<CCCustomAlbum*>(newAlbum->CCCustomAlbum1());
    form->TextFieldWidth()->setTextDefault(QStringLiteral("300.0162"));
    form->TextFieldHeight()->setTextDefault(QStringLiteral("199.9826"));
    check(QStringLiteral("new album custom decimals"), window, kTrimLabel);

    // The utility windows of the menus.
    window->HelpAbout()->trigger();
    check(QStringLiteral("about"), opened<WindowAboutAlt>());
    window->ShortcutKeys()->trigger();
    check(QStringLiteral("shortcut keys"), opened<WindowShortcuts>());
    window->DownloadAlbumCompanies()->trigger();
    check(QStringLiteral("download album companies"), opened<WindowDownloadAlbumCompanies>());
    window->HelpSoftwareUpdate()->trigger();
    check(QStringLiteral("software update"), opened<WindowUpdateManual>());

    // Message boxes: a cause that wraps over several lines, a message of
    // several paragraphs, a question.
    const QString syncFailed = QStringLiteral("Sorry, the spread wasn't created, please try syncing again. The server "
                                              "could not be reached.");
    const QString longCause = QStringLiteral(
        "Folvane wasn't able to contact Galvo.  This is likely a connectivity issue, can you please check you're "
        "connected to the internet?  Then check anti-virus, firewall, and internet security software to see if they "
        "could be blocking Folvane. The server did not answer in time.");
    for (const auto& [name, text, question] :
         {std::tuple{QStringLiteral("message box sync"), syncFailed, false},
          std::tuple{QStringLiteral("message box long"), longCause + QLatin1Char(' ') + longCause, false},
          std::tuple{QStringLiteral("message box paragraphs"), longCause + QStringLiteral("\n\n") + syncFailed, false},
          std::tuple{QStringLiteral("message box question"), longCause + QStringLiteral("\nTry again?"), true}}) {
        ZSMsgBoxWindow box(text, question, true, window);
        box.soundbeep = false;
        box.show();
        check(name, &box);
        box.done(0);
    }

    // The settings: both pages of the Output pane.
    WindowSettings* settings = SettingsCommands::showSettings();
    ASSERT_TRUE(settings);
    check(QStringLiteral("settings output general"), settings);
    if (auto* output = dynamic_cast<CCPrefOutput*>(settings->ccPreferences1()->CCPrefOutput1())) {
        output->ZSButtonIconDesign_Action();
        check(QStringLiteral("settings output design"), settings);
    }
    settings->close();

    // The editor of a custom album, its tabs, the text box dialog and the
    // change of album size on the custom pane.
    window->OpenRecentProject(custom);
    ASSERT_TRUE(window->currentProject);
    ccZeel* editor = window->CCZeel1();
    // The designs grid shows the desktop's focus ring; the canvas, the
    // image strip and the fields show none.
    check(QStringLiteral("editor layout"), window, {}, {QStringLiteral("WQGridListboxDesigns")});
    editor->setRightPanelState(QStringLiteral("tools"));
    check(QStringLiteral("editor tools"), window);
    Dialogs::installOpeners(); // as the program's start does
    editor->WQButtonText_Action();
    check(QStringLiteral("text box dialog"), dynamic_cast<QWidget*>(editor->wfd.get()));
    editor->closeTextBoxDialog();
    Dialogs::removeOpeners();
    window->FileChangeAlbumSize()->trigger();
    check(QStringLiteral("change album size"), opened<WindowResizeAlbum>(), kTrimLabel);
    opened<WindowResizeAlbum>()->close();

    // Proofing: the form for an album not yet on the service, with the
    // longest line an upload writes, and the client e-mail templates.
    window->ZSCyborgButtonAlbumGalvo_Action();
    WindowGalvo* galvo = WindowGalvo::existing();
    ASSERT_TRUE(galvo);
    CCKestrixUpload* panel = galvo->CCKestrixUpload1();
    ASSERT_TRUE(waitFor([&] { return !panel->CanvasNew()->isHidden(); }));
    check(QStringLiteral("proofing new album"), galvo, kFeedbackRows);
    panel->TextFieldAlbumName()->setTextDefault(QStringLiteral("Album Acceptance Album"));
    panel->LabelStatus()->setText(QStringLiteral("Uploading spread 10 of 10 of Album ")
                                  + panel->TextFieldAlbumName()->textDefault() + QStringLiteral(", on Galvo"));
    panel->LabelStatus()->show();
    panel->ProgressBar1()->setValue(100);
    panel->ProgressBar1()->show();
    check(QStringLiteral("proofing upload line"), galvo, kFeedbackRows);
    galvo->close();

    // An album approved on the service: the proofing form and the editor's
    // feedback with the approval row.
    window->OpenRecentProject(linked);
    ASSERT_TRUE(window->currentProject);
    window->ZSCyborgButtonAlbumGalvo_Action();
    galvo = WindowGalvo::existing();
    panel = galvo->CCKestrixUpload1();
    ASSERT_TRUE(waitFor([&] { return !panel->CanvasExisting()->isHidden(); }));
    // The sync's status line as a sync writes it, over its progress bar:
    // the album's name is shortened to the line, never wrapped onto the bar.
    panel->LabelStatus2()->setText(ProofingControls::lineNaming(
        panel->LabelStatus2(), QStringLiteral("Uploading spread 10 of 10 of Album "), panel->ZSLabelHeadingExisting()->text()));
    panel->LabelStatus2()->show();
    panel->ProgressBar2()->setValue(100);
    panel->ProgressBar2()->show();
    check(QStringLiteral("proofing existing album"), galvo, kFeedbackRows + QStringList{QStringLiteral("LabelStatus2")});
    panel->LabelStatus2()->setText(QStringLiteral("Starting Sync"));
    check(QStringLiteral("proofing sync start"), galvo, kFeedbackRows);
    panel->LabelStatus2()->hide();
    panel->ProgressBar2()->hide();
    panel->ZSPopup2()->setCurrentText(QStringLiteral("Manage email templates..."));
    panel->ZSPopup2_Change(QStringLiteral("Manage email templates..."));
    // The template names are shortened at the list's width.
    // The body alone shows the desktop's focus ring.
    check(QStringLiteral("email templates"), opened<WindowEmailTemplates>(), {QStringLiteral("Listbox1")},
          {QStringLiteral("TextAreaBody")});
    opened<WindowEmailTemplates>()->close();
    galvo->close();
    window->ccState = QStringLiteral("Folvane");
    window->SetCurrentContainerControl();
    editor->setRightPanelState(QStringLiteral("feedback"));
    waitFor([&] { return false; }, 1500);
    check(QStringLiteral("editor feedback"), window);

    // Galleries: the choice of service, then the signed-in panel.
    QStringList boxes;
    PlainMessageBox::setPresenter([&](QWidget*, const QString& text, const QString&) { boxes << text; });
    window->ZSCyborgButtonGalleries_Action();
    WindowGallery* galleries = WindowGallery::existing();
    ASSERT_TRUE(galleries);
    check(QStringLiteral("gallery choices"), galleries);
    CCGalleryChoices* choices = galleries->CCGalleryChoices1();
    choices->ZSPopupGalleryCompanies()->setCurrentText(QStringLiteral("PhotoShelter"));
    choices->ZSPopupGalleryCompanies_Change(QStringLiteral("PhotoShelter"));
    choices->Textfieldusername()->setTextDefault(QStringLiteral("pat@studio.test"));
    choices->Textfieldpassword()->setTextDefault(QStringLiteral("s3cret"));
    choices->ZSButtonPictureOK_Action();
    const bool signedIn = waitFor([&] { return galleries->ccstate() == QLatin1String("gallery"); });
    PlainMessageBox::setPresenter({});
    ASSERT_TRUE(signedIn) << boxes.join(" | ").toStdString();
    check(QStringLiteral("gallery upload"), galleries);
    EXPECT_TRUE(galleries->CCGallery1()->isVisible());
    galleries->close();
}

TEST_F(LabelFit, TheSizePreviewsAndTheSwapTipShowTheirTextsWhole)
{
    // Every maker's size on the preset form, and the same sizes typed into
    // the custom form in inches and in millimetres: the previews' labels
    // (the height's number over its unit among them) stay inside the
    // preview. The trim label is shortened to the room beside its swatch.
    const QStringList kTrimLabel{QStringLiteral("Canvas1")};
    app.Event_Open();
    app.createMainWindow();
    ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
    WindowMain* window = app.wm;
    CCBaseCamp* homeScreen = window->CCBaseCamp1();
    emit homeScreen->CCMyAlbums1()->ZSButtonIcon2()->Action();
    CCNewProject* newAlbum = homeScreen->CCNewProject1();
    ASSERT_TRUE(newAlbum->isVisible());
    auto* preset = static_cast<CCPresetAlbum*>(newAlbum->CCPresetAlbum1());
    auto* custom = static_cast<CCCustomAlbum*>(newAlbum->CCCustomAlbum1());
    const auto fieldText = [](double value) { return QString::number(value, 'f', 4); };
    int sizes = 0;
    const QStringList companies = preset->ZSPopupAlbumCompanies()->Options;
    for (const QString& company : companies) {
        preset->ZSPopupAlbumCompanies()->setCurrentText(company);
        preset->ZSPopupAlbumCompanies_Change(company);
        const QStringList names = preset->ZSPopupAlbumSizes()->Options;
        for (const QString& name : names) {
            preset->ZSPopupAlbumSizes()->setCurrentText(name);
            preset->ZSPopupAlbumSizes_Change(name);
            ++sizes;
            const QString what = company + QStringLiteral(" - ") + name;
            check(QStringLiteral("preset preview ") + what, preset->Canvas1(), kTrimLabel);
            // The form holds the size in inches.
            const double width = preset->TextFieldWidth()->text().toDouble();
            const double height = preset->TextFieldHeight()->text().toDouble();
            const double trim = preset->TextFieldTrim()->text().toDouble();
            custom->TextFieldDPI()->setTextDefault(preset->TextFieldDPI()->text());
            for (const bool inches : {true, false}) {
                const double factor = inches ? 1.0 : 25.4;
                custom->ZSPopupUnits()->setCurrentText(inches ? QStringLiteral("inches") : QStringLiteral("mm"));
                custom->LabelTrimUnits()->setText(custom->ZSPopupUnits()->CurrentText());
                custom->TextFieldWidth()->setTextDefault(fieldText(width * factor));
                custom->TextFieldHeight()->setTextDefault(fieldText(height * factor));
                custom->TextFieldTrim()->setTextDefault(fieldText(trim * factor));
                check(QStringLiteral("custom preview ") + what + (inches ? QStringLiteral(" inches") : QStringLiteral(" mm")),
                      custom->Canvas1(), kTrimLabel);
            }
        }
    }
    EXPECT_GT(sizes, 1000) << "the shipped catalogue";

    // The tip on swapping, as a drag of a group of several photos shows it.
    window->ccState = QStringLiteral("Folvane");
    app.showTip(400, 300, QStringLiteral("If you want to swap images..."),
                QStringLiteral("You can double click on an image in the collage, then drag it to swap.  Easy peasy."),
                QStringLiteral("WN"), QString(), QString(), Globals::FirstRunTip::SwapImagesDrag);
    check(QStringLiteral("swap tip"), opened<TipOverlay>());
    TipOverlay::closeAll();
}

} // namespace

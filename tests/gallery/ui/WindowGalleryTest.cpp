// The gallery window with its service choice and its file-only export, on
// the real window with services installed as recording hooks: the service
// list with and without stored accounts, the login rows and button tops,
// the entry checks, OK per service and its record, the states and heights,
// the spread export, and file-only runs into "Gallery Files".
#include "app/AppContext.h"
#include "gallery/GallerySettings.h"
#include "gallery/GalleryServices.h"
#include "gallery/PhotoShelterServiceHooks.h"
#include "gallery/ShootProofServiceHooks.h"
#include "gallery/SmugMugServiceHooks.h"
#include "gallery/ZenfolioServiceHooks.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/CCGalleryOther.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "net/NetTestHelpers.h"
#include "prefs/Preferences.h"
#include "support/FullDisk.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZeelMenu.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/PasswordReveal.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

class FakeMain : public GalleryMainHost {
public:
    FolvaneProject* currentProject() const override { return album; }
    void showView(const QString& state) override { views << state; }
    void redrawEditor() override { ++redraws; }
    FolvaneProject* album = nullptr;
    QStringList views;
    int redraws = 0;
};

// What each upload service's hooks were asked to do.
struct Recorder {
    QStringList calls;
    GalleryObjectPtr signedIn;
};

GalleryServices::Factory recording(const QString& name, Recorder& r)
{
    return [name, &r](GalleryPanelHost&) {
        GalleryServiceHooks h;
        h.loadTree = [name, &r] { r.calls << "load:" + name; };
        h.signIn = [name, &r](const GalleryObjectPtr& account) {
            r.calls << "signIn:" + name;
            r.signedIn = account;
        };
        h.isAuthed = [](bool) { return true; };
        return h;
    };
}

GalleryObjectPtr storedAccount(const QString& type, const QString& name)
{
    auto a = std::make_shared<GalleryObject>();
    a->type = type;
    a->setDescription(name);
    a->thisOauth = std::make_shared<oAuth>();
    a->thisOauth->accessToken = "kept";
    a->thisOauth->expiry = 4000000000;
    return a;
}

} // namespace

class WindowGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        for (const char* name : {"SmugMug", "Zenfolio", "ShootProof", "PhotoShelter"})
            GalleryServices::install(name, recording(name, recorder));
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { boxes << text; });
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        MenuPopUp::setTestHook([this](QMenu& menu) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->text() == menuChoice)
                    return a;
            return nullptr;
        });
        makeAlbum(2, 300, 200);
    }
    void TearDown() override
    {
        if (WindowGallery* w = WindowGallery::existing())
            delete w;
        drainEvents();
        GalleryServices::install("SmugMug", &smugMugServiceHooks);
        GalleryServices::install("Zenfolio", &zenfolioServiceHooks);
        GalleryServices::install("ShootProof", &shootProofServiceHooks);
        GalleryServices::install("PhotoShelter", &photoShelterServiceHooks);
        MenuPopUp::setTestHook({});
        DesktopOpen::setOpener({});
        PlainMessageBox::setPresenter({});
        appContext().prefs = nullptr;
    }

    void makeAlbum(int spreads, int width, int height)
    {
        album = std::make_unique<FolvaneProject>();
        album->Name = "Smith";
        album->setWidth(width);
        album->setHeight(height);
        album->DPI = 240;
        album->vqp = home.path() + "/Smith.Folvane";
        for (int i = 0; i < spreads; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = album.get();
            spread->Order = i;
            album->Spreads << spread;
        }
        main.album = album.get();
    }
    // A photo whose file is gone on spread `index`.
    void missingPhotoOn(int index)
    {
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->left = 10;
        group->top = 10;
        group->setWidth(100);
        group->LayoutCode = "1/0";
        group->baseLayer = Layer::create();
        LayerPtr photo = Layer::create();
        photo->ImagePath = home.path() + "/gone.jpg";
        group->baseLayer->sublayers << photo;
        album->Spreads[index]->ZeelGroups << group;
    }
    WindowGallery* openWindow()
    {
        WindowGallery* w = WindowGallery::window();
        w->wm = &main;
        w->setup();
        w->show();
        return w;
    }
    static void choose(CCGalleryChoices* c, const QString& service)
    {
        if (service == c->ZSPopupGalleryCompanies()->CurrentText())
            return; // choosing the shown entry raises nothing
        c->ZSPopupGalleryCompanies()->setCurrentText(service);
        c->ZSPopupGalleryCompanies_Change(service);
    }
    QString galleryFiles() const
    {
        return QDir(home.desktopDir()).filePath("Smith Zeeled!/Gallery Files");
    }
    // Upload on the file-only panel, to its end.
    void runFileOnly(CCGalleryOther* panel)
    {
        panel->setProgressInterval(10);
        QSignalSpy finished(panel->uploadRun(), &GalleryUploadRun::finished);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }));
        drainEvents();
    }

    TempHome home;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<FolvaneProject> album;
    FakeMain main;
    ScriptedAnswers answers;
    Recorder recorder;
    QStringList boxes;
    QStringList opened;
    QString menuChoice;
};

TEST_F(WindowGalleryTest, TheServiceListPutsStoredAccountsFirst)
{
    WindowGallery* w = openWindow();
    CCGalleryChoices* c = w->CCGalleryChoices1();
    EXPECT_EQ(c->ZSPopupGalleryCompanies()->Options, CCGalleryChoices::kServices);
    EXPECT_EQ(CCGalleryChoices::kServices.join(','), "ShootProof,Pixieset,Pic-Time,Pass,SmugMug,PhotoShelter,Zenfolio,Other ...");
    EXPECT_EQ(c->ZSPopupGalleryCompanies()->CurrentText(), "ShootProof");
    EXPECT_FALSE(c->Textfieldusername()->isVisible());
    EXPECT_FALSE(c->Textfieldpassword()->isVisible());
    EXPECT_EQ(c->ZSButtonPictureOK()->y(), 134);
    EXPECT_EQ(c->ZSButtonPictureCancel()->y(), 134);
    delete w;

    // Two stored, one spelt in other letters: each service once, stored
    // first, the first of them shown with its rows hidden.
    prefs->setValueGallery(storedAccount("Zenfolio", "Zenfolio"));
    prefs->setValueGallery(storedAccount("SmugMug", "smugmug"));
    w = openWindow();
    c = w->CCGalleryChoices1();
    const QStringList stored = prefs->getSavedGalleryNames();
    ASSERT_EQ(stored.size(), 2);
    const QStringList expected = stored + QStringList{"ShootProof", "Pixieset", "Pic-Time", "Pass", "PhotoShelter", "Other ..."};
    EXPECT_EQ(c->ZSPopupGalleryCompanies()->Options, expected);
    EXPECT_EQ(c->ZSPopupGalleryCompanies()->CurrentText(), stored.first());
    choose(c, "Zenfolio");
    EXPECT_FALSE(c->Textfieldusername()->isVisible()) << "a stored account signs in without rows";
    EXPECT_EQ(c->ZSButtonPictureOK()->y(), 134);
}

TEST_F(WindowGalleryTest, TheLoginRowsAndButtonsFollowTheService)
{
    CCGalleryChoices* c = openWindow()->CCGalleryChoices1();
    const struct {
        const char* service;
        bool rows;
        const char* label;
        QString cue;
        int top;
    } cases[] = {
        {"PhotoShelter", true, "Gallery Email", CCGalleryChoices::kEmailCue, 207},
        {"Zenfolio", true, "Gallery Username", "username", 207},
        {"SmugMug", false, "Gallery Username", "username", 134},
        {"Pixieset", false, "Gallery Email", CCGalleryChoices::kEmailCue, 134},
        {"ShootProof", false, "Gallery Username", "username", 134},
        {"Other ...", false, "Gallery Email", CCGalleryChoices::kEmailCue, 134},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.service);
        choose(c, k.service);
        EXPECT_EQ(c->Textfieldusername()->isVisible(), k.rows);
        EXPECT_EQ(c->Textfieldpassword()->isVisible(), k.rows);
        EXPECT_EQ(c->ZSLabelPassword()->isVisible(), k.rows);
        EXPECT_EQ(c->Textfieldusername()->isEnabled(), k.rows);
        EXPECT_EQ(c->ZSLabelUsername()->text(), k.label);
        EXPECT_EQ(c->Textfieldusername()->cueTextDefault(), k.cue);
        EXPECT_EQ(c->ZSButtonPictureOK()->y(), k.top);
        EXPECT_EQ(c->ZSButtonPictureCancel()->y(), k.top);
        EXPECT_EQ(c->ZSButtonPictureOK()->x(), 380);
    }
    // The password is masked, with an eye that shows it; the buttons and
    // the pop-up never take the keyboard.
    EXPECT_EQ(c->Textfieldpassword()->TextField1()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(PasswordReveal::eye(c->Textfieldpassword()->TextField1()));
    EXPECT_EQ(c->ZSPopupGalleryCompanies()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(c->ZSButtonPictureOK()->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowGalleryTest, OkChecksTheEntriesAndStartsEachServicesSignIn)
{
    WindowGallery* w = openWindow();
    CCGalleryChoices* c = w->CCGalleryChoices1();
    choose(c, "PhotoShelter");
    c->Textfieldusername()->setTextDefault("pat@studio.test");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(boxes, QStringList{"Please enter your login details before continuing"});
    EXPECT_FALSE(w->currentgallery);

    boxes.clear();
    choose(c, "Zenfolio");
    c->Textfieldpassword()->setTextDefault("zen,folio");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(boxes, QStringList{"Please make sure you are entering a username and not an email for Zenfolio"});
    EXPECT_EQ(c->Textfieldusername()->TextField1()->selectedText(), "pat@studio.test");
    EXPECT_TRUE(recorder.calls.isEmpty());

    c->Textfieldusername()->setTextDefault("pat.smith");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(recorder.calls, QStringList{"signIn:Zenfolio"});
    ASSERT_TRUE(recorder.signedIn);
    EXPECT_EQ(recorder.signedIn, w->currentgallery);
    EXPECT_EQ(recorder.signedIn, w->CCGallery1()->currentGOAccount);
    EXPECT_EQ(recorder.signedIn->type, "Zenfolio");
    EXPECT_EQ(recorder.signedIn->description(), "Zenfolio");
    EXPECT_EQ(recorder.signedIn->username, "pat.smith");
    EXPECT_EQ(recorder.signedIn->password, "zen,folio");
    EXPECT_EQ(recorder.signedIn->url, GallerySettings::zenfolioApiEndpoint());

    // SmugMug signs in in the browser: no login goes into its record.
    recorder.calls.clear();
    choose(c, "SmugMug");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(recorder.calls, QStringList{"signIn:SmugMug"});
    EXPECT_TRUE(recorder.signedIn->username.isEmpty());
    EXPECT_TRUE(recorder.signedIn->password.isEmpty());
    EXPECT_TRUE(recorder.signedIn->thisOauth);

    recorder.calls.clear();
    choose(c, "ShootProof");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(recorder.calls, QStringList{"signIn:ShootProof"});
    EXPECT_EQ(recorder.signedIn->type, "ShootProof");
    EXPECT_EQ(w->ccstate(), "choices") << "the sign-in switches when the service accepts";

    // A stored account goes straight to the upload panel.
    recorder.calls.clear();
    prefs->setValueGallery(storedAccount("SmugMug", "SmugMug"));
    choose(c, "SmugMug");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(recorder.calls, QStringList{"load:SmugMug"});
    EXPECT_EQ(w->ccstate(), "gallery");
    EXPECT_EQ(w->currentgallery->thisOauth->accessToken, "kept");
}

TEST_F(WindowGalleryTest, ReturnIsOkOnceFromTheWindowAndFromALoginField)
{
    WindowGallery* w = openWindow();
    CCGalleryChoices* c = w->CCGalleryChoices1();
    choose(c, "SmugMug");
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(recorder.calls, QStringList{"signIn:SmugMug"});

    recorder.calls.clear();
    choose(c, "Zenfolio");
    c->Textfieldusername()->setTextDefault("pat.smith");
    c->Textfieldpassword()->setTextDefault("zen,folio");
    QTest::keyClick(c->Textfieldpassword()->TextField1(), Qt::Key_Return);
    EXPECT_EQ(recorder.calls, QStringList{"signIn:Zenfolio"});
}

TEST_F(WindowGalleryTest, OkOnAFileOnlyServiceSharesItsRecordWithTheFileOnlyPanel)
{
    WindowGallery* w = openWindow();
    CCGalleryChoices* c = w->CCGalleryChoices1();
    choose(c, "Other ...");
    c->ZSButtonPictureOK_Action();
    EXPECT_EQ(w->ccstate(), "other");
    EXPECT_FALSE(w->currentgallery);
    EXPECT_FALSE(w->CCGalleryOther1()->CanvasLogo()->isVisible());
    EXPECT_TRUE(w->CCGalleryOther1()->Label4()->text().startsWith("Your gallery was not listed"));
    delete w;

    w = openWindow();
    choose(w->CCGalleryChoices1(), "Pixieset");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    EXPECT_EQ(w->ccstate(), "other");
    ASSERT_TRUE(w->currentgallery);
    EXPECT_EQ(w->currentgallery->type, "Pixieset");
    EXPECT_EQ(w->currentgallery, w->CCGalleryOther1()->currentGO);
    EXPECT_EQ(w->currentgallery, w->CCGallery1()->currentGOAccount);
    CCGalleryOther* other = w->CCGalleryOther1();
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(other->pos(), QPoint(0, 0));
    EXPECT_EQ(w->height(), CCGalleryOther::DesignHeight);
    EXPECT_EQ(other->CanvasLogo()->iconPictureUp, PictureResources::picture("Pixiesetlogo"));
    EXPECT_EQ(other->Label4()->text(), "Click Upload to begin creating gallery images for Pixieset");
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(prefs->getSavedGalleryNames().isEmpty()) << "file-only records are never stored";
}

TEST_F(WindowGalleryTest, StatesHeightsSetupAndClosing)
{
    WindowGallery* w = openWindow();
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(w->QWidget::size(), QSize(600, 313));
    w->size = "Full Size";
    w->setccstate("other", "");
    EXPECT_EQ(w->height(), 317);
    w->setup();
    EXPECT_EQ(w->ccstate(), "other") << "setup keeps the panel shown";
    EXPECT_TRUE(w->size.isEmpty());

    w->setccstate("Choices", "zenfolio");
    EXPECT_EQ(w->height(), 313);
    EXPECT_EQ(w->CCGalleryChoices1()->ZSPopupGalleryCompanies()->CurrentText(), "zenfolio");
    w->setccstate("anything", "Flickr");
    EXPECT_EQ(w->ccstate(), "choices");
    EXPECT_EQ(w->CCGalleryChoices1()->ZSPopupGalleryCompanies()->CurrentText(), "zenfolio");
    EXPECT_EQ(w->width(), 600);

    // Escape is Cancel: the window goes and the editor comes back.
    QPointer<WindowGallery> guard(w);
    QTest::keyClick(w, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(guard);
    EXPECT_EQ(main.views, QStringList{"Folvane"});
    EXPECT_EQ(WindowGallery::existing(), nullptr);

    w = openWindow();
    EXPECT_EQ(w->ccstate(), "choices");
    EXPECT_FALSE(w->currentgallery);
    w->CCGalleryChoices1()->ZSButtonPictureCancel_Action();
    drainEvents();
    EXPECT_EQ(main.views, (QStringList{"Folvane", "Folvane"}));
}

TEST_F(WindowGalleryTest, DuplicateNamesGetOnesAdded)
{
    EXPECT_EQ(WindowGallery::CheckForDuplicateName("Wedding"), "Wedding");
    prefs->setValueGallery(storedAccount("SmugMug", "wedding"));
    prefs->setValueGallery(storedAccount("SmugMug", "Wedding1"));
    EXPECT_EQ(WindowGallery::CheckForDuplicateName("Wedding"), "Wedding11");
}

TEST_F(WindowGalleryTest, ExportSpreadSizesNamesAndTheFilesLook)
{
    WindowGallery* w = openWindow();
    QTemporaryDir folder;
    const struct {
        const char* size;
        QSize album;
        QSize picture;
    } cases[] = {
        {"Small (1024)", {300, 200}, {1024, 683}},
        {"small (1024)", {300, 300}, {1024, 1024}},
        {"", {300, 200}, {2048, 1365}},
        {"Huge", {300, 200}, {2048, 1365}},
        {"FULL SIZE", {300, 200}, {300, 200}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.size);
        makeAlbum(1, k.album.width(), k.album.height());
        w->size = k.size;
        const QString file = w->exportSpread(0, folder.path());
        ASSERT_EQ(file, QDir(folder.path()).filePath("Spread 01.jpg"));
        const QImage picture(file);
        EXPECT_EQ(picture.size(), k.picture);
        EXPECT_EQ(std::lround(picture.dotsPerMeterX() * 0.0254), 240);
        EXPECT_EQ(picture.colorSpace().primaries(), QColorSpace::Primaries::SRgb) << "sRGB embedded";
    }
    makeAlbum(100, 300, 200);
    EXPECT_TRUE(w->exportSpread(99, folder.path()).endsWith("/Spread 100.jpg"));
    EXPECT_TRUE(w->exportSpread(100, folder.path()).isEmpty());
    EXPECT_TRUE(w->errors.isEmpty()) << "past the last spread nothing is told";
}

TEST_F(WindowGalleryTest, AFileOnlyRunFillsGalleryFilesOpensThemAndCloses)
{
    // Left from an earlier export: a file of the same name is replaced,
    // another file stays.
    QDir().mkpath(galleryFiles());
    QFile old(QDir(galleryFiles()).filePath("Spread 01.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QFile notes(QDir(galleryFiles()).filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // And a file named like one an export copies a spread through, which no
    // run of this program made: it stays (what a killed export left goes at
    // the next start, by that export's record).
    QFile cut(QDir(galleryFiles()).filePath(".Spread 02.jpg.folvane-save-Xy12Zw"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("half a spread");
    ASSERT_TRUE(cut.flush());
    ASSERT_TRUE(cut.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    cut.close();

    WindowGallery* w = openWindow();
    choose(w->CCGalleryChoices1(), "Pixieset");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    CCGalleryOther* panel = w->CCGalleryOther1();

    // The size menu starts on Medium; Small is picked.
    menuChoice = "Small (1024)";
    panel->WQButtonConfigureZeel_Action();
    EXPECT_EQ(w->size, "Small (1024)");
    EXPECT_TRUE(panel->ZeelMenu1()->Item(0)->isChecked());

    panel->setProgressInterval(10);
    QSignalSpy finished(panel->uploadRun(), &GalleryUploadRun::finished);
    panel->ZSButtonPictureUpload_Action();
    EXPECT_FALSE(panel->ZSButtonPictureUpload()->isEnabled());
    EXPECT_FALSE(panel->WQButtonConfigureZeel()->isEnabled());
    EXPECT_TRUE(panel->ZSButtonPictureCancel()->isEnabled());
    EXPECT_EQ(panel->ZSLabelStandardSmall1()->text(), "Creating 1 of 2 images  ");
    EXPECT_EQ(panel->ZSProgressBar1()->Maximum, 2);
    // The run works on copies: the album may change meanwhile.
    album->Spreads.clear();
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    drainEvents();

    EXPECT_EQ(answers.askedTexts(),
              QStringList{"All good, 2 images created. Since Pixieset doesn't support direct uploading yet, We will "
                          "open a browser along with your files so you can begin uploading\n\nThe gallery files are in:\n"
                          + QDir::toNativeSeparators(galleryFiles())});
    QStringList files = QDir(galleryFiles()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_EQ(files, (QStringList{".Spread 02.jpg.folvane-save-Xy12Zw", "Spread 01.jpg", "Spread 02.jpg", "notes.txt"}));
    EXPECT_EQ(QImage(QDir(galleryFiles()).filePath("Spread 01.jpg")).width(), 1024);
    EXPECT_EQ(opened, (QStringList{QUrl::fromLocalFile(galleryFiles()).toString(), "https://galleries.pixieset.com/collection"}));
    EXPECT_EQ(main.redraws, 1);
    EXPECT_EQ(main.views, QStringList{"Folvane"});
    EXPECT_EQ(WindowGallery::existing(), nullptr);
}

TEST_F(WindowGalleryTest, AFileOnlyRunEndsInOneMessageThatSaysWhatDidNotOpen)
{
    // A desktop without a file manager or a browser.
    DesktopOpen::setOpener([this](const QUrl& url) {
        opened << url.toString();
        return false;
    });
    WindowGallery* w = openWindow();
    choose(w->CCGalleryChoices1(), "Pixieset");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    runFileOnly(w->CCGalleryOther1());

    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join("\n--\n").toStdString();
    const QString text = answers.askedTexts()[0];
    EXPECT_TRUE(text.startsWith("All good, 2 images created. Since Pixieset doesn't support direct uploading yet"));
    EXPECT_TRUE(text.contains("The gallery files are in:\n" + QDir::toNativeSeparators(galleryFiles())
                              + "\nNo program was found on this computer to open the folder: open it yourself."));
    EXPECT_TRUE(text.endsWith("No web browser was found on this computer to open Pixieset's page. You can copy its "
                              "address into your browser:\nhttps://galleries.pixieset.com/collection"));
    EXPECT_EQ(opened.size(), 2) << "both were tried";
}

TEST_F(WindowGalleryTest, FileOnlyFailuresAreListedAndTheRestWritten)
{
    makeAlbum(3, 300, 200);
    missingPhotoOn(1);
    // A folder where the third spread's file goes.
    QDir().mkpath(QDir(galleryFiles()).filePath("Spread 03.jpg"));

    WindowGallery* w = openWindow();
    choose(w->CCGalleryChoices1(), "Other ...");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    runFileOnly(w->CCGalleryOther1());

    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts()[0],
              "Some errors occurred:\n"
              "Spread 2: File not found: " + QFileInfo(home.path() + "/gone.jpg").absoluteFilePath() + "\n"
              "Folvane wasn't able to create a picture to upload, skipping Spread 2.\n"
              "Spread 3: \"Spread 03.jpg\" in Gallery Files is a folder or a link; it was left as it is and the spread "
              "not written.\n1 of 3 gallery files were made.\n\nThe gallery files are in:\n"
                  + QDir::toNativeSeparators(galleryFiles()));
    EXPECT_EQ(QDir(galleryFiles()).entryList(QDir::Files), QStringList{"Spread 01.jpg"});
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(galleryFiles()).toString()}) << "no page for Other ...";
}

// A file-only export onto a full disk: the cause once, no file made, and
// the folder, which holds only an earlier export, neither opened nor passed
// off as this run's.
TEST_F(WindowGalleryTest, AFileOnlyExportOntoAFullDiskSaysSoOnceAndOpensNothing)
{
    QDir().mkpath(galleryFiles());
    for (const char* name : {"Spread 01.jpg", "Spread 02.jpg"}) {
        QFile earlier(QDir(galleryFiles()).filePath(name));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier export");
    }
    WindowGallery* w = openWindow();
    choose(w->CCGalleryChoices1(), "Pixieset");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    // Behind the box that ends the run, no line says it is still at work.
    QStringList behind;
    answers.onAsked = [&](const Question&) {
        CCGalleryOther* panel = w->CCGalleryOther1();
        behind << (panel->ZSLabelStandardSmall1()->isVisible() ? panel->ZSLabelStandardSmall1()->text() : QString())
                      + (panel->ZSProgressBar1()->isVisible() ? QStringLiteral("(bar)") : QString());
    };
    {
        FullDisk full(64);
        runFileOnly(w->CCGalleryOther1());
    }
    answers.onAsked = {};
    EXPECT_EQ(behind, QStringList{QString()});
    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join("\n--\n").toStdString();
    EXPECT_EQ(answers.askedTexts()[0],
              "The export stopped at spread 1: its picture could not be written on this computer (" + qt_error_string(EFBIG)
                  + ").\nNo gallery file was made.\n\nThe folder " + QDir::toNativeSeparators(galleryFiles())
                  + " holds only the files of an earlier export (spreads 1 and 2).");
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    QFile kept(QDir(galleryFiles()).filePath("Spread 01.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an earlier export");
}

TEST_F(WindowGalleryTest, FileOnlyStartFailuresAndCancel)
{
    // A file where the folder must go.
    QDir().mkpath(QFileInfo(galleryFiles()).path());
    QFile blocker(galleryFiles());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WindowGallery* w = openWindow();
    choose(w->CCGalleryChoices1(), "Pass");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    CCGalleryOther* panel = w->CCGalleryOther1();
    panel->ZSButtonPictureUpload_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"We were not able to create folder"});
    EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
    EXPECT_FALSE(panel->uploadRun()->running());
    QFile::remove(galleryFiles());

    answers.clear();
    main.album = nullptr;
    panel->ZSButtonPictureUpload_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"We were not able to create the images"});

    // Cancel mid-run: the window goes at once, nothing is reported and the
    // run writes no further spread.
    answers.clear();
    makeAlbum(40, 3000, 2000);
    panel->setProgressInterval(10);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(panel->uploadRun()->running());
    QPointer<QThread> thread = panel->uploadRun()->thread();
    panel->ZSButtonPictureCancel_Action();
    drainEvents();
    EXPECT_EQ(WindowGallery::existing(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return thread.isNull(); }));
    EXPECT_LT(QDir(galleryFiles()).entryList(QDir::Files).size(), 40);
    EXPECT_TRUE(answers.askedTexts().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

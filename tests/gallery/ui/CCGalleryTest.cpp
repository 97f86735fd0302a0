// The gallery upload panel in its window against the fake PhotoShelter and
// against services installed with recording hooks: sign-in and tree, the
// pointer on the tree, upload runs with their report, Cancel and a panel
// deleted mid-run, unlink, the create buttons, the size menu and the
// pictures.
#include "support/Patience.h"
#include "app/AppContext.h"
#include "gallery/GallerySpreadExport.h"
#include "gallery/GalleryServices.h"
#include "app/TextHelpers.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "prefs/UnansweredRecords.h"
#include "gallery/ShootProofServiceHooks.h"
#include "gallery/SmugMugServiceHooks.h"
#include "gallery/ZenfolioServiceHooks.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/PhotoShelterSignIn.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/GalleryTreePainter.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "gallery/ui/WindowNewFolder.h"
#include "gallery/ui/WindowNewGallery.h"
#include "gallery/ui/WindowShootProofAuth.h"
#include "gallery/ui/WindowSmugMugAuth.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "model/Spread.h"
#include "net/HTTPSocketVQ.h"
#include "net/NetTestHelpers.h"
#include "prefs/Preferences.h"
#include "support/EarlierVersionFile.h"
#include "support/FakeGalleryServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZeelMenu.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/SystemBeep.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>

#include <sys/stat.h>

// A failing comparison of texts shows the texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using Endpoint = FakeGalleryServer::Endpoint;
using Fault = FakeGalleryServer::Fault;

namespace {

constexpr qint64 kNow = 1800000000;
const QString kEmail = QStringLiteral("pat@studio.test");
const QString kPassword = QStringLiteral("s3cret");

class FakeMain : public GalleryMainHost {
public:
    FolvaneProject* currentProject() const override { return album; }
    void showView(const QString& state) override { views << state; }
    FolvaneProject* album = nullptr;
    QStringList views;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

template <typename T>
QList<T*> openWindows()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found << t;
    return found;
}

class CCGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gallery.pointProgramHere();
        gallery.addPhotoShelterAccount(kEmail, kPassword);
        weddings = gallery.addCollection("", "Weddings");
        gallery.addGallery(weddings, "Ceremony");
        proofs = gallery.addGallery("", "Album Proofs");
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        oAuth::setClock([this] { return now.load(); });
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{3, 3, 2};
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { boxes << text; });
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        SystemBeep::setBeeper([this] { ++beeps; });
        MenuPopUp::setTestHook([this](QMenu& menu) -> QAction* {
            menus << menu.actions().size();
            for (QAction* a : menu.actions())
                if (a->text() == menuChoice)
                    return a;
            return nullptr;
        });
        makeAlbum(2);
    }
    void TearDown() override
    {
        if (WindowGallery* w = WindowGallery::existing())
            delete w;
        drainEvents();
        GalleryUploadRun::retries() = GalleryUploadRun::Retries{};
        MenuPopUp::setTestHook({});
        SystemBeep::setBeeper({});
        DesktopOpen::setOpener({});
        PlainMessageBox::setPresenter({});
        oAuth::setClock({});
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{};
        GalleryUnansweredSpreads::clear();
        appContext().prefs = nullptr;
        EXPECT_TRUE(gallery.violations().isEmpty()) << gallery.violations().join('\n').toStdString();
    }

    void makeAlbum(int spreads)
    {
        album = std::make_unique<FolvaneProject>();
        album->Name = "Smith";
        album->setWidth(96);
        album->setHeight(32);
        album->DPI = 300;
        album->vqp = home.path() + "/Smith.Folvane";
        for (int i = 0; i < spreads; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = album.get();
            spread->Order = i;
            album->Spreads << spread;
        }
        main.album = album.get();
    }

    // The album saved as an earlier version of Folvane saves it (every
    // save of this one writes the album's identity), then read from its
    // file as the window opens it: its file holds no identity.
    void saveAsAnEarlierVersion()
    {
        ASSERT_TRUE(album->save(false, QString()));
        const QString file = album->vqp;
        ASSERT_TRUE(EarlierVersionFile::rewrite(file));
        album = std::make_unique<FolvaneProject>(file, true);
        main.album = album.get();
    }

    WindowGallery* openWindow()
    {
        WindowGallery* w = WindowGallery::window();
        w->setup();
        w->wm = &main;
        w->show();
        return w;
    }

    // Upload pressed, and its look-up of what earlier uploads left
    // unanswered waited for (it runs off the window's thread).
    static void pressUpload(CCGallery* panel)
    {
        QPointer<CCGallery> pressed = panel;
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !pressed || !pressed->lookingUp(); }, Patience::kMs));
    }

    // Galleries, PhotoShelter, its e-mail and password, OK.
    static void choose(CCGalleryChoices* choices, const QString& service)
    {
        choices->ZSPopupGalleryCompanies()->setCurrentText(service);
        choices->ZSPopupGalleryCompanies_Change(service);
    }
    CCGallery* signIn()
    {
        WindowGallery* w = openWindow();
        choose(w->CCGalleryChoices1(), "PhotoShelter");
        w->CCGalleryChoices1()->Textfieldusername()->setTextDefault(kEmail);
        w->CCGalleryChoices1()->Textfieldpassword()->setTextDefault(kPassword);
        w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
        EXPECT_EQ(w->ccstate(), "gallery");
        CCGallery* panel = w->CCGallery1();
        panel->setProgressInterval(20);
        boxes.clear();
        return panel;
    }

    int rowOf(CCGallery* panel, const QString& text)
    {
        for (int i = 0; i < panel->ListCount(); ++i)
            if (panel->CellText(i) == text)
                return i;
        return -1;
    }
    // What Upload asks of an album one of whose spreads began going up to
    // "Album Proofs" and was never answered.
    static inline const QString kSpreadOneMayBeThere
        = "Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never said "
          "whether it took it. At the last upload to this gallery, spread 2 did not go up. Upload only spread 2, or "
          "every spread again?";
    // The same, once another copy of the album (%1) has sent spreads there.
    static inline const QString kSpreadOneMayBeThereCopySentSince
        = "Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never said "
          "whether it took it. At the last upload of this file to this gallery, spread 2 did not go up. Since then an "
          "upload of this album from %1 has sent spreads to this gallery, so Folvane cannot tell which of them are "
          "there now. Upload every spread again? The spreads already there may then be there more than once.";

    // An upload to "Album Proofs" cancelled while PhotoShelter takes its
    // first spread and has not answered: spread 1 may be there, spread 2 did
    // not go. The window's panel and the window, gone again.
    void cancelAfterTheFirstSpread(CCGallery*& panel, QPointer<WindowGallery>& window)
    {
        PhotoShelterSignIn::waits().uploadStall = 60;
        panel = signIn();
        window = WindowGallery::existing();
        gallery.setFault(Endpoint::Upload, Fault::Slow);
        panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
        pressUpload(panel);
        ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == 1; }, Patience::kMs));
        panel->ZSButtonPictureCancel_Action();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
        drainEvents();
        gallery.setFault(Endpoint::Upload, Fault::None);
    }

    // The album uploaded again to "Album Proofs" from a gallery window
    // signed in anew (`window`), what Upload asks answered Upload Every
    // Spread (Yes) or Cancel (No); the window's panel.
    CCGallery* uploadAgain(QPointer<WindowGallery>& window, bool answer)
    {
        answers.clear();
        answers.pushButton(answer ? 1 : -1);
        CCGallery* panel = signIn();
        window = WindowGallery::existing();
        panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
        pressUpload(panel);
        return panel;
    }
    QPoint cellPoint(CCGallery* panel, int row, int x)
    {
        const QRect r = panel->JSONList()->visualItemRect(panel->JSONList()->itemAtRow(row));
        return QPoint(x, r.center().y());
    }

    TempHome home;
    FakeGalleryServer gallery;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<FolvaneProject> album;
    FakeMain main;
    ScriptedAnswers answers;
    std::atomic<qint64> now{kNow};
    QStringList boxes;
    QStringList opened;
    QList<int> menus;
    QString menuChoice;
    int beeps = 0;
    QString weddings;
    QString proofs;
};

TEST_F(CCGalleryTest, ConnectSignsInKeepsTheAccountAndListsTheTopLevel)
{
    WindowGallery* w = openWindow();
    EXPECT_EQ(w->ccstate(), "choices");
    EXPECT_EQ(w->height(), CCGalleryChoices::DesignHeight);
    choose(w->CCGalleryChoices1(), "PhotoShelter");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    EXPECT_EQ(boxes, QStringList{"Please enter your login details before continuing"});
    boxes.clear();

    CCGallery* panel = signIn();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(w->height(), CCGallery::DesignHeight);
    EXPECT_EQ(panel->pos(), QPoint(0, 0));
    QStringList rows;
    for (int i = 0; i < panel->ListCount(); ++i)
        rows << panel->CellText(i);
    EXPECT_EQ(rows, (QStringList{"Weddings", "Album Proofs"}));
    EXPECT_TRUE(panel->ZSLabelRefresh1()->isEnabled());
    EXPECT_EQ(panel->CanvasLogo()->iconPictureUp, PictureResources::picture("Photoshelterlogo"));

    // The account was stored and written: the next start finds it.
    Preferences fresh;
    const GalleryObjectPtr stored = fresh.getGallery("PhotoShelter");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->username, kEmail);
    EXPECT_FALSE(stored->thisOauth->accessToken.isEmpty());
}

// A service chosen with the pointer that signs in with a name and a
// password: what is typed next goes into its first field, for each such
// service, and nothing of it is lost to the drop-down clicked.
TEST_F(CCGalleryTest, TheTypingAfterChoosingAServiceGoesIntoItsFirstField)
{
    for (const QString service : {"Zenfolio", "PhotoShelter"}) {
        WindowGallery* w = openWindow();
        CCGalleryChoices* choices = w->CCGalleryChoices1();
        ZSPopup* popup = choices->ZSPopupGalleryCompanies();
        popup->PopupOptions = [&](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == service)
                    return action;
            return nullptr;
        };
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->rect().center());
        ASSERT_EQ(popup->CurrentText(), service);
        ASSERT_TRUE(choices->Textfieldusername()->isVisibleTo(choices));
        QWidget* typedInto = w->focusWidget();
        ASSERT_TRUE(typedInto) << service.toStdString();
        QTest::keyClicks(typedInto, "annaphoto");
        EXPECT_EQ(choices->Textfieldusername()->textDefault(), "annaphoto") << service.toStdString();
        w->close();
        drainEvents();
    }
}

// A stored account whose password is missing or refused sends the window
// back to the sign-in: the form shows the account's address, and what is
// typed next goes into the password field, not over the address.
TEST_F(CCGalleryTest, SigningInAgainKeepsTheAccountsAddressAndTypesThePassword)
{
    for (const QString password : {"", "wrong"}) {
        SCOPED_TRACE(password.isEmpty() ? "no password kept" : "the password refused");
        signIn();
        WindowGallery::existing()->close();
        drainEvents();
        const GalleryObjectPtr stored = prefs->getGallery("PhotoShelter");
        ASSERT_TRUE(stored);
        stored->password = password;
        stored->thisOauth->accessToken.clear();
        prefs->setValueGallery(stored);

        WindowGallery* w = openWindow();
        CCGalleryChoices* choices = w->CCGalleryChoices1();
        choose(choices, "PhotoShelter");
        choices->ZSButtonPictureOK_Action();
        drainEvents();
        ASSERT_EQ(w->ccstate(), "choices") << boxes.join('|').toStdString();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(choices->Textfieldusername()->textDefault(), kEmail);
        EXPECT_TRUE(choices->Textfieldpassword()->textDefault().isEmpty());
        QWidget* typedInto = w->focusWidget();
        ASSERT_TRUE(typedInto);
        QTest::keyClicks(typedInto, kPassword);
        EXPECT_EQ(choices->Textfieldpassword()->textDefault(), kPassword);
        EXPECT_EQ(choices->Textfieldusername()->textDefault(), kEmail);
        choices->ZSButtonPictureOK_Action();
        EXPECT_EQ(w->ccstate(), "gallery") << boxes.join('|').toStdString();
        w->close();
        drainEvents();
        boxes.clear();
    }
}

TEST_F(CCGalleryTest, NoAccountShowsCheckSettings)
{
    WindowGallery* w = openWindow();
    w->setccstate("gallery", "");
    CCGallery* panel = w->CCGallery1();
    ASSERT_EQ(panel->ListCount(), 1);
    EXPECT_EQ(panel->CellText(0), "Check Settings");
    // Without an account clicks neither select nor open anything; the
    // status row is no gallery and cannot be chosen as one.
    EXPECT_TRUE(panel->JSONList_CellClick(0, 0, 40, 5));
    EXPECT_TRUE(panel->JSONList()->RowIsStatus(0));
    panel->JSONList()->setListIndex(0);
    EXPECT_EQ(panel->ListIndex(), -1);
    pressUpload(panel);
    EXPECT_EQ(boxes, QStringList{"Please select a Gallery ;)"});
}

TEST_F(CCGalleryTest, ClickOpensAFolderOnceAndItsContentIsFetchedOnce)
{
    CCGallery* panel = signIn();
    const int folder = rowOf(panel, "Weddings");
    ASSERT_GE(folder, 0);
    GalleryTreeList* list = panel->JSONList();

    // A click on the name opens the folder and selects it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellPoint(panel, folder, 60));
    EXPECT_TRUE(panel->Expanded(folder));
    EXPECT_EQ(panel->ListIndex(), folder);
    EXPECT_EQ(panel->CellText(folder + 1), "Ceremony");
    EXPECT_EQ(panel->RowDepth(folder + 1), 1);
    EXPECT_EQ(panel->getParentRow(folder + 1), folder);
    EXPECT_EQ(gallery.requestCount(Endpoint::ChildChildren), 1);

    // A click on the disclosure area closes it, once; opening again asks
    // nothing of the service.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellPoint(panel, folder, 6));
    EXPECT_FALSE(panel->Expanded(folder));
    EXPECT_EQ(panel->ListCount(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellPoint(panel, folder, 60));
    EXPECT_TRUE(panel->Expanded(folder));
    EXPECT_EQ(gallery.requestCount(Endpoint::ChildChildren), 1);
    EXPECT_FALSE(panel->disclosureclicked);

    // The disclosure area ends at 12 pixels per level plus 12.
    struct Press {
        int row;
        int x;
        bool disclosure;
    };
    for (const Press& p : {Press{folder, 12, true}, Press{folder, 13, false}, Press{folder + 1, 24, true},
                           Press{folder + 1, 25, false}}) {
        panel->disclosureclicked = false;
        const QPoint at = cellPoint(panel, p.row, p.x);
        EXPECT_FALSE(panel->JSONList_MouseDown(at.x(), at.y()));
        EXPECT_EQ(panel->disclosureclicked, p.disclosure) << p.row << " " << p.x;
    }
    panel->disclosureclicked = false;
    EXPECT_FALSE(panel->JSONList_MouseDown(5, list->viewport()->height() - 2)); // below the last row
    EXPECT_FALSE(panel->disclosureclicked);

    // The second column takes no click.
    EXPECT_TRUE(panel->JSONList_CellClick(folder, 1, 380, 5));
    EXPECT_TRUE(panel->Expanded(folder));
}

TEST_F(CCGalleryTest, UploadRunReportsOpensTheGalleryAndClosesTheWindow)
{
    makeAlbum(3);
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();

    // No row selected.
    panel->JSONList()->setListIndex(-1);
    pressUpload(panel);
    EXPECT_EQ(boxes, QStringList{"Please select a Gallery ;)"});
    boxes.clear();
    // A collection is no gallery.
    panel->JSONList()->setListIndex(rowOf(panel, "Weddings"));
    pressUpload(panel);
    EXPECT_EQ(boxes, QStringList{"Please select a valid Gallery"});
    boxes.clear();

    menuChoice = GallerySpreadExport::kSmall;
    panel->WQButtonConfigureZeel_Action();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(panel->uploadRun()->running());
    EXPECT_FALSE(panel->ZSButtonPictureUpload()->isEnabled());
    EXPECT_FALSE(panel->WQButtonConfigureZeel()->isEnabled());
    EXPECT_FALSE(panel->JSONList()->isEnabled());
    EXPECT_TRUE(panel->ZSProgressBar1()->isVisible());
    EXPECT_EQ(panel->ZSProgressBar1()->Maximum, 3);
    // The album changes while the run works on its copy.
    album->Spreads.removeLast();
    album->Spreads.first()->bgColor = Color::fromQColor(Qt::red);

    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"All good, 3 spreads uploaded to PhotoShelter"});
    const auto uploads = gallery.uploads();
    ASSERT_EQ(uploads.size(), 3);
    for (const auto& up : uploads) {
        EXPECT_EQ(up.galleryId, proofs);
        EXPECT_EQ(QImage::fromData(up.data, "JPEG").width(), 1024);
    }
    EXPECT_EQ(opened, QStringList{"https://" + gallery.host() + "/mem/images/index#"});
    EXPECT_EQ(main.views, QStringList{"Folvane"});
}

TEST_F(CCGalleryTest, TheOneReportAlsoSaysThePageDidNotOpen)
{
    // A desktop without a browser.
    DesktopOpen::setOpener([this](const QUrl& url) {
        opened << url.toString();
        return false;
    });
    makeAlbum(1);
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    const QString page = "https://" + gallery.host() + "/mem/images/index#";
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"All good, 1 spread uploaded to PhotoShelter\n\nNo web browser was found on this computer to "
                          "open the page. You can copy its address into your browser:\n" + page});
    EXPECT_EQ(opened, QStringList{page});
}

// A refusal every spread would meet, a service still busy after the tries,
// or an answer that says nothing of the spread sent whole, ends the run in
// one message: the cause once, what went up (and what may have), what to
// do; the window stays open for the photographer to act on it. A spread
// that may be there is sent again only when the photographer says so.
TEST_F(CCGalleryTest, ARunTheServiceEndsIsToldInOneMessageAndTheWindowStays)
{
    GalleryUploadRun::retries() = GalleryUploadRun::Retries{2, 10, 40};
    const QString next = "Press Upload to try again; it sends all 6 spreads, the 2 that went up as well.";
    const QString look = "Please look at the gallery before you try again: Upload sends all 6 spreads, the 2 that went "
                         "up and spread 3 as well.";
    // What the run that left spread 3 untold, and each run since, put
    // there.
    const QString mayBeThere = "Spread 3 may be in this gallery already: an earlier upload began sending it, and "
                               "PhotoShelter never said whether it took it. At the last upload to this gallery, "
                               "spreads 1 and 2 went up and spreads 4 to 6 did not. Upload only spreads 4 to 6, or "
                               "every spread again?";
    const QString mayBeThereStill = "Spread 3 may be in this gallery already: an earlier upload began sending it, and "
                                    "PhotoShelter never said whether it took it. At the last uploads to this gallery, "
                                    "spreads 1 and 2 went up and spreads 4 to 6 did not. Upload only spreads 4 to 6, "
                                    "or every spread again?";
    const struct {
        const char* name;
        Fault fault;
        QString message;
        int requests;
        bool mayHave;  // the spread that ended the run may be on the service
        bool asked;    // the Upload asked first (the run before left spread 3 untold)
    } cases[] = {
        {"sign-in gone", Fault::SessionRequired,
         // Its own next step only: no "Press Upload" beside "sign in again".
         "The upload to PhotoShelter stopped at spread 3: PhotoShelter no longer accepts the sign-in stored for this "
         "account. Your sign-in has expired: unlink and sign in again.\n2 of 6 spreads went up, spreads 3 to 6 did not.",
         3, false, false},
        {"refused", Fault::Refused,
         "The upload to PhotoShelter stopped at spread 3: PhotoShelter refused the upload: Not allowed here.\n2 of 6 "
         "spreads went up, spreads 3 to 6 did not. " + next,
         3, false, false},
        {"busy", Fault::TooMany,
         "The upload to PhotoShelter stopped at spread 3, sent 3 times: PhotoShelter answered with HTTP status 429 (Too "
         "Many Requests): the service is busy, try again in a minute.\n2 of 6 spreads went up, spreads 3 to 6 did not. "
             + next,
         5, false, false},
        // Sent whole, and the answer tells nothing of it: sent once, never
        // offered to be sent again blindly.
        {"garbled", Fault::Garbled,
         "The upload to PhotoShelter stopped at spread 3: PhotoShelter did not confirm the upload. PhotoShelter's answer "
         "(HTTP status 200) was not in the form the service uses, so it could not be read. That answer does not say "
         "whether PhotoShelter took spread 3.\n2 of 6 spreads went up, spread 3 may have, spreads 4 to 6 did not. "
             + look,
         3, true, false},
        {"service error", Fault::ServerError,
         "The upload to PhotoShelter stopped at spread 3: PhotoShelter answered with HTTP status 500 (Internal Server "
         "Error): the service had an error, try again later. That answer does not say whether PhotoShelter took spread "
         "3.\n2 of 6 spreads went up, spread 3 may have, spreads 4 to 6 did not. " + look,
         3, true, true},
    };
    makeAlbum(6);
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        if (c.asked)
            answers.pushButton(1); // Upload Every Spread
        const int before = gallery.requestCount(Endpoint::Upload);
        gallery.setFault(Endpoint::Upload, c.fault, 2);
        panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
        pressUpload(panel);
        ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() == (c.asked ? 2 : 1); }));
        drainEvents();
        EXPECT_EQ(answers.askedTexts(), c.asked ? QStringList({mayBeThere, c.message}) : QStringList{c.message});
        EXPECT_EQ(gallery.requestCount(Endpoint::Upload) - before, c.requests);
        ASSERT_FALSE(window.isNull()) << "the window stays";
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
        EXPECT_TRUE(panel->JSONList()->isEnabled());
        EXPECT_FALSE(panel->ZSProgressBar1()->isVisible());
        EXPECT_TRUE(panel->ZSLabelStandardSmall1()->isVisible());
        EXPECT_EQ(panel->ZSLabelStandardSmall1()->text(),
                  c.mayHave ? "2 of 6 spreads went up to PhotoShelter, 1 may have" : "2 of 6 spreads went up to PhotoShelter");
    }
    // Asked again, and told Cancel: nothing is sent.
    answers.clear();
    answers.pushButton(-1);
    const int before = gallery.requestCount(Endpoint::Upload);
    pressUpload(panel);
    EXPECT_EQ(answers.askedTexts(), QStringList{mayBeThereStill});
    EXPECT_FALSE(panel->uploadRun()->running());
    drainEvents();
    EXPECT_EQ(gallery.requestCount(Endpoint::Upload), before);
    EXPECT_TRUE(opened.isEmpty()) << "no gallery page for a run that stopped";
    EXPECT_TRUE(main.views.isEmpty());
}

// The status line tells of work under way, or of the last run of the
// account on show: while the report is read the connection is closed and
// the line says what went up, and once the account is unlinked or another
// one is on the panel, the line of the earlier run is gone.
TEST_F(CCGalleryTest, TheStatusLineGoesWithItsWorkAndItsAccount)
{
    makeAlbum(6);
    CCGallery* panel = signIn();
    QStringList shownDuringBox;
    answers.onAsked = [&](const Question&) {
        shownDuringBox << (panel->ZSLabelStandardSmall1()->isVisible() ? panel->ZSLabelStandardSmall1()->text()
                                                                        : QStringLiteral("(hidden)"));
    };
    gallery.setFault(Endpoint::Upload, Fault::Refused, 2);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return !answers.askedTexts().isEmpty(); }));
    drainEvents();
    EXPECT_EQ(shownDuringBox, QStringList{"2 of 6 spreads went up to PhotoShelter"});
    EXPECT_EQ(panel->ZSLabelStandardSmall1()->text(), "2 of 6 spreads went up to PhotoShelter");

    // Another account on the panel: the line was that of another's run.
    const GalleryObjectPtr first = panel->currentGOAccount;
    panel->currentGOAccount = first->detachedCopy();
    panel->currentGOAccount->setDescription("Another PhotoShelter");
    panel->loadGallery(true);
    EXPECT_FALSE(panel->ZSLabelStandardSmall1()->isVisible());
    EXPECT_TRUE(panel->ZSLabelStandardSmall1()->text().isEmpty());

    // A Refresh of the same account keeps what its run left.
    panel->currentGOAccount = first;
    answers.clear();
    answers.onAsked = {};
    gallery.setFault(Endpoint::Upload, Fault::Refused, 2);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return !answers.askedTexts().isEmpty(); }));
    drainEvents();
    panel->loadGallery(true);
    EXPECT_EQ(panel->ZSLabelStandardSmall1()->text(), "2 of 6 spreads went up to PhotoShelter");

    // Unlink: the account is gone, and the line with it.
    answers.clear();
    answers.pushYes();
    panel->ZSLabelRefresh2_MouseUp();
    EXPECT_FALSE(panel->ZSLabelStandardSmall1()->isVisible());
    EXPECT_TRUE(panel->ZSLabelStandardSmall1()->text().isEmpty());
}

TEST_F(CCGalleryTest, CancelMidRunEndsWithOneLineOfWhatWentUp)
{
    makeAlbum(3);
    PhotoShelterSignIn::waits().uploadStall = 60;
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    // The first spread goes up, the second hangs.
    gallery.setFault(Endpoint::Upload, Fault::Stall, 1);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) == 2; }));
    const QPointer<QThread> thread = panel->uploadRun()->thread();
    ASSERT_FALSE(thread.isNull());

    panel->ZSButtonPictureCancel_Action();
    EXPECT_FALSE(panel->ZSButtonPictureCancel()->isEnabled()) << "one Cancel is enough";
    EXPECT_EQ(panel->ZSLabelStandardSmall1()->text(), "Stopping the upload to PhotoShelter");
    // Until the run has ended the status line says it is stopping: no tick
    // names spread 2 as being uploaded again.
    QSignalSpy ticks(panel->uploadRun(), &GalleryUploadRun::progress);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(ticks.count(), 0);
    // Spread 2 went out whole before the Cancel: it is not counted as one
    // that did not go up.
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The upload to PhotoShelter was cancelled: 1 of 3 spreads went up, spread 2 may have, spread 3 "
                          "did not. Spread 2 was sent whole before the Cancel, and PhotoShelter's answer had not come: "
                          "please look at the gallery before sending it again."});
    EXPECT_TRUE(opened.isEmpty()) << "no gallery page after Cancel";
    EXPECT_EQ(main.views, QStringList{"Folvane"});
    EXPECT_TRUE(waitUntil([&] { return thread.isNull(); }, Patience::kMs));
    drainEvents();
    EXPECT_EQ(gallery.requestCount(Endpoint::Upload), 2) << "nothing sent after Cancel";
    EXPECT_EQ(gallery.uploads().size(), 1);
}

// After a run that left spread 1 untold and spread 2 not sent, Upload can
// send spread 2 alone: only it goes up, the report counts it, and spread 1
// is still asked about next time, now as the only spread not known there.
TEST_F(CCGalleryTest, TheSpreadsThatDidNotGoUpCanBeSentAlone)
{
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));
    const qsizetype before = gallery.uploads().size();
    answers.clear();
    answers.pushButton(0);
    panel = signIn();
    window = WindowGallery::existing();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs)) << answers.askedTexts().join('|').toStdString();
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_EQ(answers.asked()[0].buttons, (QStringList{"Upload Spread 2", "Upload Every Spread", "Cancel"}));
    EXPECT_EQ(answers.asked()[0].explanation, "Upload Spread 2 sends it alone; Upload Every Spread sends all 2 spreads. "
                                              "Spread 1 may then be there more than once. Cancel sends nothing.");
    EXPECT_EQ(answers.askedTexts(), QStringList({kSpreadOneMayBeThere, "All good, 1 spread uploaded to PhotoShelter"}));
    ASSERT_EQ(gallery.uploads().size(), before + 1);
    EXPECT_EQ(gallery.uploads().last().fileName, "Spread 02.jpg");

    answers.clear();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter "
                          "never said whether it took it. At the last uploads to this gallery, spread 2 went up. Upload "
                          "every spread again? Spread 2 would then be there again, and spread 1 may be there more than "
                          "once."});
    EXPECT_FALSE(panel->uploadRun()->running());
    drainEvents();
    EXPECT_EQ(gallery.uploads().size(), before + 1);
}

// A spread that may be in the gallery is asked about at the next Upload of
// its album there, whatever came between: the window that ran it closed
// (as a Cancel closes it), or a quit and a new start. Told No, nothing is
// sent; another album sent there is not asked about it.
TEST_F(CCGalleryTest, ASpreadThatMayBeThereIsAskedAboutAfterTheWindowClosesAndAfterARestart)
{
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));

    // The window is new.
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(), QStringList{kSpreadOneMayBeThere});
    EXPECT_FALSE(panel->uploadRun()->running());
    delete window.data();
    drainEvents();

    // A quit and a new start: the preference store is read anew.
    prefs = std::make_unique<Preferences>();
    appContext().prefs = prefs.get();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(), QStringList{kSpreadOneMayBeThere});
    EXPECT_FALSE(panel->uploadRun()->running());
    drainEvents();
    EXPECT_EQ(gallery.uploads().size(), 1) << "nothing sent again without asking";

    // Another album sent to the same gallery is not this album's question.
    std::unique_ptr<FolvaneProject> first = std::move(album);
    makeAlbum(2);
    album->vqp = home.path() + "/Jones.Folvane";
    answers.clear();
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList{"All good, 2 spreads uploaded to PhotoShelter"});

    // Told Yes, the album goes again; what went up whole is no longer asked
    // about.
    album = std::move(first);
    main.album = album.get();
    panel = uploadAgain(window, true);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList({kSpreadOneMayBeThere, "All good, 2 spreads uploaded to PhotoShelter"}));
    answers.clear();
    panel = signIn();
    window = WindowGallery::existing();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList{"All good, 2 spreads uploaded to PhotoShelter"});
}

// Each spread is recorded before it is sent: while the service holds its
// answer the record is on the disk already, under the album's identity (for
// a file that holds none, the one made from the file, which is not written),
// so a kill or a log-out then leaves it; and the album's file, moved and
// opened again, still finds it.
TEST_F(CCGalleryTest, ASpreadIsRecordedBeforeItIsSentAndTheRecordFollowsTheAlbum)
{
    ASSERT_NO_FATAL_FAILURE(saveAsAnEarlierVersion()); // no identity in its file
    ASSERT_TRUE(album->identity.isEmpty());
    const QByteArray asSaved = fileBytes(album->vqp);
    PhotoShelterSignIn::waits().uploadStall = 60;
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    gallery.setFault(Endpoint::Upload, Fault::Slow);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == 1; }, Patience::kMs));
    ASSERT_FALSE(album->identity.isEmpty());
    EXPECT_FALSE(album->fileHoldsIdentity());
    EXPECT_EQ(fileBytes(album->vqp), asSaved) << "the upload wrote the album's file";
    QFile records(UnansweredRecords::file());
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    const QJsonArray kept = QJsonDocument::fromJson(records.readAll()).object().value("gallery").toArray();
    ASSERT_EQ(kept.size(), 1) << "on the disk while the answer is awaited";
    EXPECT_EQ(kept[0].toObject().value("album").toString(), album->identity);
    EXPECT_EQ(kept[0].toObject().value("spreads").toArray(), QJsonArray{0});
    panel->ZSButtonPictureCancel_Action();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    drainEvents();
    gallery.setFault(Endpoint::Upload, Fault::None);

    // The album's file is moved and opened from there.
    const QString moved = home.path() + "/moved.Folvane";
    ASSERT_TRUE(QFile::rename(album->vqp, moved));
    album = std::make_unique<FolvaneProject>(moved, true);
    main.album = album.get();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{kSpreadOneMayBeThere});
    EXPECT_FALSE(panel->uploadRun()->running());
}

// Two files hold one identity: the album and a copy the file manager made
// of it. The spread whose answer was lost when the original went up is the
// original's: the copy's Upload asks about it as the original's, offering
// no spread by number, and its run settles nothing of it, so the original's
// next Upload still asks, and says the copy has sent spreads there since. A
// record written before records named their file is the identity's, as it
// always was.
TEST_F(CCGalleryTest, AFileManagerCopysUploadLeavesTheOriginalsSpreadsTheOriginals)
{
    const QString allGood = "All good, 2 spreads uploaded to PhotoShelter";
    album->giveIdentity();
    ASSERT_TRUE(album->save(false, QString()));
    ASSERT_TRUE(album->fileHoldsIdentity());
    const QString original = album->vqp;
    const QString copy = home.path() + "/Smith copy.Folvane";
    QPointer<WindowGallery> window;
    CCGallery* panel = nullptr;
    const auto upload = [&](const QString& file, QList<bool> told) {
        album = std::make_unique<FolvaneProject>(file, true);
        main.album = album.get();
        answers.clear();
        for (const bool yes : told)
            answers.pushButton(yes ? 1 : -1); // Upload Every Spread, or Cancel
        panel = signIn();
        window = WindowGallery::existing();
        panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
        pressUpload(panel);
    };
    const auto closeWindow = [&] {
        if (window)
            delete window.data();
        drainEvents();
    };

    for (const bool olderRecord : {false, true}) {
        SCOPED_TRACE(olderRecord ? "a record that names no file" : "a record of the file uploaded from");
        GalleryUnansweredSpreads::clear();
        QFile::remove(copy);
        // The original goes up; the first spread's answer is lost.
        PhotoShelterSignIn::waits().uploadStall = 60;
        gallery.setFault(Endpoint::Upload, Fault::Slow);
        const qsizetype sent = gallery.uploads().size();
        upload(original, {});
        ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == sent + 1; }, Patience::kMs));
        panel->ZSButtonPictureCancel_Action();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
        drainEvents();
        gallery.setFault(Endpoint::Upload, Fault::None);
        if (olderRecord)
            UnansweredRecords::change("gallery", [](const UnansweredRecords::Stored& stored) {
                QJsonArray all = stored.value.toArray();
                for (QJsonValueRef one : all) {
                    QJsonObject o = one.toObject();
                    o.remove("sentFrom");
                    one = o;
                }
                return QJsonValue(all);
            });
        ASSERT_TRUE(QFile::copy(original, copy));

        // The copy, told Yes where it is asked, goes up whole.
        upload(copy, {true});
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
        const QString ofTheOriginal =
            "Spread 1 may be in this gallery already: an earlier upload of this album from " + original
            + ", which holds this album too (this file is another copy of it), began sending spread 1, and "
              "PhotoShelter never said whether it took it. From that file, spread 2 did not go up. Upload every "
              "spread again? Spread 1 may then be there more than once.";
        EXPECT_EQ(answers.askedTexts(),
                  QStringList({olderRecord ? kSpreadOneMayBeThere : ofTheOriginal, allGood}));
        drainEvents();

        // The original's lost answer is still asked about, unless the older
        // record was the copy's too and the copy's run settled it.
        upload(original, olderRecord ? QList<bool>{} : QList<bool>{false});
        if (olderRecord)
            ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
        else
            EXPECT_FALSE(panel->uploadRun()->running());
        EXPECT_EQ(answers.askedTexts(),
                  olderRecord ? QStringList{allGood} : QStringList{kSpreadOneMayBeThereCopySentSince.arg(copy)});
        closeWindow();
    }
}

// An album whose file holds no identity is known by its bytes: put back
// from a backup (a new file, a new time of making), renamed and back, made
// read-only, or seen on another device number on a disk that keeps no time
// of a file's making, it is the album whose spread's answer was lost, so
// Upload asks and No sends nothing. Another album copied over its file in
// place (the inode kept) is another album: the Upload asks whether the file
// is still the album the record was made for, naming the file, when and
// what went; answered It Is Another Album, its spreads go, and it is not
// asked again. The record stays for the album, and the album put back is
// asked about that spread again.
TEST_F(CCGalleryTest, TheSameBytesAreTheSameAlbumWhateverTheDiskSaysAndAnotherAlbumInPlaceIsNot)
{
    ASSERT_NO_FATAL_FAILURE(saveAsAnEarlierVersion()); // no identity in its file
    ASSERT_TRUE(album->identity.isEmpty());
    const QString file = album->vqp;
    const QByteArray asSaved = fileBytes(file);
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));
    // When the record was made, as it keeps it.
    QFile records(UnansweredRecords::file());
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    const QDateTime madeAt = QDateTime::fromString(
        QJsonDocument::fromJson(records.readAll()).object().value("gallery").toArray()[0].toObject().value("made").toString(),
        Qt::ISODate);
    ASSERT_TRUE(madeAt.isValid());
    const QString backup = home.path() + "/backup.Folvane";
    const auto reopenAndUpload = [&](bool yes) {
        album = std::make_unique<FolvaneProject>(file, true);
        main.album = album.get();
        panel = uploadAgain(window, yes);
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } sameAlbum[] = {
        {"a backup put back",
         [&] {
             ASSERT_TRUE(QFile::copy(file, backup));
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::rename(backup, file));
         }},
        {"renamed and back, and read-only",
         [&] {
             ASSERT_TRUE(QFile::rename(file, file + ".old"));
             ASSERT_TRUE(QFile::rename(file + ".old", file));
             ASSERT_TRUE(QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
         }},
        {"another device number, no time of making",
         [] {
             ProjectFileIdentity::setOnDiskForTests([](int) {
                 return std::optional<ProjectFileIdentity::OnDisk>(
                     ProjectFileIdentity::OnDisk{4242, 17, 1700000000, 0, false});
             });
         }},
    };
    for (const auto& c : sameAlbum) {
        SCOPED_TRACE(c.what);
        c.change();
        reopenAndUpload(false);
        ProjectFileIdentity::setOnDiskForTests({});
        EXPECT_EQ(answers.askedTexts(), QStringList{kSpreadOneMayBeThere});
        EXPECT_FALSE(panel->uploadRun()->running());
        if (window)
            delete window.data();
        drainEvents();
        EXPECT_EQ(gallery.uploads().size(), 1) << "nothing sent again";
    }
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // cp B A: another album, of three spreads, in A's file.
    makeAlbum(3);
    album->vqp = home.path() + "/B.Folvane";
    ASSERT_TRUE(album->save(false, QString()));
    const QByteArray b = fileBytes(album->vqp);
    QFile inPlace(file);
    ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(inPlace.write(b), b.size());
    inPlace.close();
    // The record made from this path is of another album than the one the
    // file holds now: asked, naming the file, when and what went; It Is
    // Another Album sends B's spreads, and the record stays.
    reopenAndUpload(false);
    const QString askedOfB = "An earlier upload to this gallery was sent from this file, " + file + " "
                             + Globals::whenText(madeAt)
                             + ": spread 1 may have gone up: PhotoShelter never said whether it took it. The file has "
                               "changed since without this version of Folvane saving it (an earlier version or "
                               "another program saved it, or another file was put in its place), so Folvane cannot "
                               "tell it is still the album that upload was of. Is it that album?";
    EXPECT_EQ(answers.askedTexts(), QStringList{askedOfB});
    EXPECT_FALSE(panel->uploadRun()->running());
    EXPECT_EQ(gallery.uploads().size(), 1) << "Cancel sent nothing";
    if (window)
        delete window.data();
    drainEvents();
    answers.clear();
    answers.pushButton(1); // It Is Another Album
    panel = signIn();
    window = WindowGallery::existing();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList({askedOfB, "All good, 3 spreads uploaded to PhotoShelter"}));
    EXPECT_EQ(gallery.uploads().size(), 4);
    // Answered, the same file is not asked again.
    reopenAndUpload(true);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList{"All good, 3 spreads uploaded to PhotoShelter"});
    EXPECT_EQ(gallery.uploads().size(), 7);

    // A put back: its record was kept, and it is asked about again.
    QFile back(file);
    ASSERT_TRUE(back.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(back.write(asSaved), asSaved.size());
    back.close();
    reopenAndUpload(false);
    EXPECT_EQ(answers.askedTexts(), QStringList{kSpreadOneMayBeThere});
    EXPECT_FALSE(panel->uploadRun()->running());
    EXPECT_EQ(gallery.uploads().size(), 7);
}

// Two files of the same bytes are two copies of one album. With the file
// the lost spread was sent from renamed away, the other copy's Upload asks
// about it, naming that file, and No sends nothing; Yes sends every spread
// and leaves the record the other file's. The original under its new name
// is the file it was sent from, and is asked about it as its own, told that
// the copy has sent spreads there since (so none is offered by number).
TEST_F(CCGalleryTest, ACopyOfTheAlbumIsAskedAboutTheSpreadsOfTheFileItMayBeACopyOf)
{
    ASSERT_TRUE(album->save(false, QString()));
    const QString original = album->vqp;
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));
    const QString copy = home.path() + "/Smith copy.Folvane";
    const QString renamed = home.path() + "/Smith old.Folvane";
    ASSERT_TRUE(QFile::copy(original, copy));
    ASSERT_TRUE(QFile::rename(original, renamed));

    const QString aboutTheOriginal =
        "Spread 1 may be in this gallery already: an earlier upload of this album from " + original
        + ", which is not there now (this file may be a copy of it), began sending spread 1, and PhotoShelter never "
          "said whether it took it. From that file, spread 2 did not go up. Upload every spread again? Spread 1 may "
          "then be there more than once.";
    album = std::make_unique<FolvaneProject>(copy, true);
    main.album = album.get();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(), QStringList{aboutTheOriginal});
    EXPECT_FALSE(panel->uploadRun()->running());
    delete window.data();
    drainEvents();
    EXPECT_EQ(gallery.uploads().size(), 1);

    panel = uploadAgain(window, true);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList({aboutTheOriginal, "All good, 2 spreads uploaded to PhotoShelter"}));
    EXPECT_EQ(gallery.uploads().size(), 3);

    album = std::make_unique<FolvaneProject>(renamed, true);
    main.album = album.get();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(), QStringList{kSpreadOneMayBeThereCopySentSince.arg(copy)});
    EXPECT_FALSE(panel->uploadRun()->running());
    EXPECT_EQ(gallery.uploads().size(), 3);
}

// A named pipe where a record's album file was: the Upload's look-up does
// not wait on it, and the question says that file cannot be read now.
TEST_F(CCGalleryTest, APipeWhereARecordsFileWasIsToldAndNothingWaitsOnIt)
{
    ASSERT_TRUE(album->save(false, QString()));
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));
    const QString pipe = home.path() + "/Elsewhere.Folvane";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    UnansweredRecords::change("gallery", [&](const UnansweredRecords::Stored& stored) {
        QJsonArray all = stored.value.toArray();
        for (QJsonValueRef one : all) {
            QJsonObject o = one.toObject();
            o.insert("sentFrom", pipe);
            o.remove("sentFromFile");
            one = o;
        }
        return QJsonValue(all);
    });
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Spread 1 may be in this gallery already: an earlier upload of this album from " + pipe
                          + ", which cannot be read now (this file may be a copy of it), began sending spread 1, and "
                            "PhotoShelter never said whether it took it. From that file, spread 2 did not go up. "
                            "Upload every spread again? Spread 1 may then be there more than once."});
    EXPECT_FALSE(panel->uploadRun()->running());
    EXPECT_EQ(gallery.uploads().size(), 1);
}

// After a crash the album is opened from its autosave copy, which stands
// for its project file: the spread whose answer was lost when that file
// went up is asked about, and No sends nothing.
TEST_F(CCGalleryTest, AnAlbumReadFromItsAutosaveCopyIsAskedAboutItsFilesSpreads)
{
    album->giveIdentity();
    ASSERT_TRUE(album->save(false, QString()));
    const QString file = album->vqp;
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));

    // The copy the autosave writes, then the album read from it.
    const QString copy = home.path() + "/Smith autosave.Folvane";
    album->vqp = copy;
    album->writingCopy = Autosave::CopyRecord{"Smith.Folvane", "Smith"};
    ASSERT_TRUE(album->save(false, QString()));
    album = std::make_unique<FolvaneProject>(copy, true);
    ASSERT_TRUE(album->openedAsAutoSave);
    ASSERT_EQ(album->autoSavedParentFilePath, file);
    main.album = album.get();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{kSpreadOneMayBeThere});
    EXPECT_FALSE(panel->uploadRun()->running());
    EXPECT_EQ(gallery.uploads().size(), 1);
}

// An album with unsaved changes, its file read-only: the upload writes
// nothing of it and the changes stay to be saved. Closed without saving
// after an upload whose answers were lost, and opened again, it still finds
// the record, so Upload asks and sends nothing twice.
TEST_F(CCGalleryTest, AnUploadOfAnAlbumWithUnsavedChangesKeepsThemAndLeavesARecordItsFileFinds)
{
    ASSERT_NO_FATAL_FAILURE(saveAsAnEarlierVersion()); // no identity in its file
    ASSERT_TRUE(album->identity.isEmpty());
    const QString file = album->vqp;
    ASSERT_TRUE(QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray asSaved = fileBytes(file);
    album->Spreads[1]->bgColor = Color{255, 0, 0, 0};
    album->markChanged();
    ASSERT_TRUE(album->hasUnsavedChanges());
    PhotoShelterSignIn::waits().uploadStall = 60;
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    gallery.setFault(Endpoint::Upload, Fault::Slow);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == 1; }, Patience::kMs));
    EXPECT_EQ(fileBytes(file), asSaved) << "the upload wrote the album's file";
    EXPECT_TRUE(album->hasUnsavedChanges()) << "the changes not saved are still to be saved";
    panel->ZSButtonPictureCancel_Action();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    drainEvents();
    gallery.setFault(Endpoint::Upload, Fault::None);

    // Close, Don't Save, and open the file again.
    album = std::make_unique<FolvaneProject>(file, true);
    main.album = album.get();
    panel = uploadAgain(window, false);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{kSpreadOneMayBeThere});
    EXPECT_FALSE(panel->uploadRun()->running());
    drainEvents();
    EXPECT_EQ(gallery.uploads().size(), 1) << "nothing sent twice";
    EXPECT_EQ(fileBytes(file), asSaved);
}

// An album never saved is uploaded as it is: no question, no file written;
// its spreads are recorded under the identity it is given, which its first
// save writes.
TEST_F(CCGalleryTest, AnAlbumNeverSavedIsUploadedWithoutASave)
{
    album->vqp.clear();
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    answers.clear();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList{"All good, 2 spreads uploaded to PhotoShelter"});
    EXPECT_EQ(gallery.uploads().size(), 2);
    EXPECT_TRUE(album->vqp.isEmpty());
    EXPECT_TRUE(QDir(home.path()).entryList({"*.Folvane"}, QDir::Files).isEmpty());
    EXPECT_FALSE(album->identity.isEmpty());
}

// The program ends while a spread is on its way, by a kill or by the
// SIGTERM of a log-out: with the spread's request read but not taken, taken
// with its answer held back, or taken after an earlier spread's answer came.
// After a new start Upload asks about that spread alone, in words that
// claim no more than is known, and on No sends nothing: no spread is on the
// service twice.
TEST_F(CCGalleryTest, AnUploadEndedByAKillOrALogOutIsAskedAboutAndNothingGoesTwice)
{
    makeAlbum(3);
    ASSERT_TRUE(album->save(false, QString()));
    const QString file = album->vqp;
    struct Step {
        const char* what;
        Fault fault;
        int spared; // spreads answered before the one held
    };
    for (const bool sigkill : {true, false}) {
        for (const Step& step : {Step{"the first spread read, not taken", Fault::Stall, 0},
                                 Step{"the first spread taken, its answer held", Fault::Late, 0},
                                 Step{"the second spread taken after the first's answer", Fault::Late, 1}}) {
            SCOPED_TRACE(std::string(sigkill ? "kill -9, " : "SIGTERM, ") + step.what);
            GalleryUnansweredSpreads::clear();
            album.reset();
            main.album = nullptr;
            const qsizetype uploadsBefore = gallery.uploads().size();
            const int requestsBefore = gallery.requestCount(Endpoint::Upload);
            gallery.setFault(Endpoint::Upload, step.fault, step.spared);
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(GALLERY_UPLOAD_UNTIL_ENDED, {file, kEmail, kPassword, "Album Proofs"});
            ASSERT_TRUE(program.waitForStarted(30000));
            ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) > requestsBefore + step.spared; },Patience::kMs))
                << program.readAllStandardOutput().toStdString();
            const qsizetype taken = step.spared + (step.fault == Fault::Late ? 1 : 0);
            ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == uploadsBefore + taken; }, Patience::kMs));
            if (sigkill)
                program.kill();
            else
                program.terminate();
            ASSERT_TRUE(program.waitForFinished(30000));
            gallery.setFault(Endpoint::Upload, Fault::None);
            gallery.releaseLate();

            // A new start: the preferences and the album read from their files.
            prefs = std::make_unique<Preferences>();
            appContext().prefs = prefs.get();
            album = std::make_unique<FolvaneProject>(file, true);
            main.album = album.get();
            answers.clear();
            answers.pushButton(-1); // Cancel
            CCGallery* panel = signIn();
            QPointer<WindowGallery> window = WindowGallery::existing();
            panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
            pressUpload(panel);
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{step.spared == 0
                                      ? QStringLiteral("Spread 1 may be in this gallery already: an earlier upload "
                                                       "began sending it, and PhotoShelter never said whether it took "
                                                       "it. At the last upload to this gallery, spreads 2 and 3 did not "
                                                       "go up. Upload only spreads 2 and 3, or every spread again?")
                                      : QStringLiteral("Spread 2 may be in this gallery already: an earlier upload "
                                                       "began sending it, and PhotoShelter never said whether it took "
                                                       "it. At the last upload to this gallery, spread 1 went up and "
                                                       "spread 3 did not. Upload only spread 3, or every spread "
                                                       "again?")});
            EXPECT_FALSE(panel->uploadRun()->running());
            drainEvents();
            EXPECT_EQ(gallery.uploads().size(), uploadsBefore + taken) << "nothing sent again";
            QSet<QByteArray> names;
            const QList<FakeGalleryServer::Upload> uploads = gallery.uploads();
            for (qsizetype i = uploadsBefore; i < uploads.size(); ++i) {
                EXPECT_FALSE(names.contains(uploads.at(i).fileName)) << "a spread twice";
                names.insert(uploads.at(i).fileName);
            }
            delete window.data();
            drainEvents();
        }
    }
}

// Before it asks, Upload makes the spreads the record knows, as the run
// would, off the window's thread: meanwhile the panel is held and its status
// line counts them; Cancel then closes the window at once and ends the
// making, and nothing is asked or sent.
TEST_F(CCGalleryTest, TheSpreadsComparedBeforeTheQuestionAreCountedAndCancelEndsThem)
{
    CCGallery* panel = nullptr;
    QPointer<WindowGallery> window;
    ASSERT_NO_FATAL_FAILURE(cancelAfterTheFirstSpread(panel, window));
    std::atomic<bool> holding{false};
    std::atomic<bool> stopSeen{false};
    std::atomic<bool> letGo{false};
    GalleryUploadRun::setBeforeEachSpread([&](int, const std::function<bool()>& stopped) {
        holding = true;
        while (!stopped() && !letGo)
            QThread::msleep(5);
        stopSeen = stopped();
    });
    struct LetGo {
        std::atomic<bool>& letGo;
        ~LetGo()
        {
            letGo = true;
            GalleryUploadRun::setBeforeEachSpread({});
        }
    } letGoAtTheEnd{letGo};
    answers.clear();
    panel = signIn();
    window = WindowGallery::existing();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return holding.load(); }));
    ASSERT_TRUE(waitUntil([&] {
        return panel->ZSLabelStandardSmall1()->isVisible()
               && panel->ZSLabelStandardSmall1()->text()
                      == "Comparing the album's spreads with what the last upload sent: 1 of 1";
    })) << panel->ZSLabelStandardSmall1()->text().toStdString();
    EXPECT_TRUE(panel->lookingUp());
    EXPECT_FALSE(panel->ZSButtonPictureUpload()->isEnabled());
    EXPECT_FALSE(panel->JSONList()->isEnabled());

    panel->ZSButtonPictureCancel_Action();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return stopSeen.load(); })) << "the making goes on after the window closed";
    drainEvents();
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
    EXPECT_EQ(gallery.uploads().size(), 1);
}

TEST_F(CCGalleryTest, EscapeMidRunStopsTheRunLikeCancel)
{
    PhotoShelterSignIn::waits().uploadStall = 60;
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    gallery.setFault(Endpoint::Upload, Fault::Stall);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) == 1; }));
    QTest::keyClick(window.data(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The upload to PhotoShelter was cancelled: no spread went up for certain, spread 1 may have, "
                          "spread 2 did not. Spread 1 was sent whole before the Cancel, and PhotoShelter's answer had "
                          "not come: please look at the gallery before sending it again."});
}

TEST_F(CCGalleryTest, AServerGoneMidRunStopsTheRunWithOneLineAndNoPage)
{
    makeAlbum(4);
    PhotoShelterSignIn::waits().uploadStall = 60;
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    gallery.setFault(Endpoint::Upload, Fault::Stall, 1);
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    pressUpload(panel);
    ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) == 2; }));
    // The server goes away with the second spread sent and unanswered;
    // nothing answers on its port any more. That spread may be there; the
    // ones after it did not go.
    gallery.http().stop();
    ASSERT_TRUE(waitUntil([&] { return !answers.askedTexts().isEmpty(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Some errors occurred:\nSpread 2: the whole spread was sent, but PhotoShelter's answer never came "
                          "(the server closed the connection without answering): it may have gone up. Please look at "
                          "the gallery before sending it again.\nPhotoShelter cannot be reached, so the upload stopped: 1 "
                          "of 4 spreads went up, spread 2 may have, spreads 3 and 4 did not."})
        << answers.askedTexts().join("|").toStdString();
    EXPECT_TRUE(opened.isEmpty()) << "the gallery's page is not opened";
    EXPECT_FALSE(window.isNull()) << "the window stays for another try";
    EXPECT_EQ(gallery.uploads().size(), 1);
}

TEST_F(CCGalleryTest, PanelDeletedWhileTheRunRenewsItsLoginIsLeftAlone)
{
    CCGallery* panel = signIn();
    QPointer<WindowGallery> window = WindowGallery::existing();
    panel->JSONList()->setListIndex(rowOf(panel, "Album Proofs"));
    const int signInsBefore = gallery.requestCount(Endpoint::Authenticate);
    pressUpload(panel);
    ASSERT_TRUE(panel->uploadRun()->running());
    const QPointer<QThread> thread = panel->uploadRun()->thread();
    // The token lapses under the run: its thread signs in again and posts
    // the new token back to the panel's account.
    now = kNow + 43201;
    for (int i = 0; i < 2000 && gallery.requestCount(Endpoint::Authenticate) == signInsBefore; ++i)
        QThread::msleep(5); // no events: what the thread posts waits
    ASSERT_GT(gallery.requestCount(Endpoint::Authenticate), signInsBefore);
    QThread::msleep(50);
    delete window.data();
    EXPECT_TRUE(waitUntil([&] { return thread.isNull(); }, Patience::kMs));
    drainEvents(); // the posted renewal runs now, with the panel gone
    EXPECT_EQ(main.views, QStringList{}) << "deleting is no close";
}

// SmugMug's browser sign-in through the real windows: an empty code is
// refused with a word, success is told only once the galleries are listed,
// a busy service is told once by the one window that has the keyboard, and
// closing the authorisation window leaves no tree that loads for good.
TEST_F(CCGalleryTest, SmugMugSignInTellsWhatCameOnceAndClosingLeavesNoLoadingTree)
{
    FakeSmugMug& smug = gallery.smugMug();
    smug.addAlbum("", "Proofs");
    const auto authWindow = [] {
        const QList<WindowSmugMugAuth*> open = openWindows<WindowSmugMugAuth>();
        return open.isEmpty() ? nullptr : open.first();
    };
    bool authShownAtABox = false;
    int rowsAtABox = -1;
    PlainMessageBox::setPresenter([&](QWidget*, const QString& text, const QString&) {
        boxes << text;
        authShownAtABox = authShownAtABox || authWindow();
        if (WindowGallery* w = WindowGallery::existing())
            rowsAtABox = w->CCGallery1()->ListCount();
    });
    // The photographer's browser at the page, and the code it shows.
    const auto codeFromBrowser = [&] {
        HTTPSocketVQ browser;
        browser.Get(opened.last(), 5);
        return gallery.issuedCode();
    };
    WindowGallery* w = openWindow();
    choose(w->CCGalleryChoices1(), "SmugMug");
    w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
    QPointer<WindowSmugMugAuth> auth = authWindow();
    ASSERT_TRUE(auth);
    auth->ZSButtonPictureAuth_Action();
    ASSERT_EQ(opened.size(), 1);

    auth->ZSButtonPictureVerify_Action();
    EXPECT_EQ(boxes, QStringList{"Please paste the code that SmugMug showed you, then press Verify."});
    EXPECT_TRUE(auth && auth->isVisible()) << "the window waits for the code";
    boxes.clear();
    authShownAtABox = false;

    // The service is busy when the galleries are listed: that, once, and no
    // word of success.
    smug.setFault(FakeSmugMug::Endpoint::Folders, FakeSmugMug::Fault::TooMany);
    auth->TextField1()->setTextDefault(codeFromBrowser());
    auth->ZSButtonPictureVerify_Action();
    drainEvents();
    EXPECT_EQ(boxes, QStringList{"SmugMug did not list your galleries. SmugMug answered with HTTP status 429 (Too Many "
                                 "Requests): the service is busy, try again in a minute."});
    EXPECT_FALSE(authShownAtABox) << "the box is the one window left to take the keyboard";
    EXPECT_FALSE(auth);
    EXPECT_EQ(w->ccstate(), "gallery");
    EXPECT_EQ(smug.requestCount(FakeSmugMug::Endpoint::Folders), 1);
    boxes.clear();

    // Signed in again with the service well: success comes after the tree.
    smug.setFault(FakeSmugMug::Endpoint::Folders, FakeSmugMug::Fault::None);
    CCGallery* panel = w->CCGallery1();
    panel->currentGOAccount->thisOauth->accessToken = "loggedoff";
    panel->ZSLabelRefresh_MouseUp();
    auth = authWindow();
    ASSERT_TRUE(auth);
    auth->ZSButtonPictureAuth_Action();
    auth->TextField1()->setTextDefault(codeFromBrowser());
    auth->ZSButtonPictureVerify_Action();
    drainEvents();
    EXPECT_EQ(boxes, QStringList{"Booyah,  Configuration Looks Good!"});
    EXPECT_EQ(rowsAtABox, 1) << "told once the album is listed";
    EXPECT_EQ(panel->CellText(0), "Proofs");
    boxes.clear();

    // The window closed without a code: the tree no longer says it loads.
    panel->currentGOAccount->thisOauth->accessToken = "loggedoff";
    panel->ZSLabelRefresh_MouseUp();
    auth = authWindow();
    ASSERT_TRUE(auth);
    ASSERT_EQ(panel->ListCount(), 1);
    EXPECT_EQ(panel->CellText(0), "Loading Galleries...");
    auth->close();
    drainEvents();
    EXPECT_FALSE(auth);
    ASSERT_EQ(panel->ListCount(), 1);
    EXPECT_EQ(panel->CellText(0), "Not signed in: Refresh gallery to sign in");
    EXPECT_TRUE(panel->JSONList()->RowIsStatus(0));
    EXPECT_TRUE(boxes.isEmpty());
}

// Zenfolio's sign-in from the service choice: a listing that fails (a busy
// service) is told once and no success with it; success is told only once
// the galleries are listed.
TEST_F(CCGalleryTest, ZenfolioSignInTellsSuccessOnlyOnceTheGalleriesAreListed)
{
    FakeZenfolio& zen = gallery.zenfolio();
    zen.setAccount("annaphoto", "zen,folio");
    zen.addPhotoSet(0, "Proofs");
    QStringList rowsAtABox;
    PlainMessageBox::setPresenter([&](QWidget*, const QString& text, const QString&) {
        boxes << text;
        rowsAtABox.clear();
        if (WindowGallery* w = WindowGallery::existing())
            for (int i = 0; i < w->CCGallery1()->ListCount(); ++i)
                rowsAtABox << w->CCGallery1()->CellText(i);
    });
    const auto signInFromTheChoice = [&] {
        WindowGallery* w = openWindow();
        choose(w->CCGalleryChoices1(), "Zenfolio");
        w->CCGalleryChoices1()->Textfieldusername()->setTextDefault("annaphoto");
        w->CCGalleryChoices1()->Textfieldpassword()->setTextDefault("zen,folio");
        w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
        drainEvents();
        return w;
    };

    zen.setFault(FakeZenfolio::Endpoint::LoadGroupHierarchy, FakeZenfolio::Fault::TooMany);
    WindowGallery* w = signInFromTheChoice();
    EXPECT_EQ(boxes, QStringList{"Zenfolio did not list your galleries. Zenfolio answered with HTTP status 429 (Too "
                                 "Many Requests): the service is busy, try again in a minute."});
    EXPECT_EQ(w->ccstate(), "gallery");
    ASSERT_EQ(w->CCGallery1()->ListCount(), 1);
    EXPECT_EQ(w->CCGallery1()->CellText(0), "Error Loading Galleries");
    EXPECT_EQ(zen.requestCount(FakeZenfolio::Endpoint::LoadGroupHierarchy), 1) << "listed once";

    // A new sign-in with the service well: the word of success follows the
    // listed tree.
    delete w;
    prefs->DeleteGallery(prefs->getGallery("Zenfolio"));
    boxes.clear();
    zen.setFault(FakeZenfolio::Endpoint::LoadGroupHierarchy, FakeZenfolio::Fault::None);
    w = signInFromTheChoice();
    EXPECT_EQ(boxes, QStringList{"Booyah,  Configuration Looks Good!"});
    // The account's root group holds the photo set.
    EXPECT_EQ(rowsAtABox, QStringList{"annaphoto"}) << "told once the tree is listed";
    ASSERT_EQ(w->CCGallery1()->ListCount(), 1);
    EXPECT_EQ(w->CCGallery1()->CellText(0), "annaphoto");
    EXPECT_EQ(zen.requestCount(FakeZenfolio::Endpoint::LoadGroupHierarchy), 2);
}

// ShootProof's sign-in through its authorisation window and PhotoShelter's
// from the service choice, as Zenfolio's: a listing that fails (a busy
// service) is told once and no success with it; success is told only once
// the galleries are listed.
TEST_F(CCGalleryTest, ShootProofAndPhotoShelterSignInsTellSuccessOnlyOnceTheGalleriesAreListed)
{
    FakeShootProof& proof = gallery.shootProof();
    proof.addEvent("Smith Wedding");
    gallery.setApproval(FakeGalleryServer::Approval::ShowCode);
    QStringList rowsAtABox;
    PlainMessageBox::setPresenter([&](QWidget*, const QString& text, const QString&) {
        boxes << text;
        rowsAtABox.clear();
        if (WindowGallery* w = WindowGallery::existing())
            for (int i = 0; i < w->CCGallery1()->ListCount(); ++i)
                rowsAtABox << w->CCGallery1()->CellText(i);
    });
    const auto shootProofSignIn = [&] {
        WindowGallery* w = openWindow();
        choose(w->CCGalleryChoices1(), "ShootProof");
        w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
        const QList<WindowShootProofAuth*> auth = openWindows<WindowShootProofAuth>();
        EXPECT_EQ(auth.size(), 1);
        if (auth.isEmpty())
            return w;
        auth[0]->ZSButtonPictureAuth_Action();
        HTTPSocketVQ browser;
        browser.Get(QString::fromLatin1(QUrl(opened.last()).toEncoded()), 5);
        auth[0]->TextField1()->setTextDefault(gallery.issuedCode());
        auth[0]->ZSButtonPictureVerify_Action();
        drainEvents();
        return w;
    };
    const auto photoShelterSignIn = [&] {
        WindowGallery* w = openWindow();
        choose(w->CCGalleryChoices1(), "PhotoShelter");
        w->CCGalleryChoices1()->Textfieldusername()->setTextDefault(kEmail);
        w->CCGalleryChoices1()->Textfieldpassword()->setTextDefault(kPassword);
        w->CCGalleryChoices1()->ZSButtonPictureOK_Action();
        drainEvents();
        return w;
    };
    const struct {
        QString service;
        std::function<WindowGallery*()> signIn;
        std::function<void(bool busy)> setBusy;
        std::function<int()> listings;
        QString busyText;
        QStringList listed;
    } cases[] = {
        {"ShootProof", shootProofSignIn,
         [&](bool busy) {
             proof.setFault(FakeShootProof::Endpoint::EventList,
                            busy ? FakeShootProof::Fault::TooMany : FakeShootProof::Fault::None);
         },
         [&] { return proof.requestCount(FakeShootProof::Endpoint::EventList); },
         "ShootProof did not list your galleries. ShootProof answered with HTTP status 429 (Too Many Requests): the "
         "service is busy, try again in a minute.",
         {"Smith Wedding"}},
        {"PhotoShelter", photoShelterSignIn,
         [&](bool busy) { gallery.setFault(Endpoint::RootChildren, busy ? Fault::TooMany : Fault::None); },
         [&] { return gallery.requestCount(Endpoint::RootChildren); },
         "PhotoShelter did not list your galleries. PhotoShelter answered with HTTP status 429 (Too Many Requests): "
         "the service is busy, try again in a minute.",
         {"Weddings", "Album Proofs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service.toStdString());
        boxes.clear();
        const int listedBefore = c.listings();
        c.setBusy(true);
        WindowGallery* w = c.signIn();
        EXPECT_EQ(boxes, QStringList{c.busyText});
        EXPECT_EQ(w->ccstate(), "gallery");
        ASSERT_EQ(w->CCGallery1()->ListCount(), 1);
        EXPECT_EQ(w->CCGallery1()->CellText(0), "Error Loading Galleries");
        EXPECT_EQ(c.listings(), listedBefore + 1) << "listed once";

        // A new sign-in with the service well: the word of success follows
        // the listed tree.
        delete w;
        prefs->DeleteGallery(prefs->getGallery(c.service));
        boxes.clear();
        c.setBusy(false);
        w = c.signIn();
        EXPECT_EQ(boxes, QStringList{"Booyah,  Configuration Looks Good!"});
        EXPECT_EQ(rowsAtABox, c.listed) << "told once the tree is listed: " << rowsAtABox.join(", ").toStdString();
        EXPECT_EQ(c.listings(), listedBefore + 2);
        delete w;
    }
}

TEST_F(CCGalleryTest, UnlinkForgetsTheAccountAndWritesTheStoreAtOnce)
{
    CCGallery* panel = signIn();
    WindowGallery* w = WindowGallery::existing();
    answers.pushNo();
    panel->ZSLabelRefresh2_MouseUp();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Are you sure you want to unlink your PhotoShelter account?"});
    EXPECT_EQ(w->ccstate(), "gallery");
    EXPECT_TRUE(Preferences().getGallery("PhotoShelter"));

    answers.pushYes();
    panel->ZSLabelRefresh2_MouseUp();
    EXPECT_EQ(w->ccstate(), "choices");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Preferences().getGallery("PhotoShelter"));
    // The service choice offers the services again, the unlinked one shown.
    EXPECT_EQ(w->CCGalleryChoices1()->ZSPopupGalleryCompanies()->Options, CCGalleryChoices::kServices);
    EXPECT_EQ(w->CCGalleryChoices1()->ZSPopupGalleryCompanies()->CurrentText(), "PhotoShelter");
}

TEST_F(CCGalleryTest, SizeMenuFollowsTheWindowsSize)
{
    CCGallery* panel = signIn();
    WindowGallery* w = WindowGallery::existing();
    EXPECT_TRUE(w->size.isEmpty());
    menuChoice.clear(); // dismissed
    panel->WQButtonConfigureZeel_Action();
    ZeelMenu* menu = panel->ZeelMenu1();
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Item(0)->text(), "Small (1024)");
    EXPECT_TRUE(menu->Item(1)->isChecked()) << "empty size stands for Medium";
    EXPECT_TRUE(w->size.isEmpty());

    menuChoice = "Full Size";
    panel->WQButtonConfigureZeel_Action();
    EXPECT_EQ(w->size, "Full Size");
    EXPECT_FALSE(menu->Item(0)->isChecked());
    EXPECT_FALSE(menu->Item(1)->isChecked());
    EXPECT_TRUE(menu->Item(2)->isChecked());
    EXPECT_EQ(menu->Count(), 3);
}

TEST_F(CCGalleryTest, RowMenuOffersTheGalleryPageOnlyWhereThereIsOne)
{
    CCGallery* panel = signIn();
    const int folder = rowOf(panel, "Weddings");
    menuChoice = "Open This Gallery";
    const QPoint at = cellPoint(panel, folder, 60);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel->JSONList()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(panel->JSONList()->viewport(), &event);
    EXPECT_EQ(opened, QStringList{"https://" + gallery.host() + "/mem/images/index#/" + weddings});
    EXPECT_EQ(panel->currentalbumurl, opened.value(0));
    // Below the rows there is no menu.
    EXPECT_FALSE(panel->JSONList_ConstructContextualMenu(5, panel->JSONList()->viewport()->height() - 2));
    EXPECT_TRUE(panel->currentalbumurl.isEmpty());
}

// A service installed through the hook table, recording what the panel asks.
struct Recorder {
    QStringList calls;
    bool authed = true;
};

GalleryServices::Factory recordingService(const QString& name, Recorder& r)
{
    return [name, &r](GalleryPanelHost& panel) {
        GalleryServiceHooks h;
        h.isAuthed = [&r](bool message) {
            r.calls << QString("authed:%1").arg(message);
            return r.authed;
        };
        h.loadTree = [&r, &panel] {
            r.calls << "load";
            panel.DeleteAllRows();
            panel.AddFolder("Group");
            panel.setCellTag(panel.LastIndex(), QJsonObject{{"Title", "Group"}});
            panel.AddRow("Set");
            panel.setCellTag(panel.LastIndex(), QString("https://up.test/set"));
        };
        h.expandRow = [&r](int row) { r.calls << QString("expand:%1").arg(row); };
        h.createFolder = [&r](const QString& n, const QString&) { r.calls << "folder:" + n; };
        h.createGallery = [&r](const QString& n, const QString&) { r.calls << "gallery:" + n; };
        h.uploader = [&r](const GalleryObjectPtr&, const GalleryUploadTarget::Target& t) {
            r.calls << "uploader:" + t.text;
            return GalleryUploadRun::Uploader([](const QString&, const GalleryTransferWatch&) {
                return GalleryUploadRun::Outcome{true, {}};
            });
        };
        return h;
    };
}

class CCGalleryServicesTest : public CCGalleryTest {
protected:
    void TearDown() override
    {
        GalleryServices::install(QStringLiteral("ShootProof"), &shootProofServiceHooks);
        GalleryServices::install(QStringLiteral("SmugMug"), &smugMugServiceHooks);
        GalleryServices::install(QStringLiteral("Zenfolio"), &zenfolioServiceHooks);
        CCGalleryTest::TearDown();
    }
    CCGallery* panelFor(const QString& type)
    {
        for (const char* name : {"SmugMug", "Zenfolio", "ShootProof"})
            GalleryServices::install(name, recordingService(name, recorder));
        WindowGallery* w = openWindow();
        auto account = std::make_shared<GalleryObject>();
        account->type = type;
        account->setDescription(type);
        account->thisOauth = std::make_shared<oAuth>();
        w->currentgallery = account;
        w->setup();
        w->setccstate("gallery", "");
        return w->CCGallery1();
    }
    void closeDialogs()
    {
        for (QWidget* d : openWindows<WindowNewFolder>())
            delete d;
        for (QWidget* d : openWindows<WindowNewGallery>())
            delete d;
    }
    Recorder recorder;
};

TEST_F(CCGalleryServicesTest, EveryStepGoesThroughTheInstalledServicesHooks)
{
    CCGallery* panel = panelFor("zenfolio"); // any letter case
    EXPECT_EQ(recorder.calls, QStringList{"load"});
    EXPECT_EQ(panel->CanvasLogo()->iconPictureUp, PictureResources::picture("Zenfoliologo"));
    panel->setExpanded(0, true);
    EXPECT_TRUE(panel->IsCurrentGalleryAuthed(true));
    panel->JSONList()->setListIndex(0);
    panel->createFolder("F", "");
    panel->createGallery("G", "");
    EXPECT_EQ(recorder.calls, (QStringList{"load", "expand:0", "authed:1", "folder:F", "gallery:G"}));

    // A group is no gallery: a beep, then the message.
    pressUpload(panel);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(boxes, QStringList{"You have a folder selected, but you need to select a gallery"});

    // The run: the login checked on the GUI thread first, then the hook.
    recorder.calls.clear();
    QPointer<WindowGallery> window = WindowGallery::existing();
    panel->JSONList()->setListIndex(1);
    pressUpload(panel);
    EXPECT_EQ(recorder.calls, (QStringList{"authed:1", "uploader:https://up.test/set"}));
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"All good, 2 spreads uploaded to zenfolio"});
}

TEST_F(CCGalleryServicesTest, RefusedLoginStartsNoRun)
{
    CCGallery* panel = panelFor("Zenfolio");
    recorder.authed = false;
    panel->JSONList()->setListIndex(1);
    pressUpload(panel);
    EXPECT_FALSE(panel->uploadRun()->running());
    EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
}

TEST_F(CCGalleryServicesTest, CreateButtonsAcceptTheServicesPlaces)
{
    struct Case {
        QString service;
        int row; // -1 none, 0 a folder row, 1 a gallery row
        bool folderButton;
        QString message; // empty: the dialog opens
    };
    const QList<Case> cases{
        {"SmugMug", -1, true, ""},
        {"SmugMug", -1, false, ""},
        {"SmugMug", 1, true, "Please select a folder ;)"},
        {"SmugMug", 1, false, "Please select a folder ;)"},
        {"ShootProof", 1, true, ""},
        {"ShootProof", 1, false, "Please select a Gallery ;)"},
        {"ShootProof", -1, false, "Please select a Gallery ;)"},
        {"ShootProof", 0, false, ""},
        {"Zenfolio", -1, true, "Please select a folder ;)"},
        {"Zenfolio", -1, false, "Please select a folder ;)"},
        {"Zenfolio", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.service + " " + QString::number(c.row) + (c.folderButton ? " folder" : " gallery")).toStdString());
        CCGallery* panel = panelFor(c.service);
        panel->JSONList()->setListIndex(c.row);
        answers.clear();
        c.folderButton ? panel->CanvasGalleryFolder_Action() : panel->CanvasGallery_Action();
        const int dialogs = openWindows<WindowNewFolder>().size() + openWindows<WindowNewGallery>().size();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.askedTexts().isEmpty());
            EXPECT_EQ(dialogs, 1);
        } else {
            EXPECT_EQ(answers.askedTexts(), QStringList{c.message});
            EXPECT_EQ(dialogs, 0);
        }
        closeDialogs();
        delete WindowGallery::existing();
    }

    // The selection cleared while the dialog was open.
    CCGallery* panel = panelFor("ShootProof");
    panel->JSONList()->setListIndex(-1);
    recorder.calls.clear();
    panel->createGallery("Album", "");
    EXPECT_EQ(boxes, QStringList{"Please select a Gallery"});
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(CCGalleryServicesTest, IconsAndTipsFollowTheService)
{
    CCGallery* panel = panelFor("ShootProof");
    EXPECT_EQ(panel->CanvasLogo()->iconPictureUp, PictureResources::picture("shootprooflogo"));
    EXPECT_EQ(panel->CanvasGalleryFolder()->toolTip(), "create gallery");
    EXPECT_EQ(panel->CanvasGalleryFolder()->iconPictureUp, PictureResources::picture("gallerynew"));
    EXPECT_EQ(panel->CanvasGallery()->toolTip(), "create album");
    EXPECT_EQ(panel->CanvasGallery()->iconPictureUp, PictureResources::picture("gallerynewfolder"));

    // false leaves the logo; an unknown service changes nothing.
    panel->currentGOAccount->type = "SmugMug";
    panel->UpdateIcons(false);
    EXPECT_EQ(panel->CanvasLogo()->iconPictureUp, PictureResources::picture("shootprooflogo"));
    EXPECT_EQ(panel->CanvasGalleryFolder()->toolTip(), "create folder");
    panel->currentGOAccount->type = "Pixieset";
    panel->UpdateIcons(true);
    EXPECT_EQ(panel->CanvasGalleryFolder()->toolTip(), "create folder");
    EXPECT_EQ(panel->CanvasLogo()->iconPictureUp, PictureResources::picture("shootprooflogo"));
}

TEST(GalleryTreePainter, AStatusRowIsItsTextAloneNeverAGallery)
{
    GalleryTreeList tree;
    tree.resize(400, 100);
    GalleryTreePainter painter(&tree, [] { return QStringLiteral("ShootProof"); });
    tree.AddStatusRow(QStringLiteral("Error Loading Galleries"));
    tree.AddRow(QStringLiteral("Error Loading Galleries"));
    const auto draw = [&](int row) {
        QImage cell(300, GalleryTreePainter::kRowHeight, QImage::Format_ARGB32_Premultiplied);
        QStyleOptionViewItem option;
        option.rect = cell.rect();
        option.font = tree.font();
        QPainter p(&cell);
        painter.paint(&p, option, tree.model()->index(row, 0));
        return cell;
    };
    const QImage status = draw(0);
    const QImage gallery = draw(1);
    // Where a gallery row has its picture, the status row has ground only;
    // its text stands where the names stand.
    const int pictureWidth = std::max(PictureResources::picture("galleryfolder").width(),
                                      PictureResources::picture("gallery").width());
    const QColor ground = status.pixelColor(2, GalleryTreePainter::kRowHeight - 2);
    const auto inked = [&](const QImage& image, int from, int to) {
        int count = 0;
        for (int y = 1; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                count += image.pixelColor(x, y) != ground;
        return count;
    };
    EXPECT_GT(inked(gallery, 0, 4 + pictureWidth), 0) << "a gallery row has its picture";
    EXPECT_EQ(inked(status, 0, 4 + pictureWidth), 0) << "a status row has none";
    EXPECT_GT(inked(status, 4 + pictureWidth, status.width()), 0) << "the text is drawn";
    EXPECT_EQ(tree.RowIsStatus(0), true);
    tree.setListIndex(0);
    EXPECT_EQ(tree.ListIndex(), -1) << "a status row cannot be chosen";
}

TEST(GalleryTreePainter, ShootProofSwapsThePicturesAndSelectionTurnsThemBlue)
{
    struct Case {
        QString service;
        bool folderRow;
        bool selected;
        QString picture;
    };
    for (const Case& c : {Case{"SmugMug", true, false, "galleryfolder"}, Case{"SmugMug", true, true, "galleryfolderblue"},
                          Case{"SmugMug", false, false, "gallery"}, Case{"ShootProof", true, false, "gallery"},
                          Case{"ShootProof", false, true, "galleryfolderblue"}}) {
        QImage cell(200, 30, QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        GalleryTreePainter::paintText(painter, c.service, c.folderRow, 0, c.selected, QString(), 10, 20);
        painter.end();
        const QImage expected = PictureResources::picture(c.picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage folder = PictureResources::picture("galleryfolder");
        const QImage gallery = PictureResources::picture("gallery");
        const QImage& other = (c.picture.startsWith("galleryfolder") ? gallery : folder);
        const int left = expected.width() < other.width() ? int(10 + (other.width() - expected.width()) / 2.0) : 10;
        const int top = int(20 - expected.height() / 2.0 - 5);
        QImage drawn = cell.copy(left, top, expected.width(), expected.height());
        QImage onWhite(expected.size(), QImage::Format_ARGB32_Premultiplied);
        onWhite.fill(Qt::white);
        QPainter p(&onWhite);
        p.drawImage(0, 0, expected);
        p.end();
        EXPECT_EQ(drawn, onWhite) << c.service.toStdString() << " " << c.picture.toStdString();
    }
    // The second column of a folder row stays blank.
    QImage cell(60, 30, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::white);
    QImage blank = cell;
    QPainter painter(&cell);
    GalleryTreePainter::paintText(painter, "SmugMug", true, 1, false, "Add...", 4, 20);
    painter.end();
    EXPECT_EQ(cell, blank);
}

} // namespace

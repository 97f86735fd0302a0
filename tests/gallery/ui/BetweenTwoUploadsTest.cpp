// What photographers and their tools do to an album and its file between
// two gallery uploads, as a table: each row is what happened, step by step
// (an upload ended by a kill with answers lost at one point or another,
// an Upload through the gallery window with the question it asks and the
// answer given, a change to the album or its file), and ends with what the
// service holds of each spread. The spreads are told apart by their
// colours, so a spread sent twice, or one left out, shows in the counts
// whatever its number was; every question is compared whole, so each
// names every spread the record knows.
//
// A row of another kind is another row: a step is a kill, an Upload or a
// change (any function of the fixture), and the fixture keeps the album's
// file, which a change may point elsewhere.
#include "app/AppContext.h"
#include "support/Patience.h"
#include "gallery/GallerySpreadExport.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/PhotoShelterSignIn.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/GalleryMainHost.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/NetTestHelpers.h"
#include "prefs/Preferences.h"
#include "prefs/UnansweredRecords.h"
#include "support/FakeGalleryServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// A failing comparison of texts shows the texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Endpoint = FakeGalleryServer::Endpoint;
using Fault = FakeGalleryServer::Fault;

const QString kEmail = QStringLiteral("pat@studio.test");
const QString kPassword = QStringLiteral("s3cret");

// The spreads' colours, each a spread of its own.
const QMap<QString, QColor>& palette()
{
    static const QMap<QString, QColor> colours{{"red", QColor(220, 30, 30)},   {"green", QColor(30, 160, 30)},
                                               {"blue", QColor(30, 30, 220)},  {"yellow", QColor(240, 220, 0)},
                                               {"purple", QColor(150, 30, 160)}};
    return colours;
}

// The colour a picture the service took shows: the nearest of the palette.
QString colourOf(const QByteArray& jpeg)
{
    const QImage picture = QImage::fromData(jpeg, "JPEG");
    if (picture.isNull())
        return QStringLiteral("<not a picture>");
    const QColor seen = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QString nearest;
    int best = INT_MAX;
    for (auto it = palette().begin(); it != palette().end(); ++it) {
        const int d = std::abs(seen.red() - it->red()) + std::abs(seen.green() - it->green())
                      + std::abs(seen.blue() - it->blue());
        if (d < best) {
            best = d;
            nearest = it.key();
        }
    }
    return nearest;
}

class FakeMain : public GalleryMainHost {
public:
    FolvaneProject* currentProject() const override { return album; }
    void showView(const QString&) override {}
    FolvaneProject* album = nullptr;
};

class BetweenTwoUploads;

// One thing that happens to the album between uploads, or an upload.
struct Step {
    enum class Kind { Kill, Upload, Change };
    Kind kind = Kind::Upload;

    // Kill: the album's Upload runs in a program of its own, which is
    // killed once the service holds the answer of the spread after the
    // `spared` spreads it answered (`fault` Late: it took that spread;
    // Stall: it read the request and took nothing), or, with `holdAt`, once
    // the run is about to make that spread's picture (the one before
    // answered). A question its Upload asks takes `button`.
    Fault fault = Fault::None;
    int spared = 0;
    int holdAt = -1;
    int button = -1;

    // Upload: through the gallery window, at the picture size `size`; the
    // question it asks (empty: none), answered with `answer` (0: Upload
    // Spreads…, 1: Upload Every Spread or Yes, -1: Cancel or No), and the
    // report of the run it starts (empty: none starts).
    QString size = GallerySpreadExport::kMedium;
    QString asked;
    int answer = -1;
    QString report;

    // Change: what is done, by the fixture.
    const char* what = "";
    std::function<void(BetweenTwoUploads&)> change;
};

// The service holds the answer of spread `spared` + 1 (it took it) when the
// program is killed.
Step killHolding(int spared, int button = -1)
{
    Step s;
    s.kind = Step::Kind::Kill;
    s.fault = Fault::Late;
    s.spared = spared;
    s.button = button;
    return s;
}

// The service read spread `spared` + 1's request, and took nothing of it.
Step killReading(int spared)
{
    Step s;
    s.kind = Step::Kind::Kill;
    s.fault = Fault::Stall;
    s.spared = spared;
    return s;
}

// The program is killed while the run makes spread `spread` (from 0).
Step killMaking(int spread)
{
    Step s;
    s.kind = Step::Kind::Kill;
    s.holdAt = spread;
    return s;
}

Step upload(const QString& asked, int answer, const QString& report = {},
            const QString& size = GallerySpreadExport::kMedium)
{
    Step s;
    s.kind = Step::Kind::Upload;
    s.asked = asked;
    s.answer = answer;
    s.report = report;
    s.size = size;
    return s;
}

Step change(const char* what, std::function<void(BetweenTwoUploads&)> done)
{
    Step s;
    s.kind = Step::Kind::Change;
    s.what = what;
    s.change = std::move(done);
    return s;
}

struct Row {
    const char* what;
    QStringList spreads; // the album's spreads as it is made, by colour
    std::vector<Step> steps;
    // What the service holds at the end, by colour.
    QMap<QString, int> held;
};

class BetweenTwoUploads : public ::testing::Test {
public:
    // The row's own folder, and the album file in it as the photographer
    // opens it ("Smith.Folvane" at first); a change may point it elsewhere
    // (a copy). "%FOLDER%" in a question stands for the folder.
    QString folder;
    QString file;

    // The album's file opened, `edit`ed and saved.
    void editAlbum(const std::function<void(FolvaneProject&)>& edit)
    {
        FolvaneProject album(file, true);
        edit(album);
        for (int i = 0; i < album.Spreads.size(); ++i) {
            album.Spreads[i]->vqp = &album;
            album.Spreads[i]->Order = i;
        }
        album.markChanged();
        ASSERT_TRUE(album.save(false, QString()));
    }
    static SpreadPtr spreadOf(const QString& colour)
    {
        SpreadPtr spread = Spread::create();
        spread->bgColor = Color::fromQColor(palette().value(colour));
        return spread;
    }

protected:
    void SetUp() override
    {
        gallery.pointProgramHere();
        gallery.addPhotoShelterAccount(kEmail, kPassword);
        gallery.addGallery("", "Album Proofs");
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{3, 3, 2};
        PhotoShelterSignIn::waits().uploadStall = 60;
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { boxes << text; });
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        MenuPopUp::setTestHook([this](QMenu& menu) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->text() == sizeChosen)
                    return a;
            return nullptr;
        });
    }
    void TearDown() override
    {
        closeWindow();
        MenuPopUp::setTestHook({});
        DesktopOpen::setOpener({});
        PlainMessageBox::setPresenter({});
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{};
        GalleryUnansweredSpreads::clear();
        appContext().prefs = nullptr;
        EXPECT_TRUE(gallery.violations().isEmpty()) << gallery.violations().join('\n').toStdString();
    }

    // Each row from an album of its own, with its own records.
    void run(const Row& row)
    {
        SCOPED_TRACE(row.what);
        GalleryUnansweredSpreads::clear();
        folder = home.path() + "/row " + QString::number(++rowsRun);
        ASSERT_TRUE(QDir().mkpath(folder));
        file = folder + "/Smith.Folvane";
        makeAlbum(row.spreads);
        const qsizetype first = gallery.uploads().size();
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const Step& step = row.steps[i];
            if (step.kind == Step::Kind::Kill)
                ASSERT_NO_FATAL_FAILURE(kill(step));
            else if (step.kind == Step::Kind::Upload)
                ASSERT_NO_FATAL_FAILURE(uploadInTheWindow(step));
            else
                ASSERT_NO_FATAL_FAILURE(step.change(*this)) << step.what;
        }
        QMap<QString, int> held;
        const QList<FakeGalleryServer::Upload> uploads = gallery.uploads();
        for (qsizetype i = first; i < uploads.size(); ++i)
            ++held[colourOf(uploads.at(i).data)];
        EXPECT_EQ(held, row.held);
    }

private:
    void makeAlbum(const QStringList& colours)
    {
        FolvaneProject album;
        album.Name = "Smith";
        album.setWidth(96);
        album.setHeight(32);
        album.DPI = 300;
        album.vqp = file;
        for (const QString& colour : colours) {
            SpreadPtr spread = spreadOf(colour);
            spread->vqp = &album;
            spread->Order = int(album.Spreads.size());
            album.Spreads << spread;
        }
        // Its file carries its identity, which every save keeps.
        album.giveIdentity();
        ASSERT_TRUE(album.save(false, QString()));
    }

    void kill(const Step& step)
    {
        const qsizetype uploadsBefore = gallery.uploads().size();
        const int requestsBefore = gallery.requestCount(Endpoint::Upload);
        if (step.holdAt < 0)
            gallery.setFault(Endpoint::Upload, step.fault, step.spared);
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{file, kEmail, kPassword, "Album Proofs", QString::number(step.button)};
        if (step.holdAt >= 0)
            arguments << QString::number(step.holdAt);
        program.start(GALLERY_UPLOAD_UNTIL_ENDED, arguments);
        ASSERT_TRUE(program.waitForStarted(30000));
        if (step.holdAt >= 0) {
            QByteArray said;
            ASSERT_TRUE(waitUntil(
                [&] {
                    said += program.readAllStandardOutput();
                    return said.contains("holding spread " + QByteArray::number(step.holdAt));
                },
                60000))
                << said.toStdString();
        } else {
            // The request of the spread after those spared has come.
            ASSERT_TRUE(
                waitUntil([&] { return gallery.requestCount(Endpoint::Upload) > requestsBefore + step.spared; }, Patience::kMs));
            const qsizetype taken = step.spared + (step.fault == Fault::Late ? 1 : 0);
            ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == uploadsBefore + taken; }, Patience::kMs));
        }
        program.kill();
        ASSERT_TRUE(program.waitForFinished(30000));
        gallery.setFault(Endpoint::Upload, Fault::None);
        gallery.releaseLate();
    }

    // As after a new start: the preferences and the album read from their
    // files, the window opened and signed in, "Album Proofs" chosen.
    void uploadInTheWindow(const Step& step)
    {
        closeWindow();
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        album = std::make_unique<FolvaneProject>(file, true);
        main.album = album.get();
        answers.clear();
        answers.pushButton(step.answer);
        WindowGallery* w = WindowGallery::window();
        w->setup();
        w->wm = &main;
        w->show();
        window = w;
        CCGalleryChoices* choices = w->CCGalleryChoices1();
        choices->ZSPopupGalleryCompanies()->setCurrentText("PhotoShelter");
        choices->ZSPopupGalleryCompanies_Change("PhotoShelter");
        choices->Textfieldusername()->setTextDefault(kEmail);
        choices->Textfieldpassword()->setTextDefault(kPassword);
        choices->ZSButtonPictureOK_Action();
        ASSERT_EQ(w->ccstate(), "gallery");
        CCGallery* panel = w->CCGallery1();
        panel->setProgressInterval(20);
        sizeChosen = step.size;
        panel->WQButtonConfigureZeel_Action();
        int row = -1;
        for (int i = 0; i < panel->ListCount(); ++i)
            if (panel->CellText(i) == "Album Proofs")
                row = i;
        ASSERT_GE(row, 0);
        panel->JSONList()->setListIndex(row);
        const qsizetype before = gallery.uploads().size();
        QPointer<CCGallery> pressed = panel;
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !pressed || !pressed->lookingUp(); }, Patience::kMs));
        QStringList expected;
        if (!step.asked.isEmpty())
            expected << QString(step.asked).replace("%FOLDER%", folder);
        if (!step.report.isEmpty()) {
            expected << step.report;
            ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() == expected.size(); }, Patience::kMs))
                << answers.askedTexts().join('|').toStdString();
        } else {
            EXPECT_FALSE(panel->uploadRun()->running()) << "a run started";
            drainEvents();
            EXPECT_EQ(gallery.uploads().size(), before) << "sent without a run";
        }
        EXPECT_EQ(answers.askedTexts(), expected);
        closeWindow();
    }

    void closeWindow()
    {
        if (window)
            delete window.data();
        drainEvents();
    }

    TempHome home;
    int rowsRun = 0;
    FakeGalleryServer gallery;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<FolvaneProject> album;
    FakeMain main;
    ScriptedAnswers answers;
    QPointer<WindowGallery> window;
    QStringList boxes;
    QString sizeChosen;
};

// The run of a program killed while spreads are on their way, and the
// Uploads after it: each run adds what it sent to what the record knows, so
// no Upload offers a spread that went, and none leaves out unasked one
// that did not.
TEST_F(BetweenTwoUploads, RunsAfterAKillAddToWhatWentAndSendNothingTwice)
{
    const QStringList rgb{"red", "green", "blue"};
    const Row rows[] = {
        {"spread 2 held, then Upload Spread 3, then Upload again",
         rgb,
         {killHolding(1),
          upload("Spread 2 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last upload to this gallery, spread 1 went up and spread 3 did not. "
                 "Upload only spread 3, or every spread again?",
                 0, "All good, 1 spread uploaded to PhotoShelter"),
          upload("Spread 2 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last uploads to this gallery, spreads 1 and 3 went up. Upload every "
                 "spread again? Spreads 1 and 3 would then be there again, and spread 2 may be there more than once.",
                 -1)},
         {{"red", 1}, {"green", 1}, {"blue", 1}}},
        {"spread 1 read and not taken, then Upload Spreads 2 and 3, then every spread",
         rgb,
         {killReading(0),
          upload("Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last upload to this gallery, spreads 2 and 3 did not go up. Upload "
                 "only spreads 2 and 3, or every spread again?",
                 0, "All good, 2 spreads uploaded to PhotoShelter"),
          // Told that spreads 2 and 3 would be there twice, the photographer
          // sends every spread.
          upload("Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last uploads to this gallery, spreads 2 and 3 went up. Upload every "
                 "spread again? Spreads 2 and 3 would then be there again, and spread 1 may be there more than once.",
                 1, "All good, 3 spreads uploaded to PhotoShelter"),
          // Nothing is left untold: the next Upload is a new one.
          upload("", -1, "All good, 3 spreads uploaded to PhotoShelter")},
         {{"red", 2}, {"green", 3}, {"blue", 3}}},
        {"killed while spread 2 was made, spread 1 taken",
         rgb,
         {killMaking(1),
          upload("Spread 1 is in this gallery already: an earlier upload sent it and PhotoShelter took it, but that "
                 "upload never ended. Spreads 2 and 3 did not go up. Upload only spreads 2 and 3, or every spread "
                 "again?",
                 0, "All good, 2 spreads uploaded to PhotoShelter")},
         {{"red", 1}, {"green", 1}, {"blue", 1}}},
        {"two kills, the second in a run of some spreads",
         {"red", "green", "blue", "yellow"},
         {killHolding(1),
          // That program's Upload asks, and Upload Spreads 3 and 4 is
          // chosen; spread 4's answer is held.
          killHolding(1, 0),
          upload("Spreads 2 and 4 may be in this gallery already: an earlier upload began sending them, and "
                 "PhotoShelter never said whether it took them. At the last uploads to this gallery, spreads 1 and 3 "
                 "went up. Upload every spread again? Spreads 1 and 3 would then be there again, and spreads 2 and 4 "
                 "may be there more than once.",
                 -1)},
         {{"red", 1}, {"green", 1}, {"blue", 1}, {"yellow", 1}}},
    };
    for (const Row& row : rows)
        run(row); // a row that fails leaves the next rows to run
}

// Between a kill and the next Upload the album changes, or the file the
// record was made from: the question says what the record knows, and
// offers spreads by number only while the album's spreads still make the
// pictures the record says were sent.
TEST_F(BetweenTwoUploads, AnAlbumChangedAfterAKillIsAskedAboutAsItIsNow)
{
    const QStringList rgb{"red", "green", "blue"};
    // Spread 1 went up, spread 2's answer was lost, spread 3 was not sent.
    const QString held = "Spread 2 may be in this gallery already: an earlier upload began sending it, and "
                         "PhotoShelter never said whether it took it. At the last upload to this gallery, spread 1 "
                         "went up and spread 3 did not.";
    const QString everySpread = " Upload every spread again? The spreads already there may then be there more than "
                                "once.";
    const QString firstTwoChanged = held
                                    + " Since then the album's spreads have changed (spreads 1 and 2 no longer make "
                                      "the pictures sent then), so Folvane cannot tell which of them are there now."
                                    + everySpread;
    // The file copied to "Smith copy.Folvane", which the next Upload is
    // from, and the original renamed away.
    const auto copiedAndTheOriginalRenamed = [] {
        return change("the file copied, and the original renamed", [](BetweenTwoUploads& f) {
            const QString copy = f.folder + "/Smith copy.Folvane";
            ASSERT_TRUE(QFile::copy(f.file, copy));
            ASSERT_TRUE(QFile::rename(f.file, f.folder + "/Smith old.Folvane"));
            f.file = copy;
        });
    };
    const Row rows[] = {
        {"a spread added at the front",
         rgb,
         {killHolding(1),
          change("a yellow spread added before spread 1",
                 [](BetweenTwoUploads& f) {
                     f.editAlbum([](FolvaneProject& a) { a.Spreads.prepend(BetweenTwoUploads::spreadOf("yellow")); });
                 }),
          upload(firstTwoChanged, 1, "All good, 4 spreads uploaded to PhotoShelter")},
         {{"yellow", 1}, {"red", 2}, {"green", 2}, {"blue", 1}}},
        // The run of every spread the question leaves is known by its own
        // pictures: once it is killed in turn, spreads are offered by number
        // again.
        {"a spread added at the front, then every spread sent and killed",
         rgb,
         {killHolding(1),
          change("a yellow spread added before spread 1",
                 [](BetweenTwoUploads& f) {
                     f.editAlbum([](FolvaneProject& a) { a.Spreads.prepend(BetweenTwoUploads::spreadOf("yellow")); });
                 }),
          // Upload Every Spread; spread 3's answer held.
          killHolding(2, 1),
          upload("Spread 3 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last uploads to this gallery, spreads 1 and 2 went up and spread 4 "
                 "did not. Upload only spread 4, or every spread again?",
                 0, "All good, 1 spread uploaded to PhotoShelter")},
         {{"yellow", 1}, {"red", 2}, {"green", 2}, {"blue", 1}}},
        {"the first spread deleted",
         rgb,
         {killHolding(1),
          change("spread 1 deleted",
                 [](BetweenTwoUploads& f) { f.editAlbum([](FolvaneProject& a) { a.Spreads.removeFirst(); }); }),
          upload(firstTwoChanged, -1)},
         {{"red", 1}, {"green", 1}}},
        {"the last spread moved to be the second",
         rgb,
         {killHolding(1),
          change("spread 3 moved between spreads 1 and 2",
                 [](BetweenTwoUploads& f) { f.editAlbum([](FolvaneProject& a) { a.Spreads.move(2, 1); }); }),
          upload(held
                     + " Since then the album's spreads have changed (spread 2 no longer makes the picture sent then), "
                       "so Folvane cannot tell which of them are there now."
                     + everySpread,
                 -1)},
         {{"red", 1}, {"green", 1}}},
        {"the spread that may be there deleted",
         rgb,
         {killHolding(2),
          change("spread 3 deleted",
                 [](BetweenTwoUploads& f) { f.editAlbum([](FolvaneProject& a) { a.Spreads.removeLast(); }); }),
          upload("Spread 3 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last upload to this gallery, spreads 1 and 2 went up. Since then the "
                 "album's spreads have changed (the album has no spread 3 now)."
                     + everySpread,
                 -1)},
         {{"red", 1}, {"green", 1}, {"blue", 1}}},
        {"a spread added at the end",
         rgb,
         {killHolding(1),
          change("a yellow spread added after spread 3",
                 [](BetweenTwoUploads& f) {
                     f.editAlbum([](FolvaneProject& a) { a.Spreads.append(BetweenTwoUploads::spreadOf("yellow")); });
                 }),
          upload("Spread 2 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last upload to this gallery, spread 1 went up and spreads 3 and 4 "
                 "did not. Upload only spreads 3 and 4, or every spread again?",
                 0, "All good, 2 spreads uploaded to PhotoShelter")},
         {{"red", 1}, {"green", 1}, {"blue", 1}, {"yellow", 1}}},
        {"the spread that did not go edited",
         rgb,
         {killHolding(1),
          change("spread 3 made purple",
                 [](BetweenTwoUploads& f) {
                     f.editAlbum([](FolvaneProject& a) {
                         a.Spreads[2]->bgColor = Color::fromQColor(palette().value("purple"));
                     });
                 }),
          upload(held + " Upload only spread 3, or every spread again?", 0,
                 "All good, 1 spread uploaded to PhotoShelter")},
         {{"red", 1}, {"green", 1}, {"purple", 1}}},
        {"another picture size chosen",
         rgb,
         {killHolding(1),
          upload(held
                     + " Those spreads went as Medium (2048) pictures, and Small (1024) is chosen now, so Folvane cannot "
                       "tell which of the album's spreads are there."
                     + everySpread,
                 -1, {}, GallerySpreadExport::kSmall)},
         {{"red", 1}, {"green", 1}}},
        {"a record an earlier version kept",
         rgb,
         {killHolding(1),
          change("the record's pictures dropped, as an earlier version wrote it",
                 [](BetweenTwoUploads&) {
                     UnansweredRecords::change("gallery", [](const UnansweredRecords::Stored& stored) {
                         QJsonArray all = stored.value.toArray();
                         for (QJsonValueRef one : all) {
                             QJsonObject o = one.toObject();
                             for (const char* key : {"pictures", "runs", "albumSpreads", "size"})
                                 o.remove(key);
                             one = o;
                         }
                         return QJsonValue(all);
                     });
                 }),
          upload("Spread 2 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never "
                 "said whether it took it. At the last upload to this gallery, spread 1 went up. An earlier version of "
                 "Folvane kept that record, knowing the spreads by their numbers alone, so Folvane cannot tell whether "
                 "the album's spreads are still the ones sent then."
                     + everySpread,
                 -1)},
         {{"red", 1}, {"green", 1}}},
        {"a copy, the file sent from moved away",
         rgb,
         {killHolding(1),
          copiedAndTheOriginalRenamed(),
          upload("Spread 2 may be in this gallery already: an earlier upload of this album from "
                 "%FOLDER%/Smith.Folvane, which is not there now (this file may be a copy of it), began sending "
                 "spread 2, and PhotoShelter never said whether it took it. From that file, spread 1 went up "
                 "and spread 3 did not. Upload every spread again? Spread 1 would then be there again, and spread 2 "
                 "may be there more than once.",
                 -1)},
         {{"red", 1}, {"green", 1}}},
        // What a run that never ended took is there: a copy asks before it
        // sends it again.
        {"a copy, the file sent from moved away after a kill while spread 2 was made",
         rgb,
         {killMaking(1),
          copiedAndTheOriginalRenamed(),
          upload("Spread 1 is in this gallery already: an earlier upload of this album from %FOLDER%/Smith.Folvane, "
                 "which is not there now (this file may be a copy of it), sent spread 1, and PhotoShelter took it, "
                 "but that upload never ended. From that file, spreads 2 and 3 did not go up. Upload every spread "
                 "again? Spread 1 would then be there again.",
                 -1)},
         {{"red", 1}}},
    };
    for (const Row& row : rows)
        run(row); // a row that fails leaves the next rows to run
}

} // namespace

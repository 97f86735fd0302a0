// Sync Album of two album files linked to one Galvo album (the album saved
// under its name into another folder), and of a spread Galvo no longer
// holds under the number its file stores.
#include "KestrixTestSupport.h"

#include "net/HttpCURLSMBS.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/VQCheckBox.h"

#include <QDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>

using Fault = FakeProofingServer::Fault;

namespace {

class LinkedFilesSync : public KestrixTest {
protected:
    void SetUp() override
    {
        KestrixTest::SetUp();
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        storeLogin("anna@studio.test", "secret");
    }
    void TearDown() override
    {
        // The clean-ups nobody waits for end before the fake service goes.
        droppedClientsGone();
        DesktopOpen::setOpener({});
        KestrixTest::TearDown();
    }

    void open(const QString& file)
    {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
    }
    // Sync Album in a fresh proofing window, run until it ends; what it told.
    // `beforePress` runs once the window has signed in.
    QStringList sync(const std::function<void()>& beforePress = {})
    {
        panel = std::make_unique<CCKestrixUpload>();
        panel->wm = &host_;
        QObject::connect(panel.get(), &CCKestrixUpload::closeRequested, [this] { ++closes; });
        if (!setupAndWait())
            return {"the sign-in did not end"};
        answers.clear();
        closes = 0;
        panel->VQCheckBox2()->setState(false);
        if (beforePress)
            beforePress();
        panel->ZSButtonPictureSynch_Action();
        if (!waitUntil([&] { return closes == 1 || !answers.asked().isEmpty(); }))
            return {"the sync did not end"};
        QTest::qWait(150);
        return answers.askedTexts();
    }
    int requestsTo(const QString& script) const
    {
        int count = 0;
        for (const auto& r : const_cast<FakeProofingServer&>(proofing).http().requests())
            count += QString::fromUtf8(r.path).endsWith(script) ? 1 : 0;
        return count;
    }
    QList<qint64> numbersOfAlbum() const
    {
        QList<qint64> numbers;
        for (const auto& spread : album->Spreads)
            numbers << spread->GalvoSpreadNumber();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    QList<qint64> heldBy(qint64 albumId) const
    {
        QList<qint64> numbers;
        for (const FakeProofingServer::Spread& s : proofing.spreads(albumId))
            numbers << s.number;
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    void addSpread()
    {
        auto spread = std::make_shared<Spread>();
        spread->vqp = album.get();
        spread->Order = album->Spreads.size();
        album->Spreads << spread;
    }
    void removeSpread(int index)
    {
        album->Spreads.removeAt(index);
        for (int i = 0; i < album->Spreads.size(); ++i)
            album->Spreads[i]->Order = i;
        album->wasReordered = true;
    }
    // Galvo drops every spread of the album but those numbered, as another
    // file's clean-up does.
    void keepOnlyOnGalvo(qint64 albumId, const QString& numbers)
    {
        HttpCURLSMBS cleanUp;
        cleanUp.SetFormData(GalvoRequests::deleteSpreads(albumId, numbers, anna).form);
        cleanUp.postSync(GalvoRequests::serverUrl("/crm_scripts/galvo/galvodeletespread.php"), 10);
    }
};

// Each file's sync drops the spreads only the other file has, so each file
// in turn stores numbers Galvo no longer holds: its next sync sends those
// spreads as new ones and keeps their numbers, and after every sync Galvo
// holds the syncing file's spreads, each once, in the one album.
TEST_F(LinkedFilesSync, TwoFilesSyncingInTurnEachLeaveTheAlbumWithTheirSpreadsOnce)
{
    openAlbum(annasAlbum, 2);
    const QString first = QDir(home.path()).filePath("Smith Wedding.Folvane");
    const QString second = QDir(home.path()).filePath("usb/Smith Wedding.Folvane");
    QDir(home.path()).mkpath("usb");
    album->vqp = first;
    ASSERT_TRUE(album->save(false, QString()));
    ASSERT_TRUE(sync().isEmpty());
    ASSERT_EQ(heldBy(annasAlbum).size(), 2);
    const int cleanUps = requestsTo("galvodeletespread.php");
    ASSERT_TRUE(album->saveAsNewAlbum(second, first));
    ASSERT_EQ(album->GalvoAlbID, annasAlbum);
    // The copy's save sends its clean-up, which changes nothing.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("galvodeletespread.php") > cleanUps; }));

    struct Step {
        const char* file;
        int add;        // spreads added before the sync
        int removeAt;   // the spread removed before it; -1: none
        int notHeld;    // the file's spreads whose numbers Galvo no longer holds
    };
    const Step steps[] = {
        {"A", 1, -1, 0}, // A's third spread goes up
        {"B", 1, -1, 0}, // B's third goes up; its clean-up drops A's third
        {"A", 0, -1, 1}, // A's third is sent anew
        {"B", 0, 0, 1},  // B without its first spread; its third sent anew
        {"A", 1, 1, 2},  // A's first (dropped by B) and third sent anew, a fourth added, its second removed
        {"B", 0, -1, 2}, // B's both spreads were dropped by A
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.file) + " after " + std::to_string(&step - steps) + " steps");
        open(step.file == std::string("A") ? first : second);
        ASSERT_EQ(album->GalvoAlbID, annasAlbum);
        for (int i = 0; i < step.add; ++i)
            addSpread();
        if (step.removeAt >= 0)
            removeSpread(step.removeAt);
        const int pictures = requestsTo("galvoupdatespreadimage.php");
        const int asked = requestsTo("galvoupdatespreaddata.php");
        const int before = requestsTo("galvodeletespread.php");
        const QStringList told = sync();
        EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
        ASSERT_TRUE(waitUntil([&] { return requestsTo("galvodeletespread.php") > before; }));
        ASSERT_TRUE(waitUntil([&] { return heldBy(annasAlbum) == numbersOfAlbum(); }))
            << "Galvo holds the file's spreads, each once";
        EXPECT_EQ(heldBy(annasAlbum).size(), album->Spreads.size());
        EXPECT_EQ(requestsTo("galvoupdatespreaddata.php") - asked, step.notHeld);
        EXPECT_EQ(requestsTo("galvoupdatespreadimage.php") - pictures, album->Spreads.size() + step.notHeld);
        // The numbers reach the file.
        const QList<qint64> numbers = numbersOfAlbum();
        open(album->vqp);
        EXPECT_EQ(numbersOfAlbum(), numbers);
    }
    int albums = 0;
    for (const FakeProofingServer::Album& a : proofing.albums())
        albums += a.adminId == anna ? 1 : 0;
    EXPECT_EQ(albums, 1);
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// One file's spreads, numbered by a first sync: what Sync Album does with a
// spread Galvo answers "nothing" for, by what Galvo holds. It is sent as a
// new spread only once Galvo has said it holds no spread of its number, so
// a spread Galvo holds is never there twice; every failure names its cause.
TEST_F(LinkedFilesSync, ASpreadGalvoNoLongerHoldsIsSentAnewAndOneItHoldsNeverTwice)
{
    const QString failed = "Sorry, the spread wasn't created, please try syncing again.";
    const QString counted = " 0 of 2 spreads went up to Galvo.";
    enum class First { Kept, New, Forgotten }; // the first spread's number afterwards
    struct Case {
        const char* name;
        std::function<void(qint64 secondNumber)> before;
        QString told; // empty: the sync completes
        First first;
        int asked;    // questions whether Galvo holds a spread
    };
    const Case cases[] = {
        {"the first spread dropped on Galvo",
         [this](qint64 second) { keepOnlyOnGalvo(annasAlbum, QString::number(second)); }, "",
         First::New, 1},
        {"held, its picture refused",
         [this](qint64) { proofing.setReplyText("galvoupdatespreadimage.php", "nothing"); },
         failed + " Galvo holds spread 1 but answered \"nothing\" to its picture." + counted, First::Kept, 1},
        {"not held, and refused as a new spread",
         [this](qint64) {
             proofing.setReplyText("galvoupdatespreadimage.php", "nothing");
             proofing.setReplyText("galvoupdatespreaddata.php", "nothing");
         },
         failed + " Galvo no longer holds spread 1 under the number it had, and answered \"nothing\" when it was sent "
                  "as a new spread." + counted,
         First::Forgotten, 1},
        {"the answer to the question lost",
         [this](qint64) {
             proofing.setReplyText("galvoupdatespreadimage.php", "nothing");
             proofing.setFault("galvoupdatespreaddata.php", Fault::Lost);
         },
         "Galvo did not say whether it holds spread 1: the server closed the connection without answering. Galvo "
         "confirmed 0 of the 2 spreads. Sync Album sends spread 1 and the others into the same album.",
         First::Kept, 1},
        {"the album removed on Galvo", [this](qint64) { proofing.removeAlbum(annasAlbum); },
         GalvoRequests::albumGoneText("Wedding on the Hill"), First::Forgotten, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        annasAlbum = proofing.addAlbum(anna, "Wedding on the Hill", "carl@client.test", "Carl", "rings");
        openAlbum(annasAlbum, 2);
        album->vqp = QDir(home.path()).filePath("Smith Wedding.Folvane");
        ASSERT_TRUE(album->save(false, QString()));
        ASSERT_TRUE(sync().isEmpty());
        ASSERT_TRUE(waitUntil([&] { return heldBy(annasAlbum) == numbersOfAlbum(); }));
        const qint64 firstNumber = album->Spreads[0]->GalvoSpreadNumber();
        const qint64 secondNumber = album->Spreads[1]->GalvoSpreadNumber();
        const QList<qint64> heldBefore = heldBy(annasAlbum);
        int asked = 0;
        const QStringList told = sync([&] {
            k.before(secondNumber);
            asked = requestsTo("galvoupdatespreaddata.php");
        });
        EXPECT_EQ(told.join("|").toStdString(), k.told.toStdString());
        EXPECT_EQ(requestsTo("galvoupdatespreaddata.php") - asked, k.asked);
        switch (k.first) {
        case First::Kept:
            EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), firstNumber);
            EXPECT_EQ(heldBy(annasAlbum), heldBefore) << "nothing added, nothing dropped";
            break;
        case First::New:
            EXPECT_GT(album->Spreads[0]->GalvoSpreadNumber(), secondNumber);
            EXPECT_TRUE(waitUntil([&] { return heldBy(annasAlbum) == numbersOfAlbum(); }));
            break;
        case First::Forgotten:
            EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), -1);
            break;
        }
        EXPECT_EQ(album->needsGalvoSynch, !k.told.isEmpty()) << "a sync that failed stays due";
        proofing.setReplyText("galvoupdatespreadimage.php", QByteArray());
        proofing.setReplyText("galvoupdatespreaddata.php", QByteArray());
        proofing.setFault("galvoupdatespreaddata.php", Fault::None);
    }
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

} // namespace

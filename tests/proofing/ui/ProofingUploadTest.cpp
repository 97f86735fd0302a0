// The proofing panel's upload of a new album, the sync of a linked one, the
// client e-mail, the templates' merge and the album's deletion, against the
// fake proofing service.
#include "support/Patience.h"
#include "KestrixTestSupport.h"
#include "support/DrawnTextCheck.h"
#include "support/EarlierVersionFile.h"
#include "support/HeldMount.h"
#include "support/UnwritableFile.h"

#include "app/AutosaveCopy.h"
#include "app/LooksBeside.h"
#include "imaging/JpegFixtures.h"
#include "model/ProjectFileIdentity.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/ProofingForm.h"
#include "proofing/ProofingLogin.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/ProofSpreadList.h"
#include "proofing/ui/WindowEditAlbumDetails.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/SystemBeep.h"
#include "widgets/controls/VQCheckBox.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QApplication>
#include <QProcess>
#include <QColorSpace>
#include <QPointer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <atomic>
#include <memory>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using Fault = FakeProofingServer::Fault;
using namespace JpegFixtures;

namespace {

const QByteArray kAddSpread = "/crm_scripts/galvo/galvoaddspread.php";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


class ProofingUploadTest : public KestrixTest {
protected:
    void SetUp() override
    {
        KestrixTest::SetUp();
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        SystemBeep::setBeeper([this] { ++beeps; });
        for (const char* name : {"New Album Email Template", "Album Updated Email Template"}) {
            EmailTemplate t;
            t.name = name;
            t.subject = QString(name) + " subject";
            t.body = "Dear <<CLIENT_NAME>>, see <<LOGIN_LINK>> as <<CLIENT_EMAIL>> / <<CLIENT_PASSWORD>>";
            prefs.setValueEmailTemplate(t);
        }
        storeLogin("anna@studio.test", "secret");
    }
    void TearDown() override
    {
        // Posts nobody waits for (revision, clean-up, an abandoned request)
        // end before the fake service goes.
        droppedClientsGone();
        DesktopOpen::setOpener({});
        SystemBeep::setBeeper({});
        KestrixTest::TearDown();
    }
    // A saved album signed in on its face.
    void openSignedIn(qint64 albumId, int spreads = 2)
    {
        openAlbum(albumId, spreads);
        // Named as the album: a save under another name ends the link.
        album->vqp = QDir(home.path()).filePath(album->Name + ".Folvane");
        ASSERT_TRUE(album->save(false, QString()));
        ASSERT_TRUE(setupAndWait());
        answers.clear();
    }
    void fillClient(const QString& email = "carl@client.test")
    {
        panel->TextFieldAlbumName()->setTextDefault("Smith Wedding");
        panel->TextFieldClientName()->setTextDefault("Carl");
        panel->TextFieldClientEmail()->setTextDefault(email);
        panel->TextFieldClientPassword()->setTextDefault("rings");
    }
    int requestsTo(const QString& script) const
    {
        int count = 0;
        for (const auto& r : const_cast<FakeProofingServer&>(proofing).http().requests())
            count += QString::fromUtf8(r.path).endsWith(script) ? 1 : 0;
        return count;
    }
    // Runs until the panel asks to close or the condition holds, noting the
    // chain's folder while it exists.
    bool runUntil(const std::function<bool()>& done)
    {
        return waitUntil([&] {
            if (!panel->chainFolder().isEmpty())
                folder = panel->chainFolder();
            return done();
        });
    }
    qint64 newestAlbumId() const { return proofing.albums().last().id; }

    // The upload window opened anew on the album, its closing counted.
    void openPanelAnew()
    {
        panel = std::make_unique<CCKestrixUpload>();
        panel->wm = &host_;
        QObject::connect(panel.get(), &CCKestrixUpload::closeRequested, [this] { ++closes; });
    }
    // The album read anew from `file`, the upload window opened anew on it.
    void reopenFrom(const QString& file)
    {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
    }

    // The album of `file` open anew, its upload window set up for Carl, the
    // client not mailed.
    void reopenForCarl(const QString& file)
    {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
    }

    // The upload of `file` for Carl by a program of its own, ended by
    // SIGKILL or SIGTERM once it has come to the `from`th request of
    // `script` from now (the one `fault` holds, or times out), the fault then
    // taken off and the replies held let go.
    void endTheUploadProgramAt(const QString& file, const QString& script, int from, Fault fault, bool sigkill)
    {
        const int sentBefore = requestsTo(script);
        proofing.setFaultFrom(script, sentBefore + from, fault);
        const int held = proofing.lateRepliesHeld();
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(UPLOAD_UNTIL_ENDED, {file, "Smith Wedding", "Carl", "carl@client.test", "rings"});
        ASSERT_TRUE(program.waitForStarted(30000));
        ASSERT_TRUE(waitUntil(
            [&] {
                return fault == Fault::Late ? proofing.lateRepliesHeld() > held : requestsTo(script) >= sentBefore + from;
            },Patience::kMs))
            << program.readAllStandardOutput().toStdString();
        if (sigkill)
            program.kill();
        else
            program.terminate();
        ASSERT_TRUE(program.waitForFinished(30000));
        proofing.setFault(script, Fault::None);
        proofing.releaseLate();
    }

    // No "Smith Wedding" on Galvo and no work left unanswered.
    void withoutSmithWedding()
    {
        UnansweredWork::clear();
        for (const FakeProofingServer::Album& a : proofing.albums())
            if (a.name == "Smith Wedding")
                proofing.removeAlbum(a.id);
    }

    // The album open uploaded as a new album for Carl, whose insert Galvo
    // carries out and whose answer is lost, left at the question it asks;
    // `made`, the album Galvo made.
    void uploadLosingTheInsertsAnswer(qint64& made)
    {
        proofing.setFault("galvoinsertalbum.php", Fault::Lost);
        fillClient();
        panel->VQCheckBox1()->setState(false);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        proofing.setFault("galvoinsertalbum.php", Fault::None);
        made = newestAlbumId();
    }

    QStringList opened;
    int beeps = 0;
    QString folder;
};

} // namespace

TEST_F(ProofingUploadTest, UploadOfASmallAlbumWithTheClientEmail)
{
    openSignedIn(-1, 2);
    fillClient("  carl@client.test ");
    const qint64 albumsBefore = GalvoAccount::instance().GalvoNumberOfAlbums;
    panel->ZSButtonPictureUpload_Action();
    EXPECT_FALSE(panel->ZSButtonPictureUpload()->isEnabled()); // a second click is refused
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));

    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1);
    const FakeProofingServer::Album made = proofing.albums().last();
    EXPECT_EQ(made.name, "Smith Wedding");
    EXPECT_EQ(made.clientEmail, "carl@client.test");
    EXPECT_EQ(made.passcode, "rings");
    EXPECT_EQ(album->GalvoAlbID, made.id);
    EXPECT_EQ(album->clientemail, "carl@client.test");
    EXPECT_FALSE(album->needsGalvoSynch);
    EXPECT_EQ(GalvoAccount::instance().GalvoNumberOfAlbums, albumsBefore + 1);

    const QList<FakeProofingServer::Spread> sent = proofing.spreads(made.id);
    ASSERT_EQ(sent.size(), 2);
    QTemporaryDir scratch;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].displayOrder, i + 1);
        EXPECT_EQ(album->Spreads[i]->GalvoSpreadNumber(), sent[i].number);
        EXPECT_EQ(QSize(sent[i].width, sent[i].height), QSize(2048, 1024));
        const QString jpeg = scratch.filePath("spread.jpg");
        ASSERT_TRUE(writeFile(jpeg, QByteArray::fromBase64(sent[i].picture)));
        const JpegFacts facts = readFacts(jpeg);
        EXPECT_EQ(QSize(facts.width, facts.height), QSize(2048, 1024));
        EXPECT_EQ(facts.xDensity, 300);
        EXPECT_EQ(facts.densityUnit, 1);
        EXPECT_EQ(facts.lumaQuantTable, lumaQuantTableFor(92));
        const QColorSpace space = QColorSpace::fromIccProfile(facts.icc);
        EXPECT_TRUE(space.isValid());
        EXPECT_EQ(space.primaries(), QColorSpace::Primaries::SRgb);
        EXPECT_EQ(space.transferFunction(), QColorSpace::TransferFunction::SRgb);
        const QImage captions = QImage::fromData(QByteArray::fromBase64(sent[i].fileNames), "PNG");
        EXPECT_EQ(captions.size(), QSize(2048, 1024));
    }
    EXPECT_TRUE(waitUntil([&] { return proofing.revisionCount(made.id) == 1; }));
    ASSERT_EQ(proofing.emails().size(), 1);
    EXPECT_EQ(proofing.emails()[0].to, "carl@client.test");
    EXPECT_EQ(proofing.emails()[0].subject, "New Album Email Template subject");
    EXPECT_TRUE(proofing.emails()[0].body.startsWith("Dear Carl, see https://"));
    // A new album's first upload is told as what it was, not as a sync.
    EXPECT_EQ(answers.askedTexts(), QStringList{"Album uploaded and email sent ;-)"});
    EXPECT_EQ(opened, QStringList{panel->getLoginLink()});
    EXPECT_EQ(host_.views, QStringList{"Folvane"});
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

TEST_F(ProofingUploadTest, UploadWithoutTheEmailOpensTheLoginPage)
{
    openSignedIn(-1, 0);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->TextAreaBody()->setPlainText("<<CLIENT_NAME>> left unmerged does not matter");
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(requestsTo("galvoaddspread.php"), 0); // no spreads: done at the first step
    EXPECT_TRUE(waitUntil([&] { return proofing.revisionCount(newestAlbumId()) == 1; }));
    EXPECT_TRUE(proofing.emails().isEmpty());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(opened, QStringList{panel->getLoginLink()});
    EXPECT_FALSE(QDir(folder).exists());
}

// The album file is written once, when the last spread is on Galvo: an
// album saved by an earlier version (no identity in its file) with a change
// not saved keeps its file's bytes through the insert and every spread, and
// then its file holds the link, its identity and the change. A file that
// cannot be written (read-only) still goes up whole, and the end says the
// link could not be written into it, and why.
TEST_F(ProofingUploadTest, TheAlbumFileIsWrittenOnlyOnceTheLastSpreadIsOnGalvo)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only album" : "an album that may be written");
        withoutSmithWedding();
        closes = 0;
        openSignedIn(-1, 3);
        const QString file = album->vqp;
        // As an earlier version saved it, and read so.
        {
            const QByteArray earlier = EarlierVersionFile::withoutIdentity(bytesOf(file));
            QFile::remove(file);
            ASSERT_TRUE(writeFile(file, earlier));
            album->identityFromFile(QString());
            album->fileKnownByBytes(ProjectFileIdentity::identityOfBytes(earlier));
        }
        ASSERT_FALSE(bytesOf(file).contains("albumIdentity"));
        album->Spreads[1]->bgColor = Color{255, 0, 0, 0};
        album->markChanged();
        const QByteArray before = bytesOf(file);
        if (readOnly && !UnwritableFile::set(file, true))
            GTEST_SKIP() << "this file system keeps no file from changes";
        const int held = proofing.lateRepliesHeld();
        proofing.setFaultFrom("galvoaddspread.php", requestsTo("galvoaddspread.php") + 3, Fault::Late);
        fillClient();
        panel->VQCheckBox1()->setState(false);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() > held; }));
        EXPECT_EQ(bytesOf(file), before) << "written before the last spread was on Galvo";
        EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join("\n").toStdString();
        proofing.setFault("galvoaddspread.php", Fault::None);
        proofing.releaseLate();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        if (readOnly)
            UnwritableFile::set(file, false);
        const qint64 made = newestAlbumId();
        EXPECT_EQ(proofing.spreads(made).size(), 3);
        EXPECT_EQ(album->GalvoAlbID, made);
        const QByteArray after = bytesOf(file);
        if (!readOnly) {
            EXPECT_TRUE(after.contains("kestrixId=\"" + QByteArray::number(made) + "\""));
            EXPECT_TRUE(after.contains("albumIdentity=\"" + album->identity.toUtf8() + "\""));
            EXPECT_FALSE(album->hasUnsavedChanges()) << "the change is in the file";
            EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join("\n").toStdString();
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{"Album uploaded: 3 of 3 spreads went up to Galvo. Its link to that Galvo album could "
                                  "not be written into the album file: the file may not be changed (it is read-only, "
                                  "or the system keeps it from changes). The file does not know the Galvo album "
                                  "until the album is saved."});
        }
        answers.clear();
    }
}

// Another album's file put at the album's place while its spreads go up
// (the album's own file moved away): the Upload's end asks before it writes
// the link there. Replace It writes it; Cancel keeps that file and says the
// link was not written, and why; with a quit under way nothing is asked, the
// file is left as it is, and the same is said once.
TEST_F(ProofingUploadTest, AnotherFileAtTheAlbumsPlaceIsWrittenOverAtTheUploadsEndOnlyWhenSaidSo)
{
    enum class Then { Replace, Cancel, AQuitUnderWay };
    struct Case {
        const char* what;
        Then then;
    };
    const Case cases[] = {
        {"Replace It", Then::Replace},
        {"Cancel", Then::Cancel},
        {"a quit under way", Then::AQuitUnderWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withoutSmithWedding();
        closes = 0;
        openSignedIn(-1, 2);
        const QString file = album->vqp;
        const QString moved = QDir(home.path()).filePath("moved/Smith Wedding.Folvane");
        QDir().mkpath(QFileInfo(moved).absolutePath());
        FolvaneProject other;
        other.setWidth(4000);
        other.setHeight(2000);
        other.Spreads << std::make_shared<Spread>();
        other.Spreads[0]->vqp = &other;
        other.vqp = QDir(home.path()).filePath("others/Portrait.Folvane");
        QDir().mkpath(QFileInfo(other.vqp).absolutePath());
        ASSERT_TRUE(other.save(false, QString()));

        const int held = proofing.lateRepliesHeld();
        proofing.setFaultFrom("galvoaddspread.php", requestsTo("galvoaddspread.php") + 2, Fault::Late);
        fillClient();
        panel->VQCheckBox1()->setState(false);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() > held; }));
        const QByteArray asUploaded = bytesOf(file);
        ASSERT_TRUE(QFile::rename(file, moved));
        ASSERT_TRUE(QFile::rename(other.vqp, file));
        const QByteArray theOther = bytesOf(file);
        if (c.then == Then::Replace)
            answers.pushButton(0);
        if (c.then == Then::AQuitUnderWay)
            Answers::quitBegins();
        proofing.setFault("galvoaddspread.php", Fault::None);
        proofing.releaseLate();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        if (c.then == Then::AQuitUnderWay)
            Answers::quitRefused(); // the program stays: what the quit kept is shown
        const qint64 made = newestAlbumId();
        EXPECT_EQ(proofing.spreads(made).size(), 2);
        EXPECT_EQ(bytesOf(moved), asUploaded) << "the album's own file, moved away, is untouched";

        const QString question = "Another file stands at " + file
                                 + ", where this album's file was: it holds another album, of 1 spread.";
        const QString notWritten = "Album uploaded: 2 of 2 spreads went up to Galvo. Its link to that Galvo album "
                                   "could not be written into the album file: another file stands at "
                                   + file + ", where this album's file was (it holds another album, of 1 spread), ";
        switch (c.then) {
        case Then::Replace:
            EXPECT_EQ(answers.askedTexts(), QStringList{question});
            EXPECT_TRUE(bytesOf(file).contains("kestrixId=\"" + QByteArray::number(made) + "\""));
            EXPECT_FALSE(album->hasUnsavedChanges());
            break;
        case Then::Cancel:
            EXPECT_EQ(answers.askedTexts(),
                      QStringList({question, notWritten + "and you kept it. The file does not know the Galvo album "
                                                          "until the album is saved."}));
            ASSERT_FALSE(answers.asked().isEmpty());
            EXPECT_EQ(answers.asked()[0].buttons, QStringList({"Replace It", "Cancel"}));
            EXPECT_EQ(bytesOf(file), theOther);
            EXPECT_TRUE(album->hasUnsavedChanges());
            break;
        case Then::AQuitUnderWay:
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{notWritten + "and Folvane leaves it as it is while it quits. The file does not "
                                               "know the Galvo album until the album is saved."});
            EXPECT_EQ(bytesOf(file), theOther);
            break;
        }
        QFile::remove(file);
        QFile::remove(moved);
        answers.clear();
    }
}

TEST_F(ProofingUploadTest, UploadRefusesBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        bool closes;
    };
    const Case cases[] = {
        {"bad address", [&] { panel->TextFieldClientEmail()->setTextDefault("carl at client"); }, "Invalid Email", false},
        {"never saved", [&] { album->vqp.clear(); }, "Please save the current project before continuing.", false},
        {"no password", [&] { panel->TextFieldClientPassword()->setTextDefault(""); },
         "Please enter client details before continuing", false},
        {"twenty albums", [&] { GalvoAccount::instance().GalvoNumberOfAlbums = 20; },
         "You currently have 20 Albums loaded on Galvo.  Please login to Galvo and remove finished Albums:\n"
             + ProofingLogin::loginLink(0),
         true},
        {"tag left", [&] { panel->TextAreaBody()->setPlainText("Hi <<client_name>>"); },
         "Please check you email body for completeness before Uploading.  Some tags were not resolved", false},
    };
    openSignedIn(-1, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString vqp = album->vqp;
        fillClient();
        k.arrange();
        answers.clear();
        closes = 0;
        panel->ZSButtonPictureUpload_Action();
        EXPECT_EQ(answers.askedTexts(), QStringList{k.message});
        EXPECT_EQ(closes, k.closes ? 1 : 0);
        EXPECT_FALSE(album->needsGalvoSynch);
        EXPECT_TRUE(panel->ProgressBar1()->isHidden());
        album->vqp = vqp;
        GalvoAccount::instance().GalvoNumberOfAlbums = 0;
    }
    QTest::qWait(100);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 0);
}

TEST_F(ProofingUploadTest, FailedInsertAndSpreadRepliesEndTheUpload)
{
    struct Case {
        const char* script;
        QByteArray reply; // empty: an empty reply
        QString message;
        bool linked;
    };
    const Case cases[] = {
        {"galvoinsertalbum.php", "AlbumId=", "Sorry, the album wasn't created, please try again.", false},
        {"galvoinsertalbum.php", "albumid=0", "Sorry, the album wasn't created, please try again.", false},
        {"galvoinsertalbum.php", "AlbumId=-4", "Sorry, the album wasn't created, please try again.", false},
        {"galvoinsertalbum.php", "Database is down", "Database is down insert album", false},
        // A reply without a body may follow the work: nothing is claimed.
        {"galvoinsertalbum.php", "",
         "Galvo did not say whether it made the album 'Smith Wedding': the server sent an empty reply. Upload asks "
         "Galvo first, so that no second album is made.",
         false},
        // The service's own refusals: what it answered and how far the
        // upload got, once the album's own data said it is still there.
        {"galvoaddspread.php", "SpreadNumber=",
         "Sorry, the spread wasn't created, please try syncing again. Galvo answered \"SpreadNumber=\". 0 of 2 spreads "
         "went up to Galvo.",
         true},
        {"galvoaddspread.php", "Disk full",
         "Sorry, the spread wasn't created, please try syncing again. Galvo answered \"Disk full\". 0 of 2 spreads went "
         "up to Galvo.",
         true},
        {"galvoaddspread.php", "",
         "Galvo did not say whether it took spread 1: the server sent an empty reply. Galvo confirmed 0 of the 2 "
         "spreads. Sync Album sends spread 1 and the others into the same album; a copy of spread 1 that Galvo may hold goes "
         "when that sync ends.",
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.script) + " " + k.reply.toStdString());
        UnansweredWork::clear();
        // The album a case before made for a file of this place is gone.
        for (const FakeProofingServer::Album& a : proofing.albums())
            if (a.name == "Smith Wedding")
                proofing.removeAlbum(a.id);
        openSignedIn(-1, 2);
        if (k.reply.isEmpty())
            proofing.setFault(k.script, Fault::Empty);
        else
            proofing.setReplyText(k.script, k.reply);
        fillClient();
        folder.clear();
        const int before = proofing.http().requestCount();
        // Behind the box that says the upload ended, no line says it goes on.
        QStringList behind;
        answers.onAsked = [&](const Question&) {
            behind << (panel->LabelStatus()->isHidden() ? QString() : panel->LabelStatus()->text())
                          + (panel->ProgressBar1()->isHidden() ? QString() : QStringLiteral("(bar)"));
        };
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
        QTest::qWait(250);
        answers.onAsked = {};
        EXPECT_EQ(answers.askedTexts(), QStringList{k.message});
        EXPECT_EQ(behind, QStringList{QString()}) << behind.join(" | ").toStdString();
        EXPECT_EQ(album->GalvoAlbID > 0, k.linked);
        EXPECT_TRUE(album->needsGalvoSynch);
        EXPECT_TRUE(panel->ProgressBar1()->isHidden());
        EXPECT_TRUE(panel->LabelStatus()->isHidden());
        // Once the album is on the service the panel offers what the message
        // says: the linked album's face, whose Sync Album goes on with it.
        EXPECT_EQ(panel->CanvasNew()->isHidden(), k.linked);
        EXPECT_EQ(panel->CanvasExisting()->isHidden(), !k.linked);
        EXPECT_TRUE((k.linked ? panel->ZSButtonPictureSynch() : panel->ZSButtonPictureUpload())->isEnabled());
        EXPECT_EQ(closes, 0);
        // The account asked first, one insert, and at most the one spread
        // that failed and the album's own data asked after a refusal.
        EXPECT_LE(proofing.http().requestCount() - before, k.linked ? 4 : 2);
        if (!folder.isEmpty()) {
            EXPECT_FALSE(QDir(folder).exists());
        }
        proofing.setFault(k.script, Fault::None);
        proofing.setReplyText(k.script, QByteArray());
    }
}

TEST_F(ProofingUploadTest, AStepThatCannotWriteItsPicturesStopsWithAMessage)
{
    openSignedIn(-1, 2);
    fillClient();
    // A name too long for a file name: the pictures cannot be written.
    panel->TextFieldAlbumName()->setTextDefault(QString(300, u'x'));
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_TRUE(answers.askedTexts().value(0).startsWith("There was a problem with the upload format. Please try again."));
    EXPECT_EQ(requestsTo("galvoaddspread.php"), 0);
    EXPECT_TRUE(panel->ProgressBar1()->isHidden());
    EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(ProofingUploadTest, CancelStopsTheChainWhereItStands)
{
    openSignedIn(-1, 3);
    GalvoRequests::setTimeLimitCap(3);
    // The server's thread may answer after the test body has ended: it
    // counts on its own copy.
    const auto added = std::make_shared<std::atomic<int>>(0);
    proofing.http().setHandler(kAddSpread, [added](const FakeHttpServer::Request&) {
        return ++*added == 1 ? FakeHttpServer::Reply::text("SpreadNumber=77") : FakeHttpServer::Reply::neverAnswer();
    });
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return requestsTo("galvoaddspread.php") == 2; }));
    panel->ZSButtonPicture4_Action();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(host_.views, QStringList{"Folvane"});
    EXPECT_EQ(answers.askedTexts(), QStringList{"The upload was stopped: Galvo confirmed 1 of the 3 spreads; spread 2, "
                                                "which was on its way, may be there as well. Sync Album sends the "
                                                "others into the same album."});
    QTest::qWait(400);
    EXPECT_EQ(requestsTo("galvoaddspread.php"), 2);
    EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), 77);
    EXPECT_EQ(album->Spreads[1]->GalvoSpreadNumber(), -1);
    EXPECT_TRUE(album->needsGalvoSynch);
    EXPECT_TRUE(panel->chainFolder().isEmpty());
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(ProofingForm::load().clientName, "Carl"); // the form is kept
}

// Cancel mid-run, of an upload and of a sync: by the time the box says how
// far the run got, the run's progress line and bar are gone.
TEST_F(ProofingUploadTest, CancelClearsTheRunsProgressBeforeItTellsHowFarItGot)
{
    const struct {
        const char* name;
        bool upload;
        const char* step;
        QString told;
    } cases[] = {
        {"upload", true, "galvoaddspread.php",
         "The upload was stopped: Galvo confirmed 0 of the 2 spreads; spread 1, which was on its way, may be there as "
         "well. Sync Album sends the others into the same album."},
        {"sync", false, "galvoupdatespreadimage.php",
         "The sync was stopped: Galvo confirmed 0 of the 2 spreads; spread 1, which was on its way, may be there as "
         "well. Sync Album again to send them all."},
    };
    // What the window shows behind each box, as the box comes.
    const QLabel* line = nullptr;
    const ZSProgressBar* bar = nullptr;
    QStringList told;
    QStringList behind;
    Answers::setTestHook([&](const Question& q) {
        told << q.text;
        if (line)
            behind << (line->isHidden() && line->text().isEmpty() && bar->isHidden() ? QString() : line->text());
        return q.kind == Question::Kind::Notice ? Answer{true, 0, {}} : Answer{};
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel = std::make_unique<CCKestrixUpload>(); // the window opened anew
        panel->wm = &host_;
        openSignedIn(c.upload ? -1 : annasAlbum, 2);
        GalvoRequests::setTimeLimitCap(3);
        proofing.http().setHandler(QByteArray("/crm_scripts/galvo/") + c.step,
                                   [](const FakeHttpServer::Request&) { return FakeHttpServer::Reply::neverAnswer(); });
        if (c.upload) {
            fillClient();
            panel->ZSButtonPictureUpload_Action();
        } else {
            panel->VQCheckBox2()->setState(false);
            panel->ZSButtonPictureSynch_Action();
        }
        ASSERT_TRUE(runUntil([&] { return requestsTo(c.step) == 1; }));
        line = c.upload ? panel->LabelStatus() : panel->LabelStatus2();
        bar = c.upload ? panel->ProgressBar1() : panel->ProgressBar2();
        ASSERT_FALSE(line->isHidden());
        told.clear();
        behind.clear();
        if (c.upload)
            panel->ZSButtonPicture4_Action();
        else
            panel->ZSButtonPicture5_Action();
        line = nullptr;
        EXPECT_EQ(told, QStringList{c.told});
        EXPECT_EQ(behind, QStringList{QString()}) << behind.join(" | ").toStdString();
    }
    Answers::setTestHook({});
}

// Cancel while Galvo is making the album: its answer is still heard after
// the window has gone, and the album it made is linked to the open album, so
// that a retry fills that album and no second one is made.
TEST_F(ProofingUploadTest, CancelWhileTheAlbumIsMadeLinksTheAlbumGalvoMade)
{
    openSignedIn(-1, 2);
    const int albumsBefore = proofing.albums().size();
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    panel->ZSButtonPicture4_Action();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(answers.askedTexts(), QStringList{"The upload was stopped before Galvo answered: no spread went up. Should "
                                                "Galvo make the album all the same, it is kept for the album file the "
                                                "upload was sent from, "
                                                + album->vqp + ", and you are told."});
    panel.reset(); // the window goes with its panel
    answers.clear();

    // The window opened anew while the answer is awaited: Upload makes no
    // second album.
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    ASSERT_FALSE(panel->CanvasNew()->isHidden());
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Galvo has not answered the upload you stopped yet. Please try again in a "
                                                "moment: if Galvo made the album, it is kept for the album file the "
                                                "upload was sent from, and no second album is made."});
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1);
    answers.clear();

    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return album->GalvoAlbID > 0; }));
    const qint64 made = newestAlbumId();
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_EQ(answers.askedTexts(), QStringList{"Galvo made the album 'Smith Wedding' of the upload you stopped. It is "
                                                "linked to this album: Sync Album sends the spreads into it, and no "
                                                "second album is made."});
    EXPECT_TRUE(album->needsGalvoSynch);
    EXPECT_TRUE(album->hasUnsavedChanges()) << "closing asks to save the link";
    // The window on show turns to the linked album's face, whose Sync fills
    // the album Galvo made.
    ASSERT_TRUE(waitUntil([&] { return !panel->CanvasExisting()->isHidden(); }));
    EXPECT_TRUE(panel->CanvasNew()->isHidden());
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), "Smith Wedding");
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    panel->VQCheckBox2()->setState(false);
    closes = 0;
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(proofing.albums().size(), albumsBefore + 1) << "one album on the service";
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1);
    EXPECT_EQ(proofing.spreads(made).size(), 2);
    EXPECT_FALSE(album->needsGalvoSynch);
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// Galvo's answer comes while the box of the stop is up: the photographer
// reads of the stop first, then of the album made, and the closing window
// does not sign in again.
TEST_F(ProofingUploadTest, TheStopIsToldBeforeTheAlbumGalvoMadeMeanwhile)
{
    openSignedIn(-1, 2);
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    ASSERT_TRUE(droppedClientsGone());
    const int signIns = requestsTo("galvogetall.php");
    QStringList told; // in the order the boxes are closed, the order they are read
    bool released = false, answerCame = false;
    Answers::setTestHook([&](const Question& q) {
        if (!released) {
            // The answer comes while this box is up: its client is done.
            released = true;
            proofing.releaseLate();
            answerCame = droppedClientsGone();
        }
        told << q.text;
        return Answer{true, 0, {}};
    });
    panel->ZSButtonPicture4_Action();
    Answers::setTestHook({});
    EXPECT_TRUE(answerCame);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith("The upload was stopped before Galvo answered")) << told[0].toStdString();
    EXPECT_TRUE(told[1].startsWith("Galvo made the album 'Smith Wedding' of the upload you stopped. It is linked"))
        << told[1].toStdString();
    EXPECT_EQ(album->GalvoAlbID, newestAlbumId());
    EXPECT_EQ(closes, 1);
    drainEvents();
    EXPECT_EQ(requestsTo("galvogetall.php"), signIns) << "the closing window asks nothing";
}

// The album closed, and the proofing window with it, before Galvo's late
// answer: nothing is linked to what is open then, and the photographer hears
// what was made.
TEST_F(ProofingUploadTest, AnAlbumClosedBeforeGalvoAnsweredIsToldOfTheAlbumMade)
{
    openSignedIn(-1, 2);
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    panel.reset();
    const QString file = album->vqp;
    openAlbum(-1, 1, "Jones Portrait"); // another album is open now
    answers.clear();

    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' for Carl (carl@client.test) of the upload sent from the "
                          "album file "
                          + file
                          + ". It is that album's, not the album open now, so it is not linked here: the next Upload "
                            "of the album it was made for goes on into it, and no second album is made."});
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_NE(album->vqp, file);
    const qint64 made = newestAlbumId();

    // The album that sent the upload, opened again, goes on into it.
    album = std::make_unique<FolvaneProject>(file, true);
    host_.album = album.get();
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    answers.clear();
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1) << "no second album";
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_EQ(proofing.spreads(made).size(), 2);
    EXPECT_EQ(FolvaneProject(file, true).GalvoAlbID, made);
    EXPECT_FALSE(UnansweredWork::albumInsert(album->identity, file)) << "settled once the link is in the file";
}

// A stopped upload whose answer never comes: whether the album was made
// cannot be known, and the photographer hears so, with what to look for.
TEST_F(ProofingUploadTest, AStoppedUploadWhoseAnswerNeverCameSaysItCannotBeKnown)
{
    openSignedIn(-1, 2);
    GalvoRequests::setTimeLimitCap(1);
    proofing.setFault("galvoinsertalbum.php", Fault::TimeOut);
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("galvoinsertalbum.php") == 1; }));
    panel->ZSButtonPicture4_Action();
    panel.reset();
    answers.clear();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Galvo did not say whether it made the album 'Smith Wedding' of the "
                                                "upload you stopped: the server did not answer in time. Upload asks "
                                                "Galvo first, so that no second album is made."});
    EXPECT_EQ(album->GalvoAlbID, -1);
}

// The server goes away half-way through a new album's upload and comes
// back: the album made on the service stays the open album's, the panel
// offers Sync Album with the linked album's own e-mail, and the retry fills
// that one album with every spread (no second album, no spread twice).
TEST_F(ProofingUploadTest, ARetryAfterTheServerWentAwayFillsTheSameAlbum)
{
    openSignedIn(-1, 4);
    auto annasAlbums = [&] {
        int n = 0;
        for (const FakeProofingServer::Album& a : proofing.albums())
            n += a.adminId == anna ? 1 : 0;
        return n;
    };
    const int albumsBefore = annasAlbums();
    // The third spread's request gets no answer until the server goes.
    proofing.setFaultFrom("galvoaddspread.php", 3, Fault::TimeOut);
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return requestsTo("galvoaddspread.php") == 3; }));
    proofing.http().goDown();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    QTest::qWait(150);
    ASSERT_EQ(answers.askedTexts().size(), 1);
    // The server went with the request out: whether it took the spread is
    // not known.
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it took spread 3: "))
        << answers.askedTexts()[0].toStdString();
    EXPECT_TRUE(answers.askedTexts()[0].contains(" Galvo confirmed 2 of the 4 spreads. "))
        << answers.askedTexts()[0].toStdString();
    const qint64 made = newestAlbumId();
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_TRUE(album->needsGalvoSynch);
    EXPECT_TRUE(panel->CanvasNew()->isHidden());
    EXPECT_FALSE(panel->CanvasExisting()->isHidden());
    EXPECT_TRUE(panel->ZSButtonPictureSynch()->isEnabled());
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), "Smith Wedding");
    EXPECT_EQ(panel->TextFieldClientEmailExisting()->textDefault(), "carl@client.test");
    // The linked album's e-mail, not the invitation typed for the upload.
    EXPECT_EQ(panel->CCTextFieldSubjectExisting()->textDefault(), "Album Updated Email Template subject");
    EXPECT_EQ(closes, 0);

    answers.clear();
    proofing.setFault("galvoaddspread.php", Fault::None);
    ASSERT_TRUE(proofing.http().comeBack());
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(annasAlbums(), albumsBefore + 1) << "one album on the service";
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1);
    ASSERT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 4; }));
    QList<qint64> orders;
    for (const FakeProofingServer::Spread& sent : proofing.spreads(made))
        orders << sent.displayOrder;
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (QList<qint64>{1, 2, 3, 4}));
    for (const auto& spread : album->Spreads) {
        const QList<FakeProofingServer::Spread> held = proofing.spreads(made);
        EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                                [&](const FakeProofingServer::Spread& s) { return s.number == spread->GalvoSpreadNumber(); }));
    }
    EXPECT_FALSE(album->needsGalvoSynch);
    ASSERT_EQ(proofing.emails().size(), 1);
    EXPECT_EQ(proofing.emails()[0].subject, "Album Updated Email Template subject");
    EXPECT_TRUE(proofing.emails()[0].body.startsWith("Dear Carl, see https://")) << proofing.emails()[0].body.toStdString();
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// Right after an upload the album's face shows its own template, not the
// invitation the upload was sent with.
TEST_F(ProofingUploadTest, AfterAnUploadTheAlbumsFaceShowsItsOwnTemplate)
{
    openSignedIn(-1, 1);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    panel = std::make_unique<CCKestrixUpload>(); // the window is opened anew
    panel->wm = &host_;
    ASSERT_TRUE(setupAndWait());
    EXPECT_FALSE(panel->CanvasExisting()->isHidden());
    EXPECT_EQ(panel->ZSPopup2()->CurrentText(), "Album Updated Email Template");
    EXPECT_EQ(panel->CCTextFieldSubjectExisting()->textDefault(), "Album Updated Email Template subject");
    EXPECT_FALSE(panel->TextAreaBodyExisting()->toPlainText().isEmpty());
    EXPECT_EQ(ProofingForm::load().clientName, "Carl");
}

TEST_F(ProofingUploadTest, SyncSendsEverySpreadAndCleansUp)
{
    const qint64 known = proofing.addSpread(annasAlbum, 1);
    openSignedIn(annasAlbum, 3);
    album->Spreads[0]->setGalvoSpreadNumber(known);
    panel->ZSButtonPictureSynch_Action();
    EXPECT_FALSE(panel->ZSButtonPictureSynch()->isEnabled());
    EXPECT_EQ(panel->LabelStatus2()->text(), "Starting Sync");
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));

    EXPECT_EQ(requestsTo("galvoupdatespreadimage.php"), 3);
    QStringList numbers;
    for (const auto& spread : album->Spreads) {
        EXPECT_GE(spread->GalvoSpreadNumber(), 1);
        numbers << QString::number(spread->GalvoSpreadNumber());
    }
    EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), known);
    EXPECT_EQ(panel->listOfSpreadNums, numbers.join(","));
    ASSERT_TRUE(waitUntil([&] { return requestsTo("galvodeletespread.php") == 1; }));
    for (const auto& r : proofing.http().requests())
        if (QString::fromUtf8(r.path).endsWith("galvodeletespread.php")) {
            EXPECT_EQ(QString::fromUtf8(r.field("spreadnumber")), numbers.join(","));
        }
    EXPECT_FALSE(album->needsGalvoSynch);
    ASSERT_EQ(proofing.emails().size(), 1);
    EXPECT_EQ(proofing.emails()[0].subject, "Album Updated Email Template subject");
    EXPECT_EQ(answers.askedTexts(), QStringList{"Album synced and email sent ;-)"});
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// A merge tag left in the mail's body: every spread still goes, the album is
// saved and its revision posted, and the outcome says all of it: the album
// synced, and no mail went, because of the tag. The window stays.
TEST_F(ProofingUploadTest, ASyncWithAMergeTagLeftInTheBodySyncsAndSaysNoMailWent)
{
    openSignedIn(annasAlbum, 2);
    panel->VQCheckBox2()->setState(true);
    panel->CCTextFieldSubjectExisting()->setTextDefault("Your album");
    panel->TextAreaBodyExisting()->setPlainText("Dear <<CLIENT_NAME>>, your album is ready.");
    const auto fileBytes = [&] {
        QFile file(album->vqp);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));

    const QString outcome = "Album synced: 2 of 2 spreads went up to Galvo. No email went to carl@client.test: its "
                            "body still holds a merge tag.";
    EXPECT_EQ(answers.askedTexts(), QStringList{outcome + " Please check your email body before sending"});
    EXPECT_EQ(requestsTo("galvoupdatespreadimage.php"), 2);
    EXPECT_EQ(proofing.spreads(annasAlbum).size(), 2);
    EXPECT_TRUE(proofing.emails().isEmpty());
    EXPECT_FALSE(album->needsGalvoSynch);
    EXPECT_NE(fileBytes(), before) << "saved with the spreads' numbers";
    EXPECT_TRUE(waitUntil([&] { return proofing.revisionCount(annasAlbum) == 1; }));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(opened.isEmpty());

    // The line says it whole, clear of Cancel.
    const QLabel* line = panel->LabelStatus2();
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text(), outcome);
    EXPECT_FALSE(line->geometry().intersects(panel->ZSButtonPicture5()->geometry()));
    for (const QString& fault : DrawnTextCheck::faults(panel->CanvasExisting(), {"ListboxAlbumGalvoNotifications"}))
        EXPECT_FALSE(fault.startsWith("LabelStatus2")) << fault.toStdString();

    // The next sync's progress is one line again.
    proofing.http().setHandler("/crm_scripts/galvo/galvoupdatespreadimage.php",
                               [](const FakeHttpServer::Request&) { return FakeHttpServer::Reply::neverAnswer(); });
    panel->ZSButtonPictureSynch_Action();
    EXPECT_FALSE(line->wordWrap());
    EXPECT_EQ(line->height(), 18);
    panel->ZSButtonPicture5_Action();
}

TEST_F(ProofingUploadTest, SyncRepliesAndTheCleanUpList)
{
    struct Case {
        QByteArray reply;
        QString message;    // empty: the sync completes
        bool cleanUp;
        Fault fault = Fault::None;
    };
    const QString failed = "Sorry, the spread wasn't created, please try syncing again.";
    const QString counted = " 0 of 2 spreads went up to Galvo.";
    auto unknown = [&](const QString& cause) {
        return "Galvo did not say whether it took spread 1: " + cause + ". Galvo confirmed 0 of the 2 spreads."
               + " Sync Album sends spread 1 and the others into the same album; a copy of spread 1 that Galvo may "
                 "hold goes when that sync ends.";
    };
    const Case cases[] = {
        // The service's refusals, told with how far the sync got once the
        // album's own data said it is still there.
        {"nothing", failed + " Galvo answered \"nothing\"." + counted, false},
        {"2", failed + " Galvo answered \"2\"." + counted, false},
        {"1", "", false},              // replaced, but the spreads stay unnumbered
        {"SpreadNumber=", "", false},  // numbered 0: no clean-up
        {"spreadnumber=57", "", true},
        // What the server did, not a connection to check, and no claim.
        {"", unknown("the server sent an empty reply"), false, Fault::Empty},
        {"garbled", unknown("the server's reply was garbled"), false, Fault::Garbage},
        {"endless", unknown("the server's reply did not end where it should and was stopped"), false, Fault::Endless},
        {"cut", unknown("the connection broke off before the whole reply came"), false, Fault::Cut},
        {"an error page", unknown("the server answered with an error (HTTP status 500)"), false, Fault::ServerError},
    };
    // An endless reply ends at the reply size limit.
    qputenv("FOLVANE_SETTING_REPLYSIZELIMIT", "65536");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply.toStdString());
        openSignedIn(annasAlbum, 2);
        panel->VQCheckBox2()->setState(false);
        if (k.fault != Fault::None)
            proofing.setFault("galvoupdatespreadimage.php", k.fault);
        else
            proofing.setReplyText("galvoupdatespreadimage.php", k.reply);
        closes = 0;
        opened.clear();
        const int cleanUps = requestsTo("galvodeletespread.php");
        panel->ZSButtonPictureSynch_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1 || !answers.asked().isEmpty(); }));
        // The clean-up goes as a post nobody waits for: once every such
        // post has been answered, the service has had it, if it was sent.
        ASSERT_TRUE(droppedClientsGone());
        EXPECT_EQ(answers.askedTexts(), k.message.isEmpty() ? QStringList() : QStringList{k.message});
        EXPECT_EQ(album->needsGalvoSynch, !k.message.isEmpty());
        EXPECT_EQ(closes, k.message.isEmpty() ? 1 : 0);
        if (k.message.isEmpty()) {
            EXPECT_EQ(opened, QStringList{panel->getLoginLink()});
        }
        EXPECT_EQ(requestsTo("galvodeletespread.php") - cleanUps, k.cleanUp ? 1 : 0);
        EXPECT_TRUE(panel->ProgressBar2()->isHidden());
        EXPECT_TRUE(panel->ZSButtonPictureSynch()->isEnabled());
        EXPECT_FALSE(QDir(folder).exists());
        proofing.setFault("galvoupdatespreadimage.php", Fault::None);
        proofing.setReplyText("galvoupdatespreadimage.php", QByteArray());
    }
    qunsetenv("FOLVANE_SETTING_REPLYSIZELIMIT");
}

TEST_F(ProofingUploadTest, ASyncWithTheServerGoneSaysWhyAndClearsItsProgress)
{
    openSignedIn(annasAlbum, 3);
    panel->VQCheckBox2()->setState(false);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return requestsTo("galvoupdatespreadimage.php") >= 1; }));
    proofing.http().stop();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    QTest::qWait(150);
    ASSERT_EQ(answers.askedTexts().size(), 1);
    const QString said = answers.askedTexts()[0];
    // In the photographer's words, without the transfer library's.
    EXPECT_TRUE(said.startsWith("Sorry, the spread wasn't created, please try syncing again. The server could not be "
                                "reached. "))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(" of 3 spreads went up to Galvo.")) << said.toStdString();
    EXPECT_TRUE(panel->LabelStatus2()->isHidden());
    EXPECT_TRUE(panel->LabelStatus2()->text().isEmpty());
    EXPECT_TRUE(panel->ProgressBar2()->isHidden());
    EXPECT_TRUE(panel->ZSButtonPictureSynch()->isEnabled());
    EXPECT_TRUE(album->needsGalvoSynch);
    EXPECT_EQ(closes, 0);
}

TEST_F(ProofingUploadTest, SendButtonAndTheRelayReplies)
{
    struct Case {
        QByteArray reply;
        QStringList messages;
        bool closes;
    };
    const Case cases[] = {
        {"all good", {"Email Sent ;-)"}, true},
        {"ALL GOOD", {"Email Sent ;-)"}, true},
        {"all good\n", {"We were unable to send the email.  Please try again later. - all good\n"}, false},
        // No answer to read: the mail may have gone, nothing is claimed.
        {"", {"Galvo did not say whether it sent the email to carl@client.test: the server sent an empty reply. Please "
              "check with your client before you send it again."},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply.toStdString());
        openSignedIn(annasAlbum, 1);
        if (k.reply.isEmpty())
            proofing.setFault("emailthebizness.php", Fault::Empty);
        else
            proofing.setReplyText("emailthebizness.php", k.reply);
        closes = 0;
        panel->ZSButtonPicture3_Action();
        EXPECT_FALSE(panel->ZSButtonPicture3()->isEnabled());
        EXPECT_EQ(panel->LabelStatus2()->text(), "Emailing the client... ");
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(answers.askedTexts(), k.messages) << answers.askedTexts().join("|").toStdString();
        EXPECT_EQ(closes, k.closes ? 1 : 0);
        EXPECT_TRUE(opened.isEmpty()); // Send opens no browser
        EXPECT_TRUE(panel->ZSButtonPicture3()->isEnabled());
        // The line says what is so once the request has ended.
        EXPECT_EQ(panel->LabelStatus2()->text(), k.closes ? "Email sent " : "");
        proofing.setFault("emailthebizness.php", Fault::None);
        proofing.setReplyText("emailthebizness.php", QByteArray());
    }
    ASSERT_FALSE(proofing.http().requests().isEmpty());
    const auto relay = proofing.http().requests().last();
    EXPECT_EQ(QString::fromUtf8(relay.field("from_email")), "anna@studio.test");
    EXPECT_EQ(QString::fromUtf8(relay.field("to_email")), "carl@client.test");
}

TEST_F(ProofingUploadTest, RefusedSubjectDefaultEmailAndEmptyRecipient)
{
    openSignedIn(-1, 1);
    const int before = requestsTo("emailthebizness.php");

    panel->emailClientSync("carl@client.test", "ALBUM REVISION 132", "body", "");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(answers.askedTexts(), QStringList{"We can't let you send this email!"});
    // Nothing is being sent, and no line says it is.
    EXPECT_NE(panel->LabelStatus()->text(), "Emailing the client... ");
    EXPECT_NE(panel->LabelStatus2()->text(), "Emailing the client... ");

    // Nothing to send and no client address: nothing happens.
    answers.clear();
    panel->TextFieldClientEmail()->setTextDefault("");
    panel->emailClient("", "", "", "");
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_NE(panel->LabelStatus()->text(), "Emailing the client... ");
    QTest::qWait(100);
    EXPECT_EQ(requestsTo("emailthebizness.php"), before);

    // The default e-mail from the new-album face's fields.
    fillClient(" carl@client.test ");
    panel->emailClient("", "", "", "");
    ASSERT_TRUE(waitUntil([&] { return proofing.emails().size() == 1; }));
    const FakeProofingServer::Email mail = proofing.emails().first();
    EXPECT_EQ(mail.to, "carl@client.test");
    EXPECT_EQ(mail.subject, "Your Album has been updated!");
    EXPECT_EQ(mail.body, "Hi Carl,\nYour Album has been uploaded is ready for your review. To access, please use the "
                         "following link.\n"
                         + panel->getLoginLink() + "\n\nUsername: carl@client.test\nPassword: rings\n\nEnjoy!");
    ASSERT_TRUE(waitUntil([&] { return panel->LabelStatus()->text() == "Email sent "; }));
    EXPECT_EQ(closes, 0); // not the end of an upload: the panel stays
}

TEST_F(ProofingUploadTest, MergeRebuildAndTheAlbumNameRule)
{
    openSignedIn(-1, 1);
    panel->TextFieldClientName()->setTextDefault("Dora");
    EXPECT_TRUE(panel->TextAreaBody()->toPlainText().startsWith("Dear Dora, see "));
    EXPECT_TRUE(panel->TextAreaBody()->toPlainText().endsWith("<<CLIENT_EMAIL>> / <<CLIENT_PASSWORD>>"));

    // A change the merge does not carry keeps the user's edits.
    panel->TextAreaBody()->setPlainText("My own words");
    panel->TextFieldAlbumName()->setTextDefault("a/b,c");
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{"Sorry '/' is a reserved character.", "Sorry ',' is a reserved character."}));
    EXPECT_EQ(panel->TextFieldAlbumName()->textDefault(), "abc");
    EXPECT_EQ(panel->TextAreaBody()->toPlainText(), "My own words");
    // One the merge carries rebuilds the body.
    panel->TextFieldClientPassword()->setTextDefault("pw");
    EXPECT_TRUE(panel->TextAreaBody()->toPlainText().endsWith("/ pw"));

    // Choosing the other template loads its subject and body.
    panel->ZSPopup1_Change("album updated email template");
    EXPECT_EQ(panel->CCTextFieldSubject()->textDefault(), "Album Updated Email Template subject");
    EXPECT_EQ(panel->currentEmailTemplate.name, "Album Updated Email Template");
}

TEST_F(ProofingUploadTest, DeleteRepliesAndTheUnlink)
{
    struct Case {
        QByteArray reply;
        QString message;
        bool unlinked;
    };
    const Case cases[] = {
        {"done", "Not authorized", false},
        {"completed", "Album removed from Galvo", true},
        {"NOTHING", "Album removed from Galvo", true},
        // The service's "timed out" does not say whether it removed the
        // album: it is asked, and it still holds it.
        {"timed out",
         "Galvo did not say whether it removed the album: it answered \"timed out\". It still holds it, and this album "
         "stays linked to it. Please try again.",
         false},
        {"Something broke", "Something broke", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply.toStdString());
        openSignedIn(annasAlbum, 1);
        GalvoAccount::instance().GalvoNumberOfAlbums = 0;
        proofing.setReplyText("galvoDelAlb.php", k.reply);
        answers.pushYes();
        panel->deleteAlbum();
        EXPECT_FALSE(panel->ProgressWheel1()->isHidden());
        ASSERT_TRUE(waitUntil([&] { return panel->ProgressWheel1()->isHidden(); }));
        // The question names the album on Galvo, not the project.
        EXPECT_EQ(answers.askedTexts(),
                  (QStringList{"Are you sure you want to delete the album \"Wedding on the Hill\" from Galvo?", k.message}));
        EXPECT_EQ(album->GalvoAlbID, k.unlinked ? -1 : annasAlbum);
        EXPECT_EQ(GalvoAccount::instance().GalvoNumberOfAlbums, k.unlinked ? -1 : 0);
        EXPECT_EQ(panel->CanvasNew()->isHidden(), !k.unlinked);
        EXPECT_EQ(panel->CanvasExisting()->isHidden(), k.unlinked);
        if (k.unlinked) {
            EXPECT_TRUE(panel->albumname.isEmpty() && panel->clientPass.isEmpty());
        }
    }
    const auto sent = proofing.http().requests().last();
    EXPECT_EQ(QString::fromUtf8(sent.field("todaysdate")), FakeProofingServer::kDeleteValue);
    EXPECT_EQ(QString::fromUtf8(sent.field("albumid")), QString::number(annasAlbum));

    // No, or an album not on the service: nothing is sent.
    const int before = proofing.http().requestCount();
    answers.clear();
    answers.pushNo();
    panel->deleteAlbum();
    album->GalvoAlbID = -1;
    answers.pushYes();
    panel->deleteAlbum();
    EXPECT_TRUE(panel->ProgressWheel1()->isHidden());
    QTest::qWait(100);
    EXPECT_EQ(proofing.http().requestCount(), before);
}

// After Edit Details renames the album and changes its client, the bin's
// question names the album as Galvo holds it; once it is removed (the
// answers of the edit and of the removal both cut) the new-album face offers
// the invitation to a new album, with the client's details as they now stand.
TEST_F(ProofingUploadTest, AfterAnEditTheBinAndTheNewAlbumFaceNameWhatGalvoHolds)
{
    openSignedIn(annasAlbum, 1);
    // A sync keeps the linked album's e-mail in the form.
    panel->VQCheckBox2()->setState(false);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    ASSERT_FALSE(panel->CanvasExisting()->isHidden());

    proofing.setFault("galvoEditAlbumDetails.php", Fault::Cut);
    panel->ZSButtonPictureEdit_Action();
    QPointer<WindowEditAlbumDetails> d;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<WindowEditAlbumDetails*>(top); found && found->isVisible())
            d = found;
    ASSERT_TRUE(d);
    d->TextFieldalbumname()->setTextDefault("Wedding on the Hill Renamed");
    d->TextFieldclientName()->setTextDefault("Dora");
    d->TextFieldclientEmail()->setTextDefault("dora@client.test");
    d->TextFieldClientPW()->setTextDefault("roses");
    d->WQButtonEditAlbum_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_TRUE(answers.askedTexts()[0].endsWith("It holds the new details all the same: Album updated!"));
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), "Wedding on the Hill Renamed");

    proofing.setFault("galvoDelAlb.php", Fault::Cut);
    answers.clear();
    answers.pushYes();
    panel->deleteAlbum();
    ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() == 2; }));
    EXPECT_EQ(answers.askedTexts()[0],
              "Are you sure you want to delete the album \"Wedding on the Hill Renamed\" from Galvo?");
    EXPECT_EQ(answers.askedTexts()[1], "Galvo did not say whether it removed the album: the connection broke off "
                                       "before the whole reply came. It no longer holds it: Album removed from Galvo");
    EXPECT_TRUE(proofing.albums().isEmpty() || proofing.albums().first().id != annasAlbum) << "the album named went";
    ASSERT_FALSE(panel->CanvasNew()->isHidden());
    EXPECT_EQ(panel->CCTextFieldSubject()->textDefault(), "New Album Email Template subject");
    EXPECT_EQ(panel->TextFieldClientName()->textDefault(), "Dora");
    EXPECT_EQ(panel->TextFieldClientEmail()->textDefault(), "dora@client.test");
    EXPECT_EQ(panel->TextFieldClientPassword()->textDefault(), "roses");
    EXPECT_TRUE(panel->TextAreaBody()->toPlainText().startsWith("Dear Dora,"))
        << panel->TextAreaBody()->toPlainText().toStdString();
}

// However long the album's name, the progress lines show whole: the name is
// shortened, the count and the rest of the line are kept.
TEST_F(ProofingUploadTest, TheUploadLineOfALongAlbumNameFitsItsOneLine)
{
    const QString longName = "Album Acceptance Album With A Very Long Name For The Smith And Jones Families";
    const auto stall = [](const FakeHttpServer::Request&) { return FakeHttpServer::Reply::neverAnswer(); };
    GalvoRequests::setTimeLimitCap(3);

    openSignedIn(-1, 2);
    proofing.http().setHandler(kAddSpread, stall);
    fillClient();
    panel->TextFieldAlbumName()->setTextDefault(longName);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return requestsTo("galvoaddspread.php") == 1; }));
    const QString upload = panel->LabelStatus()->text();
    EXPECT_TRUE(upload.startsWith("Uploading spread 1 of 2 of Album Album Acceptance")) << upload.toStdString();
    EXPECT_TRUE(upload.endsWith(", on Galvo")) << upload.toStdString();
    EXPECT_LE(QFontMetrics(panel->LabelStatus()->font()).horizontalAdvance(upload), panel->LabelStatus()->width())
        << upload.toStdString();
    panel->ZSButtonPicture4_Action();
}

TEST_F(ProofingUploadTest, TheSyncLineOfALongAlbumNameFitsItsOneLineClearOfTheBar)
{
    const QString longName = "Album Acceptance Album With A Very Long Name For The Smith And Jones Families";
    GalvoRequests::setTimeLimitCap(3);
    openSignedIn(annasAlbum, 2);
    proofing.http().setHandler("/crm_scripts/galvo/galvoupdatespreadimage.php",
                               [](const FakeHttpServer::Request&) { return FakeHttpServer::Reply::neverAnswer(); });
    panel->VQCheckBox2()->setState(false);
    panel->ZSLabelHeadingExisting()->setText(longName);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return requestsTo("galvoupdatespreadimage.php") == 1; }));
    const QLabel* line = panel->LabelStatus2();
    const QFontMetrics metrics(line->font());
    EXPECT_FALSE(line->wordWrap()) << "a second line would lie on the progress bar";
    EXPECT_TRUE(line->text().startsWith("Uploading spread 1 of 2 of Album Album")) << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    EXPECT_LE(metrics.horizontalAdvance(line->text()), line->width()) << line->text().toStdString();
    EXPECT_FALSE(panel->ProgressBar2()->isHidden());
    for (const QString& fault : DrawnTextCheck::faults(panel->CanvasExisting(), {"LabelStatus2", "ListboxAlbumGalvoNotifications"}))
        EXPECT_FALSE(fault.startsWith("LabelStatus2")) << fault.toStdString();
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), longName); // the whole name stays the album's
    panel->ZSButtonPicture5_Action();
}

// The delete icon covers the right end of the album's heading: a long name is
// drawn shortened before the icon, and the heading keeps the whole name.
TEST_F(ProofingUploadTest, ALongAlbumNameInTheHeadingEndsBeforeTheDeleteIcon)
{
    const QString longName = "Album Acceptance Album With A Very Long Name";
    openSignedIn(annasAlbum, 2);
    const auto drawnRight = [&](const QString& name) {
        ZSLabelHeading* heading = panel->ZSLabelHeadingExisting();
        heading->setText(name);
        QImage drawn(heading->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        heading->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        int right = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0)
                    right = qMax(right, x);
        return heading->x() + right;
    };
    const int icon = panel->ZSButtonPictureDelete()->x();
    const int shortEnd = drawnRight("Anna & Tom");
    EXPECT_GT(shortEnd, panel->ZSLabelHeadingExisting()->x()) << "a short name is drawn";
    EXPECT_LT(shortEnd, icon);
    EXPECT_LT(drawnRight(longName), icon);
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), longName);
}

namespace {

int albumsOf(const FakeProofingServer& proofing, qint64 account, const QString& name)
{
    int n = 0;
    for (const FakeProofingServer::Album& a : proofing.albums())
        n += a.adminId == account && a.name == name ? 1 : 0;
    return n;
}

} // namespace

// Galvo makes the album and its answer is lost: nothing is claimed, and the
// retry finds the album among the account's albums by its name and the time
// it was made (not by their count: another album removed meanwhile leaves as
// many as before), links it and fills it, so that the account holds the
// album once. A request that never reached Galvo is retried unasked.
TEST_F(ProofingUploadTest, AnAlbumMadeWhoseAnswerWasLostIsFoundAndFilled)
{
    for (const Fault fault : {Fault::Cut, Fault::Lost}) {
        SCOPED_TRACE(int(fault));
        UnansweredWork::clear();
        // The album a case before made for a file of this place is gone.
        for (const FakeProofingServer::Album& a : proofing.albums())
            if (a.name == "Smith Wedding")
                proofing.removeAlbum(a.id);
        const qint64 other = proofing.addAlbum(anna, "Jones Portrait");
        openSignedIn(-1, 2);
        const int named = albumsOf(proofing, anna, "Smith Wedding");
        proofing.setFault("galvoinsertalbum.php", fault);
        fillClient();
        panel->VQCheckBox1()->setState(false);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it made the album 'Smith Wedding': "))
            << answers.askedTexts()[0].toStdString();
        EXPECT_TRUE(answers.askedTexts()[0].endsWith(" Upload asks Galvo first, so that no second album is made."));
        EXPECT_EQ(album->GalvoAlbID, -1);
        ASSERT_EQ(albumsOf(proofing, anna, "Smith Wedding"), named + 1) << "Galvo made it";
        const qint64 made = newestAlbumId();
        EXPECT_TRUE(panel->LabelStatus()->isHidden());

        // Meanwhile the photographer removes another album on Galvo.
        proofing.removeAlbum(other);
        proofing.setFault("galvoinsertalbum.php", Fault::None);
        const int inserts = requestsTo("galvoinsertalbum.php");
        answers.clear();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Galvo made the album 'Smith Wedding' at the upload whose answer was lost. This album is "
                              "linked to it now, and the spreads go up into it: no second album is made."});
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no second album";
        EXPECT_EQ(album->GalvoAlbID, made);
        EXPECT_EQ(proofing.spreads(made).size(), 2);
        EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), named + 1);
        EXPECT_FALSE(UnansweredWork::albumInsert(album->identity, album->vqp));
        closes = 0;
        openPanelAnew();
    }

    // Not reached at all: nothing was made, and the retry asks nothing.
    withoutSmithWedding();
    openSignedIn(-1, 1);
    const int named = albumsOf(proofing, anna, "Smith Wedding");
    proofing.setFault("galvoinsertalbum.php", Fault::TooMany);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Sorry, the album wasn't created, please try again. The server is busy "
                                                "(HTTP status 429)."});
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    answers.clear();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), named + 1);
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// Where the account's albums cannot tell whether the lost insert made the
// album, the photographer is asked, and No sends nothing; where the album
// it made is gone, the album is made again unasked.
TEST_F(ProofingUploadTest, WhereGalvosAlbumsCannotTellTheUploadAsks)
{
    const QString lost = "Galvo did not say whether it made the album 'Smith Wedding' at the upload whose answer was "
                         "lost, and %1. Upload all the same? If Galvo made it, the album will be on Galvo twice.";
    const struct {
        const char* name;
        std::function<void(qint64 made)> meanwhile;
        QString why;
    } cases[] = {
        {"an account reply without its albums", [&](qint64) { proofing.setAlbumListing(false); },
         "its reply does not list the account's albums"},
        {"another empty album of the name made about then for the same client",
         [&](qint64) { proofing.addAlbum(anna, "Smith Wedding", "carl@client.test", "Carl"); },
         "it holds 2 albums of that name made since for that client and never said which is that one"},
        {"the account could not be asked", [&](qint64) { proofing.setFault("galvogetall.php", Fault::TooMany); },
         "Folvane could not ask it now: the server is busy (HTTP status 429)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withoutSmithWedding();
        openSignedIn(-1, 1);
        qint64 made = 0;
        ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(made));
        c.meanwhile(made);
        const int inserts = requestsTo("galvoinsertalbum.php");
        answers.clear();
        answers.pushNo();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(answers.askedTexts(), QStringList{lost.arg(c.why)});
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "nothing made";
        EXPECT_EQ(album->GalvoAlbID, -1);
        EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
        EXPECT_TRUE(panel->LabelStatus()->isHidden());
        EXPECT_TRUE(UnansweredWork::albumInsert(album->identity, album->vqp)) << "asked again at the next Upload";
        proofing.setAlbumListing(true);
        proofing.setFault("galvogetall.php", Fault::None);
    }

    // The album the lost insert made is removed on Galvo: none of the
    // account's albums is that upload's, and the album is made once more.
    for (const FakeProofingServer::Album& a : proofing.albums())
        if (a.name == "Smith Wedding")
            proofing.removeAlbum(a.id);
    answers.clear();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join("|").toStdString();
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    EXPECT_EQ(album->GalvoAlbID, newestAlbumId());
    EXPECT_FALSE(UnansweredWork::albumInsert(album->identity, album->vqp));
}

// The insert's answer is lost, and the photographer quits: after a new start
// (the preferences and the album read anew from their files) the album the
// insert made is still found and filled, not made a second time.
TEST_F(ProofingUploadTest, AnAlbumMadeWhoseAnswerWasLostIsFoundAfterAQuitAndANewStart)
{
    // Every store of this run writes its file, as the program's does.
    prefs.Preferences::save();
    auto firstRun = std::make_unique<Preferences>();
    appContext().prefs = firstRun.get();
    openSignedIn(-1, 2);
    const QString file = album->vqp;
    qint64 made = 0;
    ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(made));
    ASSERT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    proofing.removeAlbum(annasAlbum); // as many albums as before the upload

    // Quit: the window, the album and all the run held in memory go.
    panel.reset();
    ProofingForm::clear();
    appContext().prefs = nullptr;
    GalvoAccount::instance().signOut();
    host_.album = nullptr;
    album.reset();
    firstRun.reset();

    // A new start.
    Preferences secondRun;
    appContext().prefs = &secondRun;
    album = std::make_unique<FolvaneProject>(file, true);
    ASSERT_EQ(album->GalvoAlbID, -1);
    host_.album = album.get();
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    ASSERT_FALSE(panel->CanvasNew()->isHidden());
    answers.clear();
    fillClient();
    panel->VQCheckBox1()->setState(false);
    const int inserts = requestsTo("galvoinsertalbum.php");
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' at the upload whose answer was lost. This album is "
                          "linked to it now, and the spreads go up into it: no second album is made."});
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts);
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_EQ(proofing.spreads(made).size(), 2);
    EXPECT_EQ(FolvaneProject(file, true).GalvoAlbID, made) << "the upload's save keeps the link";
    panel.reset();
    appContext().prefs = &prefs;
}

// A lost insert's album is taken for Galvo's only when Galvo's own data
// proves it: an album of that name made by another album file (another
// client, spreads of its own), by hand on Galvo (no client), or for another
// client inside the send's time is never linked without the photographer's
// answer, and the question names what differs. No leaves Galvo as it is and
// keeps asking; Yes makes the album anew for this album's client.
TEST_F(ProofingUploadTest, ASameNamedAlbumThatIsNotTheInsertsIsNeverLinkedUnasked)
{
    const QString asked = "Galvo did not say whether it made the album 'Smith Wedding' at the upload whose answer was "
                          "lost, and it holds an album of that name made since, but %1. Make a new album 'Smith "
                          "Wedding'? What Galvo holds stays as it is.";
    const struct {
        const char* name;
        std::function<qint64()> meanwhile;
        QString differs;
    } cases[] = {
        {"another album file's upload, with its own client and spreads",
         [&] {
             const qint64 id = proofing.addAlbum(anna, "Smith Wedding", "ivy@client.test", "Jo G", "jo");
             for (int order = 1; order <= 3; ++order)
                 proofing.addSpread(id, order);
             return id;
         },
         "it holds 3 spreads, and it is for Jo G (ivy@client.test), not for Carl (carl@client.test)"},
        {"made by hand on Galvo", [&] { return proofing.addAlbum(anna, "Smith Wedding"); },
         "it is for no client, not for Carl (carl@client.test)"},
        {"another client's, empty, made inside the window",
         [&] { return proofing.addAlbum(anna, "Smith Wedding", "ivy@client.test", "Jo G", "jo"); },
         "it is for Jo G (ivy@client.test), not for Carl (carl@client.test)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withoutSmithWedding();
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        // Galvo answers with its error page, and makes nothing.
        proofing.setFault("galvoinsertalbum.php", Fault::ServerError);
        fillClient();
        panel->VQCheckBox1()->setState(false);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        ASSERT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it made the album 'Smith Wedding'"))
            << answers.askedTexts()[0].toStdString();
        proofing.setFault("galvoinsertalbum.php", Fault::None);
        const qint64 theirs = c.meanwhile();
        const int spreadsTheirs = proofing.spreads(theirs).size();
        const int inserts = requestsTo("galvoinsertalbum.php");

        answers.clear();
        answers.pushNo();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(answers.askedTexts(), QStringList{asked.arg(c.differs)});
        EXPECT_EQ(album->GalvoAlbID, -1) << "not linked";
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts);
        EXPECT_EQ(proofing.spreads(theirs).size(), spreadsTheirs) << "nothing of this album goes into it";
        EXPECT_TRUE(UnansweredWork::albumInsert(album->identity, album->vqp)) << "asked again at the next Upload";

        answers.clear();
        answers.pushYes();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts + 1);
        const FakeProofingServer::Album made = proofing.albums().last();
        EXPECT_NE(made.id, theirs);
        EXPECT_EQ(made.clientEmail, "carl@client.test");
        EXPECT_EQ(album->GalvoAlbID, made.id);
        EXPECT_EQ(proofing.spreads(made.id).size(), 2);
        EXPECT_EQ(proofing.spreads(theirs).size(), spreadsTheirs);
    }
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// The program ends between the insert sent and its answer, by a kill or by
// the SIGTERM of a log-out, while Galvo holds its answer back: Galvo made
// the album, and the record written before the insert went survives, so
// that after a new start the Upload fills that album and makes no second.
TEST_F(ProofingUploadTest, AnEndBetweenTheInsertAndItsAnswerMakesNoSecondAlbum)
{
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(prefs.Preferences::save()); // the login the program finds in its file
    for (const bool sigkill : {true, false}) {
        SCOPED_TRACE(sigkill ? "kill -9" : "SIGTERM");
        withoutSmithWedding();
        openAlbum(-1, 2);
        album->vqp = QDir(home.path()).filePath("Smith Wedding.Folvane");
        ASSERT_TRUE(album->save(false, QString()));
        const QString file = album->vqp;
        host_.album = nullptr;
        album.reset();

        proofing.setLateHold(60000);
        proofing.setFault("galvoinsertalbum.php", Fault::Late);
        const int held = proofing.lateRepliesHeld();
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(UPLOAD_UNTIL_ENDED, {file, "Smith Wedding", "Carl", "carl@client.test", "rings"});
        ASSERT_TRUE(program.waitForStarted(30000));
        ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() > held; }, Patience::kMs))
            << program.readAllStandardOutput().toStdString();
        ASSERT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1) << "Galvo made it";
        const qint64 made = newestAlbumId();
        if (sigkill)
            program.kill();
        else
            program.terminate();
        ASSERT_TRUE(program.waitForFinished(30000));
        proofing.setFault("galvoinsertalbum.php", Fault::None);
        proofing.releaseLate();

        // A new start: the preferences and the album read from their files.
        Preferences nextStart;
        appContext().prefs = &nextStart;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
        const int inserts = requestsTo("galvoinsertalbum.php");
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Galvo made the album 'Smith Wedding' at the upload whose answer was lost. This album is "
                              "linked to it now, and the spreads go up into it: no second album is made."});
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no second album";
        EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
        EXPECT_EQ(album->GalvoAlbID, made);
        EXPECT_EQ(proofing.spreads(made).size(), 2);
        panel.reset();
        appContext().prefs = &prefs;
    }
}

// A copy of the album's file made with the file manager carries the same
// identity, and so finds the record of the original's lost insert: two
// files hold the album, and the copy's upload for the insert's client asks
// which file the album Galvo made is; its upload for another client is
// asked about and never linked, and the original's for the insert's client
// fills the album Galvo made.
TEST_F(ProofingUploadTest, ACopyOfTheFileIsNotLinkedToTheOriginalsAlbumUnasked)
{
    openSignedIn(-1, 2);
    const QString original = album->vqp;
    qint64 made = 0;
    ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(made));
    const QString copy = QDir(home.path()).filePath("Smith Wedding copy.Folvane");
    ASSERT_TRUE(QFile::copy(original, copy));

    const auto open = [&](const QString& file) {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
    };
    open(copy);
    // For the insert's own client: two files hold the album, and the
    // photographer says which the album Galvo made is.
    fillClient();
    panel->VQCheckBox1()->setState(false);
    answers.pushButton(-1); // Cancel
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' for Carl (carl@client.test) at the upload sent from the "
                          "album file "
                          + original + ", and that file holds this same album too."});
    EXPECT_EQ(answers.asked()[0].buttons, (QStringList{"Link It Here", "Make Another", "Cancel"}));
    EXPECT_EQ(answers.asked()[0].explanation,
              "Link It Here links the album Galvo made to this file, " + copy
                  + ", and sends its spreads into it; the other file then stays unlinked. Make Another makes another "
                    "album 'Smith Wedding' for Carl (carl@client.test) for this file, and the album Galvo made stays "
                    "the other file's. Cancel sends nothing.");
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_EQ(proofing.spreads(made).size(), 0);
    answers.clear();

    panel->TextFieldAlbumName()->setTextDefault("Smith Wedding");
    panel->TextFieldClientName()->setTextDefault("Jo G");
    panel->TextFieldClientEmail()->setTextDefault("ivy@client.test");
    panel->TextFieldClientPassword()->setTextDefault("jo");
    panel->VQCheckBox1()->setState(false);
    answers.pushNo();
    const int inserts = requestsTo("galvoinsertalbum.php");
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' at the upload whose answer was lost, but it made it for "
                          "Carl (carl@client.test), and this upload is for Jo G (ivy@client.test). Make a new album "
                          "'Smith Wedding' for Jo G (ivy@client.test)? The album Galvo made stays on Galvo as it is."});
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts);

    // Yes: the copy gets an album of its own, for Jo G.
    answers.clear();
    answers.pushYes();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts + 1);
    const FakeProofingServer::Album jos = proofing.albums().last();
    EXPECT_EQ(jos.clientEmail, "ivy@client.test");
    EXPECT_EQ(album->GalvoAlbID, jos.id);

    open(original);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(album->GalvoAlbID, made) << "Carl's album, which the lost insert made";
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts + 1);
    EXPECT_EQ(proofing.spreads(made).size(), 2);
    EXPECT_EQ(proofing.spreads(jos.id).size(), 2);
}

// The insert's answer is lost, then the album's file is moved or renamed:
// the record is the album's, and the Upload from the file at its new place
// fills the album Galvo made.
TEST_F(ProofingUploadTest, AMoveOrARenameKeepTheRecordOfALostInsert)
{
    const struct {
        const char* name;
        std::function<QString(const QString& file)> move; // the album's file from now on
    } cases[] = {
        {"a move", [&](const QString& file) {
             QDir(home.path()).mkpath("elsewhere");
             const QString moved = QDir(home.path()).filePath("elsewhere/Smith Wedding.Folvane");
             EXPECT_TRUE(QFile::rename(file, moved));
             return moved;
         }},
        {"a rename", [&](const QString& file) {
             const QString renamed = QDir(home.path()).filePath("Smith and Jones.Folvane");
             EXPECT_TRUE(QFile::rename(file, renamed));
             return renamed;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withoutSmithWedding();
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        qint64 made = 0;
        ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(made));

        const QString file = c.move(album->vqp);
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
        const int inserts = requestsTo("galvoinsertalbum.php");
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no second album";
        EXPECT_EQ(album->GalvoAlbID, made);
        EXPECT_EQ(proofing.spreads(made).size(), 2);
        EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    }
}

// After a crash the album is read from its autosave copy, which stands for
// its project file: the records of that file's uploads are its own. The lost
// answer of the file's upload leads its Upload into the album Galvo made,
// unasked (the file holds the same album, and is no other); and the late
// answer of an upload it sent itself links it after its Save has written it
// back over that file, while the copy is still there.
class ProofingUploadFromCopyTest : public ProofingUploadTest {
protected:
    // The album written as the autosave writes its copy, then read from it.
    void readFromItsAutosaveCopy()
    {
        file = album->vqp;
        copy = QDir(home.path()).filePath("Smith Wedding autosave.Folvane");
        album->vqp = copy;
        album->writingCopy = Autosave::CopyRecord{"Smith Wedding.Folvane", "Smith Wedding"};
        ASSERT_TRUE(album->save(false, QString()));
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(copy, true);
        ASSERT_TRUE(album->openedAsAutoSave);
        ASSERT_EQ(album->autoSavedParentFilePath, file);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
    }
    QString file, copy;
};

TEST_F(ProofingUploadFromCopyTest, TheLostAnswerOfItsFilesUploadLeadsIntoTheAlbumGalvoMade)
{
    openSignedIn(-1, 2);
    qint64 made = 0;
    ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(made));

    readFromItsAutosaveCopy();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(answers.askedTexts().value(0),
              "Galvo made the album 'Smith Wedding' at the upload whose answer was lost. This album is linked to it "
              "now, and the spreads go up into it: no second album is made.");
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1) << "no second album";
    EXPECT_EQ(proofing.spreads(made).size(), 2);
}

TEST_F(ProofingUploadFromCopyTest, TheLateAnswerOfItsOwnUploadLinksItOnceSavedOverItsFile)
{
    openSignedIn(-1, 2);
    // The album's identity in its file, as its first Upload leaves it.
    album->giveIdentity();
    ASSERT_TRUE(album->save(false, QString()));
    readFromItsAutosaveCopy();
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    panel->ZSButtonPicture4_Action(); // Cancel
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The upload was stopped before Galvo answered: no spread went up. Should Galvo make the "
                          "album all the same, it is kept for the album file the upload was sent from, "
                          + file + ", and you are told."});
    panel.reset();
    answers.clear();

    // Saved as the Save of an album read from its copy saves: over its file.
    album->vqp = file;
    ASSERT_TRUE(album->save(false, copy));
    ASSERT_TRUE(QFileInfo::exists(copy));
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(album->GalvoAlbID, newestAlbumId());
    EXPECT_EQ(answers.askedTexts(), QStringList{"Galvo made the album 'Smith Wedding' of the upload you stopped. It is "
                                                "linked to this album: Sync Album sends the spreads into it, and no "
                                                "second album is made."});
}

// Read from the autosave copy of an album never saved, the album has no
// project file its records could name (its Save asks where it goes): Upload
// asks for a save first and sends nothing.
TEST_F(ProofingUploadTest, AnAlbumReadFromTheCopyOfOneNeverSavedIsSavedBeforeItsUpload)
{
    openSignedIn(-1, 2);
    const QString copy = QDir(home.path()).filePath("Smith Wedding autosave.Folvane");
    QFile::remove(album->vqp);
    album->vqp = copy;
    album->writingCopy = Autosave::CopyRecord{QString(), "Smith Wedding"};
    ASSERT_TRUE(album->save(false, QString()));
    host_.album = nullptr;
    album = std::make_unique<FolvaneProject>(copy, true);
    ASSERT_TRUE(album->openedAsAutoSave);
    ASSERT_TRUE(album->autoSavedParentFilePath.isEmpty());
    host_.album = album.get();
    ASSERT_TRUE(setupAndWait());
    answers.clear();
    fillClient();
    panel->ZSButtonPictureUpload_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please save the current project before continuing."});
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 0);
    EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty());
}

// Galvo takes a spread and its answer is cut, in the upload and in the sync:
// nothing is claimed, the count says how far it got, and the sync that
// follows leaves the album on Galvo with each spread once.
TEST_F(ProofingUploadTest, ASpreadWhoseAnswerWasLostIsOnGalvoOnceAfterTheSync)
{
    openSignedIn(-1, 3);
    proofing.setFaultFrom("galvoaddspread.php", 2, Fault::Cut);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    const qint64 made = album->GalvoAlbID;
    ASSERT_GT(made, 0);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo did not say whether it took spread 2: the connection broke off before the whole reply "
                          "came. Galvo confirmed 1 of the 3 spreads. Sync Album sends spread 2 and the others into the "
                          "same album; a copy of spread 2 that Galvo may hold goes when that sync ends."});
    EXPECT_EQ(proofing.spreads(made).size(), 2) << "Galvo took spread 2";
    EXPECT_FALSE(panel->CanvasExisting()->isHidden());
    proofing.setFault("galvoaddspread.php", Fault::None);

    // The first sync loses the answer for spread 2 again, which had no number.
    answers.clear();
    panel->VQCheckBox2()->setState(false);
    proofing.setFaultFrom("galvoupdatespreadimage.php", 2, Fault::Lost);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo did not say whether it took spread 2: the server closed the connection without "
                          "answering. Galvo confirmed 1 of the 3 spreads. Sync Album sends spread 2 and the others "
                          "into the same album; a copy of spread 2 that Galvo may hold goes when that sync ends."});
    EXPECT_EQ(proofing.spreads(made).size(), 3);
    proofing.setFault("galvoupdatespreadimage.php", Fault::None);

    // The photographer's retry completes, and its clean-up drops the copies.
    answers.clear();
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_TRUE(answers.asked().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 3 && requestsTo("galvodeletespread.php") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 3; }));
    QList<qint64> held;
    for (const FakeProofingServer::Spread& s : proofing.spreads(made))
        held << s.number;
    QList<qint64> numbers;
    for (const auto& spread : album->Spreads)
        numbers << spread->GalvoSpreadNumber();
    std::sort(held.begin(), held.end());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(held, numbers) << "each spread once, and only the album's";
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// An album removed on Galvo refuses every spread, which no sync can mend:
// the sync asks what Galvo holds, says the album is gone and unlinks it, so
// that Upload puts it on Galvo anew.
TEST_F(ProofingUploadTest, AnAlbumRemovedOnGalvoIsUnlinkedWhenItsSpreadIsRefused)
{
    openSignedIn(annasAlbum, 2);
    HttpCURLSMBS remove;
    remove.SetFormData(GalvoRequests::deleteAlbum(anna, annasAlbum, FakeProofingServer::kDeleteValue).form);
    ASSERT_EQ(remove.postSync(GalvoRequests::serverUrl("/crm_scripts/galvo/galvoDelAlb.php"), 10), "completed");
    panel->VQCheckBox2()->setState(false);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{GalvoRequests::albumGoneText("Wedding on the Hill")});
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_FALSE(panel->CanvasNew()->isHidden());
    EXPECT_TRUE(panel->CanvasExisting()->isHidden());
    EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
    EXPECT_EQ(requestsTo("galvoupdatespreadimage.php"), 1) << "no spread after the refusal";
}

// A mail whose answer was lost may have gone: nothing is claimed, the status
// lines no longer say it is being sent, and sending it again is asked first.
TEST_F(ProofingUploadTest, AMailWhoseAnswerWasLostGoesAgainOnlyWhenAskedFor)
{
    for (const Fault fault : {Fault::Cut, Fault::Lost}) {
        SCOPED_TRACE(int(fault));
        UnansweredWork::clear();
        openSignedIn(annasAlbum, 1);
        const int mails = proofing.emails().size();
        proofing.setFault("emailthebizness.php", fault);
        panel->ZSButtonPicture3_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it sent the email to "
                                                       "carl@client.test: "))
            << answers.askedTexts()[0].toStdString();
        EXPECT_EQ(proofing.emails().size(), mails + 1) << "the relay sent it";
        for (QLabel* line : {panel->LabelStatus(), panel->LabelStatus2()})
            EXPECT_NE(line->text(), "Emailing the client... ");
        EXPECT_EQ(closes, 0);

        proofing.setFault("emailthebizness.php", Fault::None);
        answers.clear();
        answers.pushNo();
        const int sent = requestsTo("emailthebizness.php");
        panel->ZSButtonPicture3_Action();
        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_EQ(answers.askedTexts()[0], "The email to carl@client.test may have gone already: Galvo did not say "
                                           "whether it sent it. Send it again?");
        EXPECT_EQ(requestsTo("emailthebizness.php"), sent);
        EXPECT_TRUE(panel->ZSButtonPicture3()->isEnabled());
        EXPECT_EQ(proofing.emails().size(), mails + 1) << "the client has it once";
    }
}

// A mail's record is its own message's: once its answer is lost, another
// mail to the same client goes unasked, while that very mail is asked about,
// and the photographer's No settles it. The sync whose own mail that was
// then says what went up and that no mail went.
TEST_F(ProofingUploadTest, AMailsRecordIsItsOwnAndANoSettlesIt)
{
    openSignedIn(annasAlbum, 1);
    panel->CCTextFieldSubjectExisting()->setTextDefault("Your album");
    panel->TextAreaBodyExisting()->setPlainText("Dear Carl, your album is ready.");
    proofing.setFault("emailthebizness.php", Fault::Cut);
    panel->ZSButtonPicture3_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    ASSERT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it sent the email to carl@client.test"));
    proofing.setFault("emailthebizness.php", Fault::None);
    const int mails = proofing.emails().size();

    // Another mail to Carl never went: nothing is asked.
    panel->TextAreaBodyExisting()->setPlainText("Dear Carl, one more spread.");
    answers.clear();
    panel->ZSButtonPicture3_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Email Sent ;-)"});
    EXPECT_EQ(proofing.emails().size(), mails + 1);

    // The sync's own mail is the one whose answer was lost: asked, No.
    panel->TextAreaBodyExisting()->setPlainText("Dear Carl, your album is ready.");
    panel->VQCheckBox2()->setState(true);
    answers.clear();
    answers.pushNo();
    closes = 0;
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return answers.asked().size() == 2; }));
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{"The email to carl@client.test may have gone already: Galvo did not say whether it sent it. "
                           "Send it again?",
                           "Album synced: 1 of 1 spread went up to Galvo. No email went to carl@client.test."}));
    EXPECT_EQ(panel->LabelStatus2()->text(),
              "Album synced: 1 of 1 spread went up to Galvo. No email went to carl@client.test.");
    // Shown whole, none of it behind Cancel.
    EXPECT_FALSE(panel->LabelStatus2()->geometry().intersects(panel->ZSButtonPicture5()->geometry()));
    for (const QString& fault : DrawnTextCheck::faults(panel->CanvasExisting(), {"ListboxAlbumGalvoNotifications"}))
        EXPECT_FALSE(fault.startsWith("LabelStatus2")) << fault.toStdString();
    EXPECT_EQ(proofing.spreads(annasAlbum).size(), 1);
    EXPECT_EQ(proofing.emails().size(), mails + 1) << "no mail went";
    EXPECT_EQ(closes, 0);

    // The No settled it: the same mail asked for again goes unasked.
    answers.clear();
    panel->ZSButtonPicture3_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Email Sent ;-)"});
    EXPECT_EQ(proofing.emails().size(), mails + 2);
}

// The chain's own e-mail at the end of a sync, its answer lost: the window
// stays, says so with what the sync sent, and its line goes.
TEST_F(ProofingUploadTest, TheSyncsMailWhoseAnswerWasLostLeavesNoLineBehind)
{
    UnansweredWork::clear();
    openSignedIn(annasAlbum, 1);
    proofing.setFault("emailthebizness.php", Fault::Cut);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it sent the email to carl@client.test: "));
    EXPECT_TRUE(answers.askedTexts()[0].endsWith(" before you send it again. Album synced: 1 of 1 spread went up to "
                                                 "Galvo."))
        << answers.askedTexts()[0].toStdString();
    EXPECT_EQ(proofing.emails().size(), 1);
    EXPECT_EQ(closes, 0);
    for (QLabel* line : {panel->LabelStatus(), panel->LabelStatus2()})
        EXPECT_NE(line->text(), "Emailing the client... ");
}

// A removal whose answer was lost: what Galvo holds decides, and the album is
// never left linked to an album Galvo no longer has.
TEST_F(ProofingUploadTest, ARemovalWhoseAnswerWasLostFollowsWhatGalvoHolds)
{
    const struct {
        const char* name;
        Fault fault;
        QString message;
        bool unlinked;
    } cases[] = {
        {"done, then cut", Fault::Cut,
         "Galvo did not say whether it removed the album: the connection broke off before the whole reply came. It no "
         "longer holds it: Album removed from Galvo",
         true},
        {"busy, not done", Fault::TooMany,
         "The album was not removed from Galvo: the server is busy (HTTP status 429). Please try again.", false},
        {"an error page, not done", Fault::ServerError,
         "Galvo did not say whether it removed the album: the server answered with an error (HTTP status 500). It "
         "still holds it, and this album stays linked to it. Please try again.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = proofing.addAlbum(anna, "Smith Wedding", "carl@client.test", "Carl", "rings");
        openSignedIn(id, 1);
        proofing.setFault("galvoDelAlb.php", c.fault);
        answers.pushYes();
        panel->deleteAlbum();
        ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() == 2; }));
        EXPECT_EQ(answers.askedTexts()[1], c.message);
        EXPECT_TRUE(panel->ProgressWheel1()->isHidden());
        EXPECT_EQ(album->GalvoAlbID, c.unlinked ? -1 : id);
        EXPECT_EQ(panel->CanvasNew()->isHidden(), !c.unlinked);
        proofing.setFault("galvoDelAlb.php", Fault::None);
    }
}

// An album removed on Galvo and uploaded anew: its spreads' numbers of the
// removed album are none of the new album's, so an upload that stops
// half-way leaves nothing the sync could never send.
TEST_F(ProofingUploadTest, ANewAlbumTakesNoSpreadNumberOfTheAlbumRemovedBefore)
{
    openSignedIn(-1, 3);
    for (int i = 0; i < 3; ++i)
        album->Spreads[i]->setGalvoSpreadNumber(900 + i); // kept from the album removed before
    proofing.setFaultFrom("galvoaddspread.php", 2, Fault::Cut);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
    const qint64 made = album->GalvoAlbID;
    ASSERT_GT(made, 0);
    EXPECT_EQ(album->Spreads[2]->GalvoSpreadNumber(), -1) << "not on the new album yet";
    proofing.setFault("galvoaddspread.php", Fault::None);

    answers.clear();
    panel->VQCheckBox2()->setState(false);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1 || !answers.asked().isEmpty(); }));
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join("|").toStdString();
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 3; }));
    for (const auto& spread : album->Spreads)
        EXPECT_LT(spread->GalvoSpreadNumber(), 900);
}

// Logout while an upload is under way: nothing more goes out under the
// account signed out of (no spread, no mail, no album made on a look-up's
// answer), as after Cancel, and the photographer hears how far it got. An
// insert still awaited is heard out: the album Galvo made is linked, so the
// next Upload makes no second one.
TEST_F(ProofingUploadTest, ALogoutStopsTheUploadUnderWay)
{
    enum class Out { Insert, Spread, LookUp };
    GalvoRequests::setTimeLimitCap(3);
    for (const Out out : {Out::Insert, Out::Spread, Out::LookUp}) {
        SCOPED_TRACE(out == Out::Insert ? "insert" : out == Out::Spread ? "spread" : "look-up");
        withoutSmithWedding();
        storeLogin("anna@studio.test", "secret");
        openSignedIn(-1, 3);
        fillClient();
        if (out == Out::LookUp) {
            // An earlier upload's answer was lost: Upload asks Galvo first.
            proofing.setFault("galvoinsertalbum.php", Fault::Lost);
            panel->ZSButtonPictureUpload_Action();
            ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
            proofing.setFault("galvoinsertalbum.php", Fault::None);
            answers.clear();
        }
        proofing.setLateHold(60000);
        const int held = proofing.lateRepliesHeld();
        const auto added = std::make_shared<std::atomic<int>>(0);
        proofing.http().setHandler(kAddSpread, [added](const FakeHttpServer::Request&) {
            return ++*added == 1 ? FakeHttpServer::Reply::text("SpreadNumber=77")
                                 : FakeHttpServer::Reply::neverAnswer();
        });
        if (out == Out::Insert)
            proofing.setFault("galvoinsertalbum.php", Fault::Late);
        if (out == Out::LookUp)
            proofing.setFault("galvogetall.php", Fault::Late);
        panel->ZSButtonPictureUpload_Action();
        if (out == Out::Spread)
            ASSERT_TRUE(runUntil([&] { return requestsTo("galvoaddspread.php") == 2; }));
        else
            ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() > held; }));
        const int inserts = requestsTo("galvoinsertalbum.php");
        const int spreads = requestsTo("galvoaddspread.php");
        const int prompted = prompts;

        panel->ZSLabelLight1_MouseUp();
        EXPECT_EQ(prompts, prompted + 1);
        if (out == Out::Insert)
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{"The upload was stopped before Galvo answered: no spread went up. Should Galvo make "
                                  "the album all the same, it is kept for the album file the upload was sent from, "
                                  + album->vqp + ", and you are told."});
        if (out == Out::Spread)
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{"The upload was stopped: Galvo confirmed 1 of the 3 spreads; spread 2, which was on "
                                  "its way, may be there as well. Sync Album sends the others into the same album."});
        if (out == Out::LookUp)
            EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join("\n").toStdString();
        proofing.setFault("galvoinsertalbum.php", Fault::None);
        proofing.setFault("galvogetall.php", Fault::None);
        proofing.releaseLate();
        if (out == Out::Insert)
            ASSERT_TRUE(waitUntil([&] { return album->GalvoAlbID > 0; })) << "the album Galvo made is linked";
        // Any step the chain would take next comes within a few of its
        // 100 ms pauses.
        EXPECT_FALSE(waitUntil(
            [&] {
                return requestsTo("galvoinsertalbum.php") > inserts || requestsTo("galvoaddspread.php") > spreads
                       || requestsTo("emailthebizness.php") > 0;
            },
            800));
        EXPECT_TRUE(panel->chainFolder().isEmpty());
        EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
        proofing.http().setHandler(kAddSpread, {});
        answers.clear();
    }
}

// The same of a linked album's Sync: the spread on its way is the last.
TEST_F(ProofingUploadTest, ALogoutStopsTheSyncUnderWay)
{
    openSignedIn(annasAlbum, 3);
    proofing.setLateHold(60000);
    proofing.setFault("galvoupdatespreadimage.php", Fault::Late);
    proofing.setFault("galvoaddspread.php", Fault::Late);
    panel->ZSButtonPictureSynch_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    const int before = proofing.http().requestCount();
    panel->ZSLabelLight1_MouseUp();
    proofing.setFault("galvoupdatespreadimage.php", Fault::None);
    proofing.setFault("galvoaddspread.php", Fault::None);
    proofing.releaseLate();
    EXPECT_FALSE(waitUntil([&] { return proofing.http().requestCount() > before; }, 800))
        << proofing.http().requests().last().path.toStdString();
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
    EXPECT_EQ(answers.askedTexts(), QStringList{"The sync was stopped: Galvo confirmed 0 of the 3 spreads; spread 1, "
                                                "which was on its way, may be there as well. Sync Album again to send "
                                                "them all."});
    EXPECT_EQ(prompts, 1);
}

// After Restore Defaults no email template is stored: the faces show an
// empty subject and message. Upload, Sync Album and Send then send nothing
// (no album, no spread, no blank mail told as sent) and say what the mail
// lacks.
TEST_F(ProofingUploadTest, ABlankMailToTheClientIsNeverSent)
{
    enum class Via { Upload, Sync, Send };
    const QString untick = ", or untick \"Email your client when album has been uploaded\".";
    struct Case {
        Via via;
        QString subject, body, told;
    };
    const Case cases[] = {
        {Via::Upload, "", "", "The email to your client has no subject and no message. Write it or choose an email "
                              "template" + untick},
        {Via::Sync, "Your album", "  \n", "The email to your client has no message. Write it or choose an email "
                                          "template" + untick},
        {Via::Send, "", "Hi Carl", "The email to your client has no subject. Write it or choose an email template."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.via == Via::Upload ? "upload" : c.via == Via::Sync ? "sync" : "send");
        prefs.restoreDefaults();
        storeLogin("anna@studio.test", "secret");
        proofing.http().clearRequests();
        openSignedIn(c.via == Via::Upload ? -1 : annasAlbum, 2);
        if (c.via == Via::Upload) {
            fillClient();
            EXPECT_TRUE(panel->CCTextFieldSubject()->textDefault().isEmpty()) << "no template fills the subject";
            panel->CCTextFieldSubject()->setTextDefault(c.subject);
            panel->TextAreaBody()->setPlainText(c.body);
            panel->ZSButtonPictureUpload_Action();
        } else {
            panel->CCTextFieldSubjectExisting()->setTextDefault(c.subject);
            panel->TextAreaBodyExisting()->setPlainText(c.body);
            if (c.via == Via::Sync)
                panel->ZSButtonPictureSynch_Action();
            else
                panel->ZSButtonPicture3_Action();
        }
        EXPECT_EQ(answers.askedTexts(), QStringList{c.told});
        drainEvents();
        for (const char* script : {"galvoinsertalbum.php", "galvoaddspread.php", "galvoupdatespreadimage.php",
                                   "emailthebizness.php"})
            EXPECT_EQ(requestsTo(script), 0) << script;
        EXPECT_TRUE(proofing.emails().isEmpty());
        answers.clear();
    }
}

namespace {

// The questions asked (not the notices told), in order.
QStringList questionsOf(const ScriptedAnswers& answers)
{
    QStringList asked;
    for (const Question& q : answers.asked())
        if (q.kind == Question::Kind::YesNo || q.kind == Question::Kind::Buttons)
            asked << q.text;
    return asked;
}


} // namespace

// Save As while Galvo makes the album of the original's stopped upload: its
// answer links neither the copy nor any album other than the file that
// sent it. The copy is a new album of its own (no question: the album made
// is known to be the original's), and the original, opened again, goes on
// into the album its upload made: one album per file on Galvo.
TEST_F(ProofingUploadTest, ASaveAsCopyIsNeverLinkedToTheAlbumTheOriginalsUploadMade)
{
    openSignedIn(-1, 2);
    const QString original = album->vqp;
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    panel->ZSButtonPicture4_Action(); // Cancel
    panel.reset();
    const QString copy = QDir(home.path()).filePath("Jones Wedding.Folvane");
    ASSERT_TRUE(album->saveAsNewAlbum(copy, original));
    const QString originalIdentity = FolvaneProject(original, true).giveIdentity();
    EXPECT_NE(album->identity, originalIdentity);
    answers.clear();

    proofing.setFault("galvoinsertalbum.php", Fault::None);
    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    const qint64 made = newestAlbumId();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' for Carl (carl@client.test) of the upload sent from the "
                          "album file "
                          + original
                          + ". It is that album's, not the album open now, so it is not linked here: the next Upload "
                            "of the album it was made for goes on into it, and no second album is made."});
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_EQ(FolvaneProject(copy, true).GalvoAlbID, -1);

    const auto reopen = [&](const QString& file) {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        ASSERT_FALSE(panel->CanvasNew()->isHidden());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
    };
    // The copy's form holds the original's name and client: a second album
    // of them is made only when asked for.
    reopen(copy);
    answers.pushButton(0); // Make Another
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].text, "Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that the "
                                       "upload sent from the album file " + original + " made.");
    EXPECT_EQ(answers.asked()[0].buttons, (QStringList{"Make Another", "Cancel"}));
    EXPECT_EQ(answers.asked()[0].explanation,
              "Make Another makes another album 'Smith Wedding' for Carl (carl@client.test), for this album file, and "
              "what Galvo holds stays as it is; Cancel sends nothing.");
    const qint64 copysOwn = album->GalvoAlbID;
    EXPECT_NE(copysOwn, made);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 2);
    EXPECT_EQ(proofing.spreads(copysOwn).size(), 2);
    EXPECT_EQ(proofing.spreads(made).size(), 0) << "nothing of the copy goes into the original's album";

    reopen(original);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 2) << "no second album for the original";
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 2; }));
    EXPECT_EQ(FolvaneProject(original, true).GalvoAlbID, made);
    EXPECT_EQ(FolvaneProject(copy, true).GalvoAlbID, copysOwn);
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 2) << "one album per file";
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// Save As under another name while the spreads go up (an Upload's or a
// Sync Album's): the copy is a new album, linked to no Galvo album, so
// nothing more is sent, none of it for album -1; one message says what
// went up, where the Galvo album stays and what the copy can do, never
// "try syncing again". What it says holds: the original's next Upload goes
// on into the album made, and the original stays linked after a sync.
TEST_F(ProofingUploadTest, ASaveAsWhileTheSpreadsGoUpSendsNothingMoreAndSaysWhatCanBeDone)
{
    for (const bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "an Upload" : "a Sync Album");
        withoutSmithWedding();
        closes = 0;
        openSignedIn(upload ? -1 : annasAlbum, 3);
        const QString original = album->vqp;
        const QString script = upload ? "galvoaddspread.php" : "galvoupdatespreadimage.php";
        const int held = proofing.lateRepliesHeld();
        proofing.setFaultFrom(script, requestsTo(script) + 2, Fault::Late);
        if (upload) {
            fillClient();
            panel->VQCheckBox1()->setState(false);
            panel->ZSButtonPictureUpload_Action();
        } else {
            panel->VQCheckBox2()->setState(false);
            panel->ZSButtonPictureSynch_Action();
        }
        ASSERT_TRUE(runUntil([&] { return proofing.lateRepliesHeld() > held; }));
        const qint64 into = upload ? newestAlbumId() : annasAlbum;
        const QString copy = QDir(home.path()).filePath("Jones Wedding.Folvane");
        ASSERT_TRUE(album->saveAsNewAlbum(copy, original));
        ASSERT_EQ(album->GalvoAlbID, -1);
        const int sent = requestsTo(script);
        answers.clear();
        proofing.setFault(script, Fault::None);
        proofing.releaseLate();
        ASSERT_TRUE(runUntil([&] { return !answers.asked().isEmpty(); }));
        drainEvents();
        EXPECT_EQ(requestsTo(script), sent) << "a spread went up after the Save As";
        for (const auto& r : proofing.http().requests())
            if (!r.field("albumid").isEmpty())
                EXPECT_GE(r.field("albumid").toLongLong(), 1) << r.path.toStdString();
        const QString expected =
            "The album was saved as 'Jones Wedding' (" + copy
            + (upload ? ") while its spreads went up to Galvo: " : ") while Sync Album sent its spreads: ")
            + "2 of 3 spreads went up to Galvo. That file is a new album, linked to no Galvo album, so nothing more "
              "was sent for it. "
            + (upload ? "The Galvo album stays with " + original
                            + ": its next Upload goes on into it, and no second album is made. "
                      : original + " stays linked to the Galvo album: open it, and Sync Album sends the rest. ")
            + "To proof the new album, Upload it on its own.";
        EXPECT_EQ(answers.askedTexts(), QStringList{expected});
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(FolvaneProject(copy, true).GalvoAlbID, -1);

        // What the message says the original can do, it does.
        ASSERT_NO_FATAL_FAILURE(reopenFrom(original));
        if (upload) {
            ASSERT_FALSE(panel->CanvasNew()->isHidden());
            fillClient();
            panel->VQCheckBox1()->setState(false);
            panel->ZSButtonPictureUpload_Action();
        } else {
            ASSERT_EQ(album->GalvoAlbID, annasAlbum);
            panel->VQCheckBox2()->setState(false);
            panel->ZSButtonPictureSynch_Action();
        }
        ASSERT_TRUE(runUntil([&] { return closes == 1; })) << answers.askedTexts().join("|").toStdString();
        EXPECT_EQ(album->GalvoAlbID, into);
        EXPECT_TRUE(waitUntil([&] { return proofing.spreads(into).size() == 3; }));
        if (upload)
            EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1) << "no second album";
        EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
    }
}

// Save As while the panel itself still awaits Galvo's answer: the answer
// links no copy; it is told and kept for the original's file.
TEST_F(ProofingUploadTest, ASaveAsWhileTheUploadAwaitsGalvoLeavesTheCopyUnlinked)
{
    openSignedIn(-1, 2);
    const QString original = album->vqp;
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    const QString copy = QDir(home.path()).filePath("Jones Wedding.Folvane");
    ASSERT_TRUE(album->saveAsNewAlbum(copy, original));
    answers.clear();
    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    const qint64 made = newestAlbumId();
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Galvo made the album 'Smith Wedding' for Carl (carl@client.test) "
                                                   "of the upload sent from the album file "
                                                   + original + ". It is that album's"))
        << answers.askedTexts()[0].toStdString();
    drainEvents();
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_EQ(requestsTo("galvoaddspread.php"), 0) << "nothing of the copy goes into it";
    EXPECT_TRUE(panel->LabelStatus()->isHidden());
    EXPECT_FALSE(panel->CanvasNew()->isHidden());
    const auto kept = UnansweredWork::albumInsert(FolvaneProject(original, true).giveIdentity(), original);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->made, made) << "kept for the original's next Upload";
}

// Save As under the album's own name is still that album. Onto its own
// file while the stopped upload's answer is on its way: the answer links
// it. Into another folder: the answer stays the old file's, whose Upload
// goes on into the album Galvo made; the copy made once the album is
// linked keeps the link, and whichever of the two files syncs fills the one
// album on Galvo.
TEST_F(ProofingUploadTest, ASaveAsUnderTheSameNameStaysTheAlbumItWas)
{
    QDir(home.path()).mkpath("usb");
    for (const bool ontoItsOwnFile : {true, false}) {
        SCOPED_TRACE(ontoItsOwnFile ? "onto its own file" : "into another folder");
        withoutSmithWedding();
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        const QString original = album->vqp;
        const QString target = ontoItsOwnFile ? original : QDir(home.path()).filePath("usb/Smith Wedding.Folvane");
        proofing.setFault("galvoinsertalbum.php", Fault::Late);
        fillClient();
        panel->VQCheckBox1()->setState(false);
        const int held = proofing.lateRepliesHeld();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() > held; }));
        panel->ZSButtonPicture4_Action(); // Cancel
        ASSERT_TRUE(album->saveAsNewAlbum(target, original));
        EXPECT_EQ(FolvaneProject(target, true).giveIdentity(), FolvaneProject(original, true).giveIdentity());
        answers.clear();
        proofing.setFault("galvoinsertalbum.php", Fault::None);
        proofing.releaseLate();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        const qint64 made = newestAlbumId();
        if (ontoItsOwnFile) {
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{"Galvo made the album 'Smith Wedding' of the upload you stopped. It is linked to this "
                                  "album: Sync Album sends the spreads into it, and no second album is made."});
            EXPECT_EQ(album->GalvoAlbID, made);
        } else {
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{"Galvo made the album 'Smith Wedding' for Carl (carl@client.test) of the upload sent "
                                  "from the album file "
                                  + original
                                  + ". It is that album's, not the album open now, so it is not linked here: the next "
                                    "Upload of the album it was made for goes on into it, and no second album is "
                                    "made."});
            EXPECT_EQ(album->GalvoAlbID, -1);
            // The new file's Upload asks which of the two files the album
            // is, in words that say nothing of how the copy was made.
            panel = std::make_unique<CCKestrixUpload>();
            panel->wm = &host_;
            ASSERT_TRUE(setupAndWait());
            answers.clear();
            fillClient();
            panel->VQCheckBox1()->setState(false);
            answers.pushButton(2); // Cancel
            panel->ZSButtonPictureUpload_Action();
            ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
            EXPECT_EQ(questionsOf(answers),
                      QStringList{"Galvo made the album 'Smith Wedding' for Carl (carl@client.test) at the upload sent "
                                  "from the album file " + original + ", and that file holds this same album too."});
            EXPECT_EQ(requestsTo("galvoaddspread.php"), 0);
            // The old file's Upload goes on into it, unasked.
            host_.album = nullptr;
            album = std::make_unique<FolvaneProject>(original, true);
            host_.album = album.get();
        }
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        closes = 0;
        if (album->GalvoAlbID > 0) {
            panel->VQCheckBox2()->setState(false);
            panel->ZSButtonPictureSynch_Action();
        } else {
            fillClient();
            panel->VQCheckBox1()->setState(false);
            panel->ZSButtonPictureUpload_Action();
        }
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
        EXPECT_EQ(album->GalvoAlbID, made);
        EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty()) << "the link is in the file";
        EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    }

    // The linked album saved under its name into another folder: both files
    // are linked to it, and each one's sync fills that one album.
    const qint64 linked = album->GalvoAlbID;
    const QString first = album->vqp;
    const QString second = QDir(home.path()).filePath("usb/second/Smith Wedding.Folvane");
    QDir(home.path()).mkpath("usb/second");
    ASSERT_TRUE(album->saveAsNewAlbum(second, first));
    EXPECT_EQ(album->GalvoAlbID, linked);
    for (const QString& file : {second, first}) {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        ASSERT_EQ(album->GalvoAlbID, linked);
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        closes = 0;
        panel->VQCheckBox2()->setState(false);
        panel->ZSButtonPictureSynch_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    }
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(linked).size() == 2; }));
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

// Galvo's answer to a stopped upload comes once the file it was sent from
// holds another album (yesterday's copy put back over it): the file it was
// made for holds it no longer, so it is kept for none and that is what is
// told, claiming nothing of other files (a Save As copy under the same name
// elsewhere holds the album still); the file's Upload then asks about the
// album and can go on into it.
TEST_F(ProofingUploadTest, AnAnswerForAFileThatHoldsAnotherAlbumNowIsKeptForNone)
{
    openSignedIn(-1, 2);
    const QString file = album->vqp;
    // Yesterday's copy: the album as it was before a change it was saved
    // with, as an earlier version saved it.
    const QByteArray yesterday = EarlierVersionFile::withoutIdentity(bytesOf(file));
    album->Spreads[0]->bgColor = Color{0, 0, 255, 0};
    album->markChanged();
    ASSERT_TRUE(album->save(false, QString()));
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    panel->ZSButtonPicture4_Action(); // Cancel
    panel.reset();
    QDir(home.path()).mkpath("usb");
    const QString elsewhere = QDir(home.path()).filePath("usb/Smith Wedding.Folvane");
    ASSERT_TRUE(FolvaneProject(file, true).saveAsNewAlbum(elsewhere, file));
    host_.album = nullptr;
    album.reset();
    QFile::remove(file);
    ASSERT_TRUE(writeFile(file, yesterday));
    answers.clear();
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    const qint64 made = newestAlbumId();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' for Carl (carl@client.test) of the upload sent from the "
                          "album file "
                          + file
                          + ", which holds another album now, so it is linked to no album file: an Upload of an "
                            "album of that name for that client asks about it first."});
    EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty()) << "no record claims it for nobody";

    album = std::make_unique<FolvaneProject>(file, true);
    host_.album = album.get();
    closes = 0;
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    answers.clear();
    fillClient();
    panel->VQCheckBox1()->setState(false);
    answers.pushButton(0); // Upload Into It
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    ASSERT_EQ(questionsOf(answers).size(), 1);
    EXPECT_TRUE(questionsOf(answers)[0].contains("that no album file Folvane knows of is linked to"));
    EXPECT_EQ(album->GalvoAlbID, made);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1) << "no second album";
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 2; }));
}

// Two album files upload under one name for one client and both
// inserts' answers are lost: Galvo made two albums. The first is removed on Galvo.
// The first file's Upload does not take the other file's album for its own
// (the other's lost insert may have made it): it asks, and Yes makes its
// own; the other file's Upload then fills the album its insert made.
TEST_F(ProofingUploadTest, AnotherFilesLostAlbumIsNeverTakenForThisOnes)
{
    const auto open = [&](const QString& file) {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
    };
    const auto loseTheInsert = [&] {
        proofing.setFault("galvoinsertalbum.php", Fault::Lost);
        const int inserts = requestsTo("galvoinsertalbum.php");
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return requestsTo("galvoinsertalbum.php") > inserts; }));
        ASSERT_TRUE(waitUntil(
            [&] { return panel->LabelStatus()->isHidden() && panel->ZSButtonPictureUpload()->isEnabled(); }));
        proofing.setFault("galvoinsertalbum.php", Fault::None);
    };
    openSignedIn(-1, 2);
    const QString first = album->vqp;
    openAlbum(-1, 2, "Smith Wedding Parents");
    album->vqp = QDir(home.path()).filePath("Smith Wedding Parents.Folvane");
    album->Spreads[0]->bgColor = Color{0, 0, 255, 0}; // another album, not a copy of the first
    ASSERT_TRUE(album->save(false, QString()));
    const QString second = album->vqp;

    open(first);
    loseTheInsert();
    const qint64 firsts = newestAlbumId();
    // The first one's album may be the one its lost insert made: the second
    // file makes another only when told to.
    open(second);
    answers.pushButton(0);
    loseTheInsert();
    EXPECT_EQ(questionsOf(answers),
              QStringList{"Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that the upload sent from "
                          "the album file " + first + ", whose answer was lost, may have made."});
    const qint64 seconds = newestAlbumId();
    ASSERT_NE(seconds, firsts);
    proofing.removeAlbum(firsts);

    open(first);
    answers.pushYes();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_EQ(questionsOf(answers),
              QStringList{"Galvo did not say whether it made the album 'Smith Wedding' at the upload whose answer was "
                          "lost, and it holds an album of that name made since that the upload sent from the album "
                          "file " + second + ", whose answer was lost too, may have made. Upload all the same? If "
                          "that album is the one this album's lost upload made, this album will be on Galvo twice."})
        << answers.askedTexts().join("|").toStdString();
    EXPECT_NE(album->GalvoAlbID, seconds);
    EXPECT_EQ(proofing.spreads(seconds).size(), 0) << "nothing goes into the other file's album";

    open(second);
    const int inserts = requestsTo("galvoinsertalbum.php");
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
    EXPECT_EQ(album->GalvoAlbID, seconds);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no third album";
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(seconds).size() == 2; }));
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 2) << "one album per file";
    EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty());
}

// After an insert whose answer was lost, another album file uploads under
// the lost one's name and client. A Save As copy under another file name:
// the record of the original's insert may have made the album Galvo holds,
// and a second album is made only when asked for. Yesterday's copy of the
// file put back (no identity): the record's file holds another album now,
// so no file Folvane knows of holds the album, which may be this one's;
// Upload Into It fills it, with no second album. Uploaded under its own
// name, a copy makes its own album unasked and is never linked to the lost
// one's. Cancel sends nothing in each.
TEST_F(ProofingUploadTest, AnAlbumOfTheNameForTheClientIsAskedAboutBeforeASecondIsMade)
{
    const struct {
        const char* name;
        QString uploadedAs;
        std::function<QString(const QString& file, const QByteArray& yesterday)> makeFile; // the file uploaded
        // What is asked (empty: nothing), with %1 for the lost upload's file
        // where the question names it.
        QString asked;
        QStringList buttons;
        int chosen; // the button that goes on
        bool intoTheLostOnesAlbum;
    } cases[] = {
        {"a Save As copy under another file name", "Smith Wedding",
         [&](const QString& file, const QByteArray&) {
             const QString copy = QDir(home.path()).filePath("Smith Wedding for USB.Folvane");
             EXPECT_TRUE(album->saveAsNewAlbum(copy, file));
             return copy;
         },
         "Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that the upload sent from the album file "
         "%1, whose answer was lost, may have made.",
         {"Make Another", "Cancel"}, 0, false},
        {"yesterday's copy of the file put back", "Smith Wedding",
         [&](const QString& file, const QByteArray& yesterday) {
             QFile::remove(file);
             EXPECT_TRUE(writeFile(file, yesterday));
             return file;
         },
         "Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that no album file Folvane knows of is "
         "linked to: it may be this album's, made by an upload whose answer was lost or before an older copy of this "
         "file was put back.",
         {"Upload Into It", "Make Another", "Cancel"}, 0, true},
        {"a Save As copy uploaded under its own name", "Smith Wedding Parents",
         [&](const QString& file, const QByteArray&) {
             const QString copy = QDir(home.path()).filePath("Smith Wedding Parents.Folvane");
             EXPECT_TRUE(album->saveAsNewAlbum(copy, file));
             return copy;
         },
         QString(), {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnansweredWork::clear();
        for (const FakeProofingServer::Album& a : proofing.albums())
            if (a.name.startsWith("Smith Wedding"))
                proofing.removeAlbum(a.id);
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        const QString original = album->vqp;
        // Yesterday's copy: the album before a change it was saved with, as
        // an earlier version saved it.
        const QByteArray yesterday = EarlierVersionFile::withoutIdentity(bytesOf(album->vqp));
        album->Spreads[0]->bgColor = Color{0, 0, 255, 0};
        album->markChanged();
        ASSERT_TRUE(album->save(false, QString()));
        qint64 lost = 0;
        ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(lost));

        const QString file = c.makeFile(album->vqp, yesterday);
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->TextFieldAlbumName()->setTextDefault(c.uploadedAs);
        panel->VQCheckBox1()->setState(false);
        const int inserts = requestsTo("galvoinsertalbum.php");
        const QString asked = QString(c.asked).replace(QStringLiteral("%1"), original);
        if (!c.asked.isEmpty()) {
            answers.pushButton(-1);
            panel->ZSButtonPictureUpload_Action();
            ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
            EXPECT_EQ(questionsOf(answers), QStringList{asked});
            EXPECT_EQ(answers.asked()[0].buttons, c.buttons);
            EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "Cancel sends nothing";
            EXPECT_EQ(album->GalvoAlbID, -1);
            EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
            EXPECT_TRUE(panel->LabelStatus()->isHidden());
            answers.clear();
            answers.pushButton(c.chosen);
        }
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_EQ(questionsOf(answers), c.asked.isEmpty() ? QStringList{} : QStringList{asked});
        if (c.intoTheLostOnesAlbum) {
            EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no second album";
            EXPECT_EQ(album->GalvoAlbID, lost);
        } else {
            EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts + 1);
            EXPECT_NE(album->GalvoAlbID, lost);
            EXPECT_EQ(album->GalvoAlbID, newestAlbumId());
            EXPECT_EQ(proofing.spreads(lost).size(), 0) << "nothing goes into the lost upload's album";
        }
        EXPECT_TRUE(waitUntil([&] { return proofing.spreads(album->GalvoAlbID).size() == 2; }));
        EXPECT_EQ(FolvaneProject(file, true).GalvoAlbID, album->GalvoAlbID);
    }
}

// An album another file is linked to is known wherever that file lies,
// though it dropped off the recent albums: a Save As copy uploading under
// the original's name and client, and the original after a copy made with
// the file manager took the album its lost insert made, are asked before a
// second album of that name for that client is made.
TEST_F(ProofingUploadTest, AnAlbumAnotherFileIsLinkedToIsAskedAboutWhereverThatFileLies)
{
    const auto dropOffTheRecentList = [&] {
        for (int i = 0; i < 12; ++i)
            prefs.AddRecentProject(QDir(home.path()).filePath(QStringLiteral("Other %1.Folvane").arg(i)));
    };
    const auto reopen = [&](const QString& file) {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
    };
    // The original uploaded and linked; a Save As copy under another name.
    openSignedIn(-1, 2);
    const QString original = album->vqp;
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    const QString copy = QDir(home.path()).filePath("Jones Wedding.Folvane");
    ASSERT_TRUE(album->saveAsNewAlbum(copy, original));
    dropOffTheRecentList();
    reopen(copy);
    answers.pushButton(1); // Cancel
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(questionsOf(answers), QStringList{"Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that "
                                                "the album file " + original + " is linked to."});
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1);

    // A lost insert; a copy made with the file manager takes its album.
    UnansweredWork::clear();
    for (const FakeProofingServer::Album& a : proofing.albums())
        proofing.removeAlbum(a.id);
    openAlbum(-1, 2);
    album->vqp = QDir(home.path()).filePath("Smith Wedding 2.Folvane");
    ASSERT_TRUE(album->save(false, QString()));
    const QString second = album->vqp;
    reopen(second);
    proofing.setFault("galvoinsertalbum.php", Fault::Lost);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    const qint64 lost = newestAlbumId();
    const QString fileManagersCopy = QDir(home.path()).filePath("Smith Wedding 2 copy.Folvane");
    ASSERT_TRUE(QFile::copy(second, fileManagersCopy));
    reopen(fileManagersCopy);
    answers.pushButton(0); // Link It Here
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    ASSERT_EQ(album->GalvoAlbID, lost);
    dropOffTheRecentList();
    reopen(second);
    const int inserts = requestsTo("galvoinsertalbum.php");
    answers.pushButton(1); // Cancel
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(questionsOf(answers), QStringList{"Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that "
                                                "the album file " + fileManagersCopy + " is linked to."});
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts);
    EXPECT_EQ(album->GalvoAlbID, -1);
}

// The service's clock is hours off this computer's: the album the lost
// insert made is still told by what Galvo listed before the send and lists
// now, and filled, with no second album and no question.
TEST_F(ProofingUploadTest, AServiceClockHoursOffStillFindsTheAlbumTheLostInsertMade)
{
    for (const qint64 offset : {3 * 3600, -3 * 3600, 11 * 60}) {
        SCOPED_TRACE(offset);
        withoutSmithWedding();
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        qint64 made = 0;
        ASSERT_NO_FATAL_FAILURE(uploadLosingTheInsertsAnswer(made));
        proofing.setAlbumCreated(
            made, QDateTime::currentDateTimeUtc().addSecs(offset).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const int inserts = requestsTo("galvoinsertalbum.php");
        answers.clear();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no second album";
        EXPECT_EQ(album->GalvoAlbID, made);
        EXPECT_EQ(proofing.spreads(made).size(), 2);
        EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    }
}

// The program ends at any step of the upload, by a kill or by the SIGTERM
// of a log-out: the insert sent and Galvo not yet at work, the album made
// and its answer held, a spread's answer held, the chain's last save done
// and its revision held. After a new start, Upload (where the album is not
// linked yet) leaves one album for the file on Galvo, with every spread
// once, and nothing is said that did not happen.
TEST_F(ProofingUploadTest, AnEndAtAnyStepOfTheUploadLeavesOneAlbumWithEverySpreadOnce)
{
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(prefs.Preferences::save()); // the login the program finds in its file
    const struct {
        const char* name;
        const char* script;
        int from;
        Fault fault;
    } steps[] = {
        {"the insert sent, Galvo not at work yet", "galvoinsertalbum.php", 1, Fault::TimeOut},
        {"the album made, its answer held", "galvoinsertalbum.php", 1, Fault::Late},
        {"the first spread taken, its answer held", "galvoaddspread.php", 1, Fault::Late},
        {"the second spread taken, its answer held", "galvoaddspread.php", 2, Fault::Late},
        {"the last save done, its revision held", "galvoaddVQPrevision.php", 1, Fault::Late},
    };
    proofing.setLateHold(60000);
    for (const auto& step : steps)
        for (const bool sigkill : {true, false}) {
            SCOPED_TRACE(std::string(step.name) + (sigkill ? ", kill -9" : ", SIGTERM"));
            withoutSmithWedding();
            openAlbum(-1, 2);
            album->vqp = QDir(home.path()).filePath("Smith Wedding.Folvane");
            ASSERT_TRUE(album->save(false, QString()));
            const QString file = album->vqp;
            host_.album = nullptr;
            album.reset();

            ASSERT_NO_FATAL_FAILURE(endTheUploadProgramAt(file, step.script, step.from, step.fault, sigkill));

            // A new start: the preferences and the album read from their files.
            Preferences nextStart;
            appContext().prefs = &nextStart;
            album = std::make_unique<FolvaneProject>(file, true);
            host_.album = album.get();
            closes = 0;
            openPanelAnew();
            ASSERT_TRUE(setupAndWait());
            answers.clear();
            if (album->GalvoAlbID <= 0) {
                ASSERT_FALSE(panel->CanvasNew()->isHidden());
                fillClient();
                panel->VQCheckBox1()->setState(false);
                panel->ZSButtonPictureUpload_Action();
                ASSERT_TRUE(runUntil([&] { return closes == 1; }));
                EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
            } else {
                EXPECT_FALSE(panel->CanvasExisting()->isHidden()) << "the album's link is in its file";
            }
            ASSERT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1) << "one album for the file";
            const qint64 made = newestAlbumId();
            EXPECT_EQ(album->GalvoAlbID, made);
            EXPECT_EQ(FolvaneProject(file, true).GalvoAlbID, made);
            EXPECT_TRUE(waitUntil([&] { return proofing.spreads(made).size() == 2; }))
                << proofing.spreads(made).size() << " spreads on Galvo";
            QList<qint64> orders;
            for (const FakeProofingServer::Spread& sent : proofing.spreads(made))
                orders << sent.displayOrder;
            std::sort(orders.begin(), orders.end());
            EXPECT_EQ(orders, (QList<qint64>{1, 2})) << "every spread once";
            EXPECT_FALSE(UnansweredWork::albumInsert(album->identity, file)) << "nothing left to find out";
            for (const QString& told : answers.askedTexts())
                EXPECT_FALSE(told.contains("email sent")) << told.toStdString();
            panel.reset();
            appContext().prefs = &prefs;
            drainEvents();
        }
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
}

namespace {

// Where the upload is when the program ends.
struct EndStep {
    const char* name;
    const char* script;
    int from; // the request of that script held or timed out
    Fault fault;
};
const EndStep kEndSteps[] = {
    {"TheInsertSentGalvoNotAtWorkYet", "galvoinsertalbum.php", 1, Fault::TimeOut},
    {"TheAlbumMadeItsAnswerHeld", "galvoinsertalbum.php", 1, Fault::Late},
    {"TheFirstSpreadTakenItsAnswerHeld", "galvoaddspread.php", 1, Fault::Late},
    {"TheSecondSpreadTakenItsAnswerHeld", "galvoaddspread.php", 2, Fault::Late},
    {"TheLastSaveDoneItsRevisionHeld", "galvoaddVQPrevision.php", 1, Fault::Late},
};

// What happens to the album's file before the program starts again.
enum class Then {
    SaveAsSameName,
    SaveAsSameNameElsewhere,
    SaveAsAnotherName,
    FileManagersCopy,
    PutBackFromABackup,
    Moved,
    OffTheRecentList
};
const char* nameOf(Then then)
{
    switch (then) {
    case Then::SaveAsSameName: return "SaveAsOntoTheSameName";
    case Then::SaveAsSameNameElsewhere: return "SaveAsUnderTheSameNameElsewhere";
    case Then::SaveAsAnotherName: return "SaveAsToAnotherName";
    case Then::FileManagersCopy: return "AFileManagersCopy";
    case Then::PutBackFromABackup: return "PutBackFromABackup";
    case Then::Moved: return "Moved";
    case Then::OffTheRecentList: return "OffTheRecentList";
    }
    return "";
}

void PrintTo(Then then, std::ostream* os) { *os << nameOf(then); }

class AnEndThenTheFile : public ProofingUploadTest, public ::testing::WithParamInterface<std::tuple<int, Then>> {};

} // namespace

// The program ends at a step of the upload (by a kill or by the SIGTERM of a
// log-out, by turns), then the album's file goes through one of the things
// files go through; then every album file there is uploads (the Save As
// copy and the file manager's copy under the original's name and client,
// as the form keeps them, answered Make Another; the original going on into
// what Galvo holds where it is asked). One album per file is on Galvo, each
// with every spread once and linked from its file, each mail went to the
// client of the album it was sent for, and no record is left.
TEST_P(AnEndThenTheFile, LeavesOneAlbumPerFileWithEverySpreadOnce)
{
    const int stepIndex = std::get<0>(GetParam());
    const EndStep& step = kEndSteps[stepIndex];
    const Then then = std::get<1>(GetParam());
    const bool sigkill = (stepIndex + int(then)) % 2 == 0;
    SCOPED_TRACE(sigkill ? "kill -9" : "SIGTERM");
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(prefs.Preferences::save()); // the login the program finds in its file
    proofing.setLateHold(60000);
    openAlbum(-1, 2);
    const QString file = QDir(home.path()).filePath("Smith Wedding.Folvane");
    album->vqp = file;
    ASSERT_TRUE(album->save(false, QString()));
    const QByteArray yesterday = bytesOf(file);
    host_.album = nullptr;
    album.reset();

    ASSERT_NO_FATAL_FAILURE(endTheUploadProgramAt(file, step.script, step.from, step.fault, sigkill));

    // A new start: the preferences and the album read from their files.
    Preferences nextStart;
    appContext().prefs = &nextStart;
    const auto dropOffTheRecentList = [&] {
        for (int i = 0; i < 12; ++i)
            nextStart.AddRecentProject(QDir(home.path()).filePath(QStringLiteral("Other %1.Folvane").arg(i)));
    };
    QStringList files{file};
    const bool linkedAtTheEnd = FolvaneProject(file, true).GalvoAlbID > 0;
    const QString another = QDir(home.path()).filePath("Jones Wedding.Folvane");
    switch (then) {
    case Then::SaveAsSameName:
    case Then::SaveAsSameNameElsewhere:
    case Then::SaveAsAnotherName:
    case Then::OffTheRecentList: {
        FolvaneProject opened(file, true);
        QDir(home.path()).mkpath("usb");
        const QString elsewhere = QDir(home.path()).filePath("usb/Smith Wedding.Folvane");
        const QString target = then == Then::SaveAsSameName            ? file
                               : then == Then::SaveAsSameNameElsewhere ? elsewhere
                                                                       : another;
        ASSERT_TRUE(opened.saveAsNewAlbum(target, file));
        if (target != file)
            files << target;
        if (then == Then::OffTheRecentList)
            dropOffTheRecentList();
        break;
    }
    case Then::FileManagersCopy:
        files << QDir(home.path()).filePath("Smith Wedding copy.Folvane");
        ASSERT_TRUE(QFile::copy(file, files.last()));
        break;
    case Then::PutBackFromABackup:
        QFile::remove(file);
        ASSERT_TRUE(writeFile(file, yesterday));
        break;
    case Then::Moved:
        QDir(home.path()).mkpath("moved");
        files = QStringList{QDir(home.path()).filePath("moved/Smith Wedding.Folvane")};
        ASSERT_TRUE(QFile::rename(file, files.first()));
        break;
    }
    drainEvents();

    int uploads = 0;
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(files[i], true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        if (album->GalvoAlbID > 0)
            continue;
        // The first file goes on into what Galvo holds for it; the second
        // is an album of its own.
        const bool theOriginal = i == 0;
        answers.onAsked = [&](const Question& q) {
            if (q.kind == Question::Kind::YesNo)
                answers.pushYes();
            if (q.kind != Question::Kind::Buttons)
                return;
            int chosen = q.buttons.indexOf("Make Another");
            if (theOriginal && q.buttons.contains("Upload Into It"))
                chosen = q.buttons.indexOf("Upload Into It");
            if (theOriginal && q.buttons.contains("Link It Here"))
                chosen = q.buttons.indexOf("Link It Here");
            answers.pushButton(chosen);
        };
        fillClient();
        ASSERT_TRUE(panel->VQCheckBox1()->state());
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; })) << answers.askedTexts().join("\n").toStdString();
        answers.onAsked = {};
        ++uploads;
        EXPECT_TRUE(answers.askedTexts().contains("Album uploaded and email sent ;-)"))
            << answers.askedTexts().join("\n").toStdString();
        for (const QString& told : answers.askedTexts())
            EXPECT_FALSE(told.contains("no album file here")) << told.toStdString();
    }
    panel.reset();
    drainEvents();

    QList<qint64> linked;
    for (const QString& f : std::as_const(files)) {
        const qint64 id = FolvaneProject(f, true).GalvoAlbID;
        EXPECT_GT(id, 0) << f.toStdString() << " is linked";
        if (!linked.contains(id))
            linked << id;
    }
    // A copy of a file linked already, made with the file manager or saved
    // under the same name elsewhere, is linked to the same album: Galvo
    // cannot tell the two apart, nor can Folvane.
    const bool copyOfALinkedFile =
        (then == Then::FileManagersCopy || then == Then::SaveAsSameNameElsewhere) && linkedAtTheEnd;
    EXPECT_EQ(linked.size(), copyOfALinkedFile ? 1 : files.size()) << "one album per file";
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), linked.size()) << "no album that no file is linked to";
    for (const qint64 id : std::as_const(linked)) {
        EXPECT_TRUE(waitUntil([&] { return proofing.spreads(id).size() == 2; }))
            << proofing.spreads(id).size() << " spreads in album " << id;
        QList<qint64> orders;
        for (const FakeProofingServer::Spread& sent : proofing.spreads(id))
            orders << sent.displayOrder;
        std::sort(orders.begin(), orders.end());
        EXPECT_EQ(orders, (QList<qint64>{1, 2})) << "every spread once in album " << id;
    }
    EXPECT_EQ(proofing.emails().size(), uploads) << "one mail for each album an upload filled";
    for (const auto& mail : proofing.emails())
        EXPECT_EQ(mail.to, "carl@client.test");
    EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty()) << "no record outlives the file it was made for";
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
    appContext().prefs = &prefs;
}

INSTANTIATE_TEST_SUITE_P(
    EveryStepThenEveryFileEvent, AnEndThenTheFile,
    ::testing::Combine(::testing::Range(0, int(std::size(kEndSteps))),
                       ::testing::Values(Then::SaveAsSameName, Then::SaveAsSameNameElsewhere, Then::SaveAsAnotherName,
                                         Then::FileManagersCopy, Then::PutBackFromABackup, Then::Moved,
                                         Then::OffTheRecentList)),
    [](const ::testing::TestParamInfo<std::tuple<int, Then>>& info) {
        return std::string(kEndSteps[std::get<0>(info.param)].name) + "_Then" + nameOf(std::get<1>(info.param));
    });

// A folder reached through a symbolic link holds the very files it shows:
// the album file saved or opened through it is the file the upload was sent
// from, never another file holding the same album. Save As onto its own file
// through the link while the stopped upload's answer is on its way: the
// answer links it. Opened through the link after an insert whose answer was
// lost: Upload goes on into the album the insert made, unasked.
TEST_F(ProofingUploadTest, AFileReachedThroughALinkedFolderIsTheFileItself)
{
    const QString through = QDir(home.path()).filePath("through");
    ASSERT_TRUE(QFile::link(home.path(), through));
    openSignedIn(-1, 2);
    const QString original = album->vqp;
    const QString linked = QDir(through).filePath(QFileInfo(original).fileName());
    proofing.setFault("galvoinsertalbum.php", Fault::Late);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() == 1; }));
    panel->ZSButtonPicture4_Action(); // Cancel
    ASSERT_TRUE(album->saveAsNewAlbum(linked, original));
    answers.clear();
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    proofing.releaseLate();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    const qint64 made = newestAlbumId();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo made the album 'Smith Wedding' of the upload you stopped. It is linked to this "
                          "album: Sync Album sends the spreads into it, and no second album is made."});
    EXPECT_EQ(album->GalvoAlbID, made);

    // An insert whose answer was lost, sent from the file where it lies.
    UnansweredWork::clear();
    proofing.removeAlbum(made);
    host_.album = nullptr;
    album = std::make_unique<FolvaneProject>(original, true);
    album->GalvoAlbID = -1;
    ASSERT_TRUE(album->save(false, QString()));
    host_.album = album.get();
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    fillClient();
    panel->VQCheckBox1()->setState(false);
    proofing.setFault("galvoinsertalbum.php", Fault::Lost);
    answers.clear();
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    proofing.setFault("galvoinsertalbum.php", Fault::None);
    const qint64 lost = newestAlbumId();
    const int inserts = requestsTo("galvoinsertalbum.php");

    host_.album = nullptr;
    album = std::make_unique<FolvaneProject>(linked, true);
    host_.album = album.get();
    closes = 0;
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    answers.clear();
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; })) << answers.askedTexts().join("|").toStdString();
    EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "no second album";
    EXPECT_EQ(album->GalvoAlbID, lost);
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(lost).size() == 2; }));
    EXPECT_EQ(FolvaneProject(original, true).GalvoAlbID, lost);
}

// The program is killed while an Upload goes into an album Galvo held
// (Upload Into It, in place of the 3 spreads it held), the second spread's
// answer held. After a new start, Upload goes on into that album unasked,
// says what it was (no album was made by an earlier upload of this album),
// and leaves it with every spread of the album once and nothing else.
TEST_F(ProofingUploadTest, AnEndWhileGoingIntoAnAlbumGalvoHeldGoesOnIntoItAndSaysWhatItWas)
{
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(prefs.Preferences::save()); // the login the program finds in its file
    proofing.setLateHold(60000);
    const qint64 held = proofing.addAlbum(anna, "Smith Wedding", "carl@client.test", "Carl", "rings");
    for (int order = 1; order <= 3; ++order)
        proofing.addSpread(held, order);
    openAlbum(-1, 2);
    const QString file = QDir(home.path()).filePath("Smith Wedding.Folvane");
    album->vqp = file;
    ASSERT_TRUE(album->save(false, QString()));
    host_.album = nullptr;
    album.reset();

    proofing.setFaultFrom("galvoaddspread.php", requestsTo("galvoaddspread.php") + 2, Fault::Late);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("UPLOAD_UNTIL_ENDED_PRESS", "Upload Into It");
    program.setProcessEnvironment(environment);
    program.start(UPLOAD_UNTIL_ENDED, {file, "Smith Wedding", "Carl", "carl@client.test", "rings"});
    ASSERT_TRUE(program.waitForStarted(30000));
    ASSERT_TRUE(waitUntil([&] { return proofing.lateRepliesHeld() > 0; }, Patience::kMs))
        << program.readAllStandardOutput().toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    proofing.setFault("galvoaddspread.php", Fault::None);
    proofing.releaseLate();
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 0);

    Preferences nextStart;
    appContext().prefs = &nextStart;
    album = std::make_unique<FolvaneProject>(file, true);
    host_.album = album.get();
    ASSERT_EQ(album->GalvoAlbID, -1) << "the link was not saved yet";
    closes = 0;
    openPanelAnew();
    ASSERT_TRUE(setupAndWait());
    answers.clear();
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; })) << answers.askedTexts().join("|").toStdString();
    EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The earlier upload of this album into the album 'Smith Wedding' Galvo holds ended before "
                          "the link to it was saved. This album is linked to it now, and the spreads go up into it: "
                          "no second album is made."});
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 0) << "no album made";
    EXPECT_EQ(album->GalvoAlbID, held);
    EXPECT_EQ(FolvaneProject(file, true).GalvoAlbID, held);
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(held).size() == 2; }))
        << proofing.spreads(held).size() << " spreads on Galvo";
    QList<qint64> orders;
    for (const FakeProofingServer::Spread& sent : proofing.spreads(held))
        orders << sent.displayOrder;
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (QList<qint64>{1, 2})) << "every spread once, and nothing it held before";
    EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty());
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    EXPECT_TRUE(proofing.violations().isEmpty()) << proofing.violations().join("\n").toStdString();
    panel.reset();
    appContext().prefs = &prefs;
}

// An album file saved linked lies on a card that is taken out (its folder
// is gone), or is moved into another folder with the file manager (its
// folder is there, the file not). Another album file, which never uploaded,
// then uploads under that album's name and client. The file may come back:
// its album is named as that file's, with where it lay and that it cannot
// be read there now, and no Upload Into It is offered; once the file is
// back, its link is known as before, with no save between.
TEST_F(ProofingUploadTest, ALinkedFileThatCannotBeReadWhereItWasSavedStillHoldsItsAlbum)
{
    const auto reopen = [&](const QString& file) {
        host_.album = nullptr;
        album = std::make_unique<FolvaneProject>(file, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(false);
    };
    for (const bool cardTakenOut : {true, false}) {
        SCOPED_TRACE(cardTakenOut ? "the card taken out" : "the file moved into another folder");
        withoutSmithWedding();
        const QString card = QDir(home.path()).filePath("card");
        const QString away = QDir(home.path()).filePath("card away");
        QDir(card).removeRecursively();
        QDir(away).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(card));
        openAlbum(-1, 2);
        album->vqp = QDir(card).filePath("Smith Wedding.Folvane");
        ASSERT_TRUE(album->save(false, QString()));
        const QString onTheCard = album->vqp;
        reopen(onTheCard);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        const qint64 linked = album->GalvoAlbID;
        ASSERT_GT(linked, 0);
        const QString movedTo = QDir(away).filePath("Smith Wedding.Folvane");
        if (cardTakenOut) {
            ASSERT_TRUE(QDir().rename(card, away));
        } else {
            ASSERT_TRUE(QDir().mkpath(away));
            ASSERT_TRUE(QFile::rename(onTheCard, movedTo));
        }
        for (int i = 0; i < 12; ++i)
            prefs.AddRecentProject(QDir(home.path()).filePath(QStringLiteral("Other %1.Folvane").arg(i)));

        openAlbum(-1, 2);
        album->vqp = QDir(home.path()).filePath("Smith Wedding.Folvane");
        ASSERT_TRUE(album->save(false, QString()));
        reopen(album->vqp);
        answers.pushButton(-1); // Cancel
        const int inserts = requestsTo("galvoinsertalbum.php");
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(questionsOf(answers),
                  QStringList{"Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that the album file "
                              "Smith Wedding.Folvane was saved linked to when it lay at "
                              + onTheCard + ", where Folvane cannot read it now."})
            << questionsOf(answers).join("|").toStdString();
        EXPECT_EQ(answers.asked()[0].buttons, (QStringList{"Make Another", "Cancel"}));
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "Cancel sends nothing";

        // The file is back where it was saved: it is linked as before.
        if (cardTakenOut)
            ASSERT_TRUE(QDir().rename(away, card));
        else
            ASSERT_TRUE(QFile::rename(movedTo, onTheCard));
        answers.clear();
        answers.pushButton(-1);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(questionsOf(answers), QStringList{"Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) "
                                                    "that the album file " + onTheCard + " is linked to."})
            << questionsOf(answers).join("|").toStdString();
        EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
        EXPECT_EQ(proofing.spreads(linked).size(), 2) << "nothing of the other file went into it";
        EXPECT_EQ(FolvaneProject(onTheCard, true).GalvoAlbID, linked);
    }
}

// A file saved linked that lies on a disk that does not answer (a share
// whose server sleeps, a stopped FUSE daemon): the Upload's question is
// asked once the files are looked at, beside the window, which goes on
// meanwhile; the status line names the file it waits for, Upload waits, and
// once the disk answers the question names that file as before.
TEST_F(ProofingUploadTest, ALinkedFileOnADiskThatDoesNotAnswerHoldsTheQuestionNotTheWindow)
{
    if (const QString why = HeldMount::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    HeldMount share(QDir(home.path()).filePath("share"));
    ASSERT_TRUE(share.mounted());
    withoutSmithWedding();
    openAlbum(-1, 2);
    album->vqp = QDir(share.path()).filePath("Smith Wedding.Folvane");
    ASSERT_TRUE(album->save(false, QString()));
    const QString onTheShare = album->vqp;
    reopenForCarl(onTheShare);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; }));
    ASSERT_GT(album->GalvoAlbID, 0);

    openAlbum(-1, 2);
    album->vqp = QDir(home.path()).filePath("Smith Wedding.Folvane");
    ASSERT_TRUE(album->save(false, QString()));
    reopenForCarl(album->vqp);
    LooksBeside::waitForDone();
    share.hold();
    answers.pushButton(-1); // Cancel
    const int inserts = requestsTo("galvoinsertalbum.php");
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(share.waitForALook()) << (share.windowWaited() ? "the window waited for the disk"
                                                                : "nothing looked at the disk");
    const QString waiting = QStringLiteral("Waiting for the disk that holds Smith Wedding.Folvane to answer");
    EXPECT_TRUE(waitUntil([&] { return !share.held() || panel->LabelStatus()->text() == waiting; }))
        << panel->LabelStatus()->text().toStdString();
    EXPECT_FALSE(panel->LabelStatus()->isHidden());
    EXPECT_FALSE(panel->ZSButtonPictureUpload()->isEnabled()) << "a second Upload while the first looks";
    EXPECT_TRUE(answers.asked().isEmpty()) << "asked before the files were looked at";
    EXPECT_FALSE(share.windowWaited()) << "the window waited for the disk";

    share.release();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(questionsOf(answers), QStringList{"Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) "
                                                "that the album file " + onTheShare + " is linked to."})
        << questionsOf(answers).join("|").toStdString();
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "Cancel sends nothing";
    EXPECT_TRUE(panel->ZSButtonPictureUpload()->isEnabled());
    LooksBeside::waitForDone();
}

// Going on into an album Galvo holds that no file here is linked to says,
// before anything goes, that the client is mailed at the end when the
// check box asks for it, and the mail then goes; without it, neither.
TEST_F(ProofingUploadTest, GoingIntoAnAlbumGalvoHoldsSaysTheMailItSends)
{
    for (const bool mail : {true, false}) {
        SCOPED_TRACE(mail ? "with the mail" : "without the mail");
        withoutSmithWedding();
        const auto mailsBefore = proofing.emails().size();
        const qint64 held = proofing.addAlbum(anna, "Smith Wedding", "carl@client.test", "Carl", "rings");
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        fillClient();
        panel->VQCheckBox1()->setState(mail);
        answers.pushButton(0); // Upload Into It
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        ASSERT_FALSE(answers.asked().isEmpty());
        EXPECT_EQ(answers.asked()[0].explanation,
                  QString("Upload Into It links this album to it and sends its spreads into it")
                      + (mail ? ", then emails Carl (carl@client.test) that the album has been uploaded" : "")
                      + "; Make Another makes another album 'Smith Wedding' for Carl (carl@client.test), for this "
                        "album file; Cancel sends nothing.");
        EXPECT_EQ(album->GalvoAlbID, held);
        EXPECT_TRUE(waitUntil([&] { return proofing.spreads(held).size() == 2; }));
        EXPECT_EQ(proofing.emails().size() - mailsBefore, mail ? 1 : 0);
    }
}

// Galvo's album is removed on its site while the question about it shows,
// and the photographer answers Upload Into It: the spreads are refused, the
// album is told gone, and the next Upload puts the album on Galvo once.
TEST_F(ProofingUploadTest, AnAlbumRemovedWhileItIsAskedAboutIsToldGoneAndMadeOnceAnew)
{
    const qint64 held = proofing.addAlbum(anna, "Smith Wedding", "carl@client.test", "Carl", "rings");
    openSignedIn(-1, 2);
    fillClient();
    panel->VQCheckBox1()->setState(false);
    answers.onAsked = [&](const Question& q) {
        if (q.kind != Question::Kind::Buttons)
            return;
        proofing.removeAlbum(held);
        answers.pushButton(int(q.buttons.indexOf("Upload Into It")));
    };
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() >= 2; }));
    answers.onAsked = {};
    drainEvents();
    ASSERT_EQ(questionsOf(answers).size(), 1);
    EXPECT_EQ(answers.askedTexts().last(), GalvoRequests::albumGoneText("Smith Wedding"));
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 0);

    answers.clear();
    closes = 0;
    fillClient();
    panel->VQCheckBox1()->setState(false);
    panel->ZSButtonPictureUpload_Action();
    ASSERT_TRUE(runUntil([&] { return closes == 1; })) << answers.askedTexts().join("|").toStdString();
    EXPECT_TRUE(questionsOf(answers).isEmpty()) << questionsOf(answers).join("|").toStdString();
    EXPECT_EQ(requestsTo("galvoinsertalbum.php"), 1);
    EXPECT_EQ(album->GalvoAlbID, newestAlbumId());
    EXPECT_TRUE(waitUntil([&] { return proofing.spreads(album->GalvoAlbID).size() == 2; }));
    EXPECT_EQ(albumsOf(proofing, anna, "Smith Wedding"), 1);
    EXPECT_TRUE(UnansweredWork::albumInserts().isEmpty());
}

// A file linked to a Galvo album moved into another folder, and another
// album's file copied to its place. An album uploaded under the linked
// one's name for the same client, from that very file or from a third one,
// is never sent into the linked album: the record of the file saved linked
// says that file was at that path and is not there now, and offers Make
// Another or Cancel (never Upload Into It). Cancel sends nothing; Make
// Another makes a second album, and the linked one keeps its spreads and
// its client hears nothing more of it.
TEST_F(ProofingUploadTest, AnotherAlbumsFileWhereALinkedFileLayNeverTakesTheLinkedAlbum)
{
    const struct {
        const char* what;
        bool fromItsPlace; // the album uploaded is the file at the linked file's place
    } rows[] = {
        {"the file now at the linked file's place uploaded", true},
        {"a third album uploaded", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        UnansweredWork::clear();
        for (const FakeProofingServer::Album& a : proofing.albums())
            if (a.name.startsWith("Smith Wedding"))
                proofing.removeAlbum(a.id);
        for (const char* folder : {"Moved", "Elsewhere"})
            QDir(QDir(home.path()).filePath(folder)).removeRecursively();
        closes = 0;
        openPanelAnew();
        openSignedIn(-1, 2);
        const QString linkedPlace = album->vqp;
        fillClient();
        panel->VQCheckBox1()->setState(true);
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        const qint64 linked = album->GalvoAlbID;
        ASSERT_GT(linked, 0);
        ASSERT_EQ(FolvaneProject(linkedPlace, true).GalvoAlbID, linked);
        const qsizetype mails = proofing.emails().size();

        // Moved away; another album (three spreads, never uploaded) copied
        // to its place.
        QDir().mkpath(home.path() + "/Moved");
        ASSERT_TRUE(QFile::rename(linkedPlace, home.path() + "/Moved/Smith Wedding.Folvane"));
        host_.album = nullptr;
        openAlbum(-1, 3, "Smith Wedding");
        album->vqp = QDir(home.path()).filePath("Elsewhere/Smith Wedding.Folvane");
        QDir().mkpath(home.path() + "/Elsewhere");
        ASSERT_TRUE(album->save(false, QString()));
        ASSERT_TRUE(QFile::copy(album->vqp, linkedPlace));
        const QString uploaded = row.fromItsPlace ? linkedPlace : album->vqp;
        album = std::make_unique<FolvaneProject>(uploaded, true);
        host_.album = album.get();
        closes = 0;
        openPanelAnew();
        ASSERT_TRUE(setupAndWait());
        answers.clear();
        fillClient();
        panel->VQCheckBox1()->setState(true);
        const int inserts = requestsTo("galvoinsertalbum.php");
        answers.pushButton(1); // Cancel
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        const QString asked = "Galvo holds an album 'Smith Wedding' for Carl (carl@client.test) that the album file "
                              "Smith Wedding.Folvane was saved linked to when it lay at " + linkedPlace
                              + ", which holds another album now: that file is not there now.";
        EXPECT_EQ(questionsOf(answers), QStringList{asked});
        EXPECT_EQ(answers.asked()[0].buttons, (QStringList{"Make Another", "Cancel"}));
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts) << "Cancel sends nothing";

        answers.clear();
        answers.pushButton(0); // Make Another
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(runUntil([&] { return closes == 1; }));
        EXPECT_EQ(questionsOf(answers), QStringList{asked});
        EXPECT_EQ(requestsTo("galvoinsertalbum.php"), inserts + 1);
        EXPECT_NE(album->GalvoAlbID, linked);
        EXPECT_TRUE(waitUntil([&] { return proofing.spreads(album->GalvoAlbID).size() == 3; }));
        EXPECT_EQ(proofing.spreads(linked).size(), 2) << "the linked album holds its own spreads";
        EXPECT_EQ(proofing.emails().size(), mails + 1) << "one mail, of the new album";
        EXPECT_TRUE(proofing.violations().isEmpty());
    }
}

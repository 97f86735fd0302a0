// What stands at an album's place when the album is saved there, through the
// main window: the file it was read from, nothing (the file moved away), or
// another file put there while it was open (the album's own file moved away
// in the file manager and another album's file moved or copied to its name, a
// backup of the album put back, a copy of its very bytes) or its own file
// worked on by others' tools (new times, its bytes renamed over it, a read),
// saved by Ctrl+S, by the save question at Close, at the end of a proofing
// Sync (also during a quit, when nothing can be asked) and by Save As back
// onto the same path. Each case ends with what stands at the path, what
// became of the file moved away, and every question asked: a file whose loss
// would lose anything is never written over unasked, and nothing else asks.
#include "MenuFixture.h"

#include "net/NetTestHelpers.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingSetup.h"
#include "proofing/ui/CCKestrixUpload.h"
#include "proofing/ui/KestrixHost.h"
#include "support/FakeProofingServer.h"
#include "widgets/ProgressWheel.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/VQCheckBox.h"

#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The same album as another version saved it: only its version differs.
QByteArray withAnotherVersion(QByteArray bytes)
{
    const QByteArray attribute = "appVersion=\"";
    const qsizetype at = bytes.indexOf(attribute);
    if (at < 0)
        return bytes;
    const qsizetype from = at + attribute.size();
    return bytes.replace(from, bytes.indexOf('"', from) - from, "3.1.0");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class WindowsAlbum : public KestrixHost {
public:
    explicit WindowsAlbum(const std::unique_ptr<WindowMain>& window) : m_window(window) {}
    FolvaneProject* currentProject() const override
    {
        return m_window ? m_window->currentProject.get() : nullptr;
    }
    ccZeel* editor() const override { return nullptr; }
    void showView(const QString&) override {}

private:
    const std::unique_ptr<WindowMain>& m_window;
};

// What is put at the album's place once it is open and changed.
// Touched, RewrittenOverBySyncTool and ReadByABackupTool leave the file
// where it is: others' tools at work on the album's own file.
enum class Put {
    Nothing,
    MovedAway,
    AnotherAlbumMoved,
    AnotherAlbumCopied,
    BackupOfOtherBytes,
    CopyOfItsBytes,
    Touched,
    RewrittenOverBySyncTool,
    ReadByABackupTool,
};
bool movesItsFile(Put put)
{
    return put != Put::Nothing && put != Put::Touched && put != Put::RewrittenOverBySyncTool
           && put != Put::ReadByABackupTool;
}
// How the save comes.
// How the save comes; a Sync that ends while a quit is under way can ask
// nothing.
enum class Through { CtrlS, TheQuestionAtClose, TheSyncsEnd, TheSyncsEndDuringAQuit, SaveAsOntoItsPath };

class FileAtTheAlbumsPlace : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        proofing.pointProgramHere();
        anna = proofing.addAccount("anna@studio.test", "secret", "Anna");
        annasAlbum = proofing.addAlbum(anna, "Wedding", "carl@client.test", "Carl", "rings");
        ProofingHost proofingHost;
        proofingHost.isOnline = [] { return true; };
        Proofing::install(proofingHost);
        GalvoAccount::instance().signOut();
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        prefs->setValue("galvoAdminEmail", "anna@studio.test");
        const QByteArray key = SettingsSource::instance().value("passwordCipherKey").toUtf8();
        prefs->setValue("galvoAdminPassword", Globals::PWencryption("secret", "encrypt", key));
        openWindow();
    }
    void TearDown() override
    {
        panel.reset();
        window.reset();
        GalvoAccount::instance().signOut();
        Proofing::uninstall();
        DesktopOpen::setOpener({});
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
        MenuFixture::TearDown();
    }

    // The question about another file at `path` holding `holds`.
    static QString question(const QString& path, const QString& holds)
    {
        return "Another file stands at " + path + ", where this album's file was: " + holds + ".";
    }

    // Sync Album in the proofing panel, run to its end; false when it did not end.
    bool sync()
    {
        panel = std::make_unique<CCKestrixUpload>();
        panel->wm = &host_;
        int closes = 0;
        QObject::connect(panel.get(), &CCKestrixUpload::closeRequested, [&closes] { ++closes; });
        const int before = proofing.http().requestCount();
        panel->Setup();
        if (!panel->ProgressWheel1()->isHidden()
            && !(proofing.http().waitForRequests(before + 1)
                 && waitUntil([&] { return panel->ProgressWheel1()->isHidden(); })))
            return false;
        panel->VQCheckBox2()->setState(false);
        panel->ZSButtonPictureSynch_Action();
        const bool ended = waitUntil([&] { return closes == 1; });
        panel.reset();
        return ended;
    }

    FakeProofingServer proofing;
    qint64 anna = 0, annasAlbum = 0;
    WindowsAlbum host_{window};
    std::unique_ptr<CCKestrixUpload> panel;
};

TEST_F(FileAtTheAlbumsPlace, AnotherFileThereIsWrittenOverOnlyOnceThePhotographerSaysSo)
{
    const QString otherAlbum = "it holds another album, of 2 spreads";
    struct Row {
        const char* what;
        Put put;
        QString holds; // empty: nothing is asked, and the album is written there
    };
    const Row rows[] = {
        {"the file it was read from", Put::Nothing, {}},
        {"nothing: the file moved away", Put::MovedAway, {}},
        {"another album's file moved there", Put::AnotherAlbumMoved, otherAlbum},
        {"another album's file copied there", Put::AnotherAlbumCopied, otherAlbum},
        {"a backup of the album, of other bytes", Put::BackupOfOtherBytes,
         "it holds this album, but not as Folvane last read or saved it there (a backup put back, or a copy saved "
         "elsewhere), of 2 spreads"},
        {"a copy of the very bytes it was read from", Put::CopyOfItsBytes, {}},
        {"its own file with new times only (touch)", Put::Touched, {}},
        {"its very bytes renamed over it by a sync tool", Put::RewrittenOverBySyncTool, {}},
        {"its own file read by a backup tool", Put::ReadByABackupTool, {}},
    };
    const std::pair<Through, const char*> throughs[] = {
        {Through::CtrlS, "Ctrl+S"},
        {Through::TheQuestionAtClose, "the save question at Close"},
        {Through::TheSyncsEnd, "the end of a proofing Sync"},
        {Through::TheSyncsEndDuringAQuit, "the end of a proofing Sync during a quit"},
        {Through::SaveAsOntoItsPath, "Save As onto its own path"},
    };
    int cell = 0;
    for (const auto& [through, how] : throughs) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", saved by " + how);
            const QString folder = QStringLiteral("cell%1").arg(++cell);
            const QString file = writeAlbum(QStringLiteral("Wedding"), folder);
            const QString other = writeAlbum(QStringLiteral("Other"), folder + "/others");
            const QString movedTo = QFileInfo(file).absolutePath() + "/moved/Wedding.Folvane";
            QDir().mkpath(QFileInfo(movedTo).absolutePath());
            window->OpenRecentProject(file);
            ASSERT_TRUE(window->currentProject);
            const bool syncs = through == Through::TheSyncsEnd || through == Through::TheSyncsEndDuringAQuit;
            if (syncs)
                window->currentProject->GalvoAlbID = annasAlbum;
            edit();

            const QByteArray asRead = bytesOf(file);
            const QByteArray backup = withAnotherVersion(asRead);
            ASSERT_NE(backup, asRead);
            if (movesItsFile(row.put)) {
                ASSERT_TRUE(QFile::rename(file, movedTo));
            }
            switch (row.put) {
            case Put::Nothing:
            case Put::MovedAway:
                break;
            case Put::AnotherAlbumMoved:
                ASSERT_TRUE(QFile::rename(other, file));
                break;
            case Put::AnotherAlbumCopied:
                ASSERT_TRUE(QFile::copy(other, file));
                break;
            case Put::BackupOfOtherBytes:
                ASSERT_TRUE(writeBytes(file, backup));
                break;
            case Put::CopyOfItsBytes:
                ASSERT_TRUE(QFile::copy(movedTo, file));
                break;
            case Put::Touched: {
                QFile touched(file);
                ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
                const QDateTime later = touched.fileTime(QFileDevice::FileModificationTime).addSecs(3600);
                ASSERT_TRUE(touched.setFileTime(later, QFileDevice::FileModificationTime));
                ASSERT_TRUE(touched.setFileTime(later, QFileDevice::FileAccessTime));
                break;
            }
            case Put::RewrittenOverBySyncTool: {
                const QString fresh = file + ".sync-tmp";
                ASSERT_TRUE(writeBytes(fresh, asRead));
                ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(file).constData()), 0);
                break;
            }
            case Put::ReadByABackupTool:
                ASSERT_EQ(bytesOf(file), asRead);
                break;
            }
            const QByteArray putThere = bytesOf(file);
            const bool asks = !row.holds.isEmpty();

            answers.clear();
            QStringList expected;
            switch (through) {
            case Through::CtrlS:
                window->SaveProject()->trigger();
                break;
            case Through::TheQuestionAtClose:
                expected << saveQuestion("Wedding");
                answers.pushButton(0); // Save
                EXPECT_TRUE(window->_CloseProject_Action(0));
                EXPECT_EQ(bool(window->currentProject), asks) << "Cancel keeps the album open, unsaved";
                break;
            case Through::TheSyncsEnd:
                ASSERT_TRUE(sync());
                break;
            case Through::TheSyncsEndDuringAQuit: {
                Answers::quitBegins();
                const bool ended = sync();
                Answers::quitRefused(); // the program stays: what the quit kept is shown
                ASSERT_TRUE(ended);
                break;
            }
            case Through::SaveAsOntoItsPath:
                expected << "Save project as...";
                answers.pushFile(file);
                window->SaveAsProject()->trigger();
                break;
            }
            const bool quitting = through == Through::TheSyncsEndDuringAQuit;
            if (asks && quitting)
                expected << "This album was not saved: another file stands at " + file
                                + ", where this album's file was (" + row.holds
                                + "), and Folvane leaves it as it is while it quits.";
            else if (asks)
                expected << question(file, row.holds); // answered Cancel
            EXPECT_EQ(answers.askedTexts(), expected);

            if (asks) {
                EXPECT_EQ(bytesOf(file), putThere) << "the file put there stands";
                ASSERT_EQ(answers.asked().size(), expected.size());
                if (!quitting) {
                    EXPECT_EQ(answers.asked().last().buttons, QStringList({"Save As…", "Replace It", "Cancel"}));
                }
                if (window->currentProject) {
                    EXPECT_TRUE(window->currentProject->hasUnsavedChanges());
                }
            } else {
                FolvaneProject written(file, true);
                ASSERT_EQ(written.Spreads.size(), 2);
                EXPECT_EQ(written.Spreads[0]->bgColor, Color::fromQColor(QColor(12, 34, 56)))
                    << "the album as it is now is written there";
            }
            if (movesItsFile(row.put)) {
                EXPECT_EQ(bytesOf(movedTo), asRead) << "the file moved away is as it was";
            }
            answers.clear();
            if (window->currentProject) {
                answers.pushButton(1); // Don't Save, should the save question come
                window->CloseProject()->trigger();
            }
            ASSERT_FALSE(window->currentProject);
            answers.clear();
        }
    }
}

// The other two answers to the question, at Ctrl+S over another album's file
// moved to the album's place: Replace It writes the album there, and the
// next Ctrl+S asks nothing (the file written is the album's own now); Save
// As… saves it where the photographer chooses, leaves the other album's
// file as it is and goes on from the new file.
TEST_F(FileAtTheAlbumsPlace, ReplaceItWritesThereAndSaveAsGoesElsewhere)
{
    enum class Then { ReplaceIt, SaveAs };
    const std::pair<Then, const char*> cases[] = {{Then::ReplaceIt, "Replace It"}, {Then::SaveAs, "Save As…"}};
    int cell = 0;
    for (const auto& [then, what] : cases) {
        SCOPED_TRACE(what);
        const QString folder = QStringLiteral("answer%1").arg(++cell);
        const QString file = writeAlbum(QStringLiteral("Wedding"), folder);
        const QString other = writeAlbum(QStringLiteral("Other"), folder + "/others");
        const QString movedTo = QFileInfo(file).absolutePath() + "/moved/Wedding.Folvane";
        const QString chosen = QFileInfo(file).absolutePath() + "/chosen/Wedding 2.Folvane";
        QDir().mkpath(QFileInfo(movedTo).absolutePath());
        QDir().mkpath(QFileInfo(chosen).absolutePath());
        window->OpenRecentProject(file);
        ASSERT_TRUE(window->currentProject);
        edit();
        ASSERT_TRUE(QFile::rename(file, movedTo));
        ASSERT_TRUE(QFile::rename(other, file));
        const QByteArray theOther = bytesOf(file);

        answers.clear();
        QStringList expected{question(file, "it holds another album, of 2 spreads")};
        if (then == Then::ReplaceIt) {
            answers.pushButton(1);
        } else {
            answers.pushButton(0);
            answers.pushFile(chosen);
            expected << "Save project as...";
        }
        window->SaveProject()->trigger();
        EXPECT_EQ(answers.askedTexts(), expected);
        ASSERT_TRUE(window->currentProject);
        EXPECT_FALSE(window->currentProject->hasUnsavedChanges());
        const QString savedAt = then == Then::ReplaceIt ? file : chosen;
        EXPECT_EQ(QFileInfo(window->currentProject->vqp).absoluteFilePath(), savedAt);
        {
            FolvaneProject written(savedAt, true);
            ASSERT_EQ(written.Spreads.size(), 2);
            EXPECT_EQ(written.Spreads[0]->bgColor, Color::fromQColor(QColor(12, 34, 56)));
        }
        if (then == Then::SaveAs) {
            EXPECT_EQ(bytesOf(file), theOther) << "the other album's file stands";
        }

        // The file now at the album's place is the one it wrote: asked no more.
        answers.clear();
        edit();
        window->SaveProject()->trigger();
        EXPECT_EQ(answers.askedTexts(), QStringList());
        EXPECT_FALSE(window->currentProject->hasUnsavedChanges());

        answers.clear();
        answers.pushButton(1);
        window->CloseProject()->trigger();
        ASSERT_FALSE(window->currentProject);
        answers.clear();
    }
}

} // namespace

// Memory that runs out in work done beside the window (a photo read for a
// drop, a thumbnail of an import, the canvas's decodes, a load ahead, a
// transfer, a mail, Export Used Images): the work ends, whoever waits for it
// hears that it failed, by its own path and once, the design stays as it
// was, and the program goes on. A std::bad_alloc out of a pool's task or a
// thread's function would end the program, and its waiter would never hear.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "imaging/JpegFixtures.h"

#include "app/HandOff.h"
#include "app/MemoryShort.h"
#include "app/TaskMemory.h"
#include "editor/ccZeel.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/strip/StripImport.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "maker/PublicationMail.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/CurlTransfer.h"
#include "prefs/Preferences.h"
#include "prefs/SmtpClient.h"
#include "shell/App.h"
#include "slideshow/PreviewPictures.h"
#include "suppliers/SupplierPreferences.h"
#include "support/DropsHandled.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <utility>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::writeTextFile;

class WorkMemory : public ::testing::Test {
protected:
    WorkMemory() : app(*App::instance()) {}
    void SetUp() override { app.Event_Open(); }
    void TearDown() override { resetProgram(app); }

    QStringList writePhotos(int count)
    {
        const QString folder = home.path() + QStringLiteral("/Shoot");
        QDir().mkpath(folder);
        QStringList photos;
        for (int i = 0; i < count; ++i) {
            const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i);
            EXPECT_TRUE(JpegFixtures::writeFile(
                path, JpegFixtures::encodeCamera(AlbumTestParts::gradientPhoto(300, 200, i), false)));
            photos << QFileInfo(path).absoluteFilePath();
        }
        return photos;
    }

    // The album opened in the main window, its one spread holding a group
    // of `photo` (none when empty).
    ccZeel* openAlbum(const QString& photo)
    {
        const QStringList groups
            = photo.isEmpty() ? QStringList() : QStringList{AlbumTestParts::onePhotoGroupXml(photo, 300)};
        const QString file = home.path() + QStringLiteral("/Albums/Short.Folvane");
        EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, {groups})));
        return AlbumTestParts::openInNewWindow(app, file);
    }

    // The spreads as the album's file would hold them (an export gives the
    // album an identity, which is no part of its design).
    QByteArray design()
    {
        const QByteArray document = app.wm->currentProject->documentBytes(false);
        return document.mid(document.indexOf("<spread"));
    }

    // A transfer to a port where nothing listens, once it has ended: its
    // result code (-1 when it never ended) and its error text.
    static std::pair<int, QString> transferredToNowhere()
    {
        CurlTransfer transfer;
        transfer.setOptionURL(QStringLiteral("http://127.0.0.1:9/"));
        std::optional<int> ended;
        QObject::connect(&transfer, &CurlTransfer::Finished, [&](int result) { ended = result; });
        transfer.PerformMT();
        EXPECT_TRUE(AlbumTestParts::waitFor([&] { return ended.has_value(); })) << "the transfer never ended";
        return {ended.value_or(-1), transfer.errorText()};
    }

    // A window's decode on the decoding threads, once it has ended: what its
    // receiver was given ("decoded", or its failure's "not decoded").
    static QStringList decodedForAWindow()
    {
        QObject receiver;
        std::optional<QString> given;
        DecodingThreads::run<QString>(
            &receiver, [] { return QStringLiteral("decoded"); }, [&](QString result) { given = result; },
            [] { return QStringLiteral("not decoded"); });
        EXPECT_TRUE(AlbumTestParts::waitFor([&] { return given.has_value(); })) << "the decode never ended";
        return QStringList{given.value_or(QString())};
    }

    // The strip's import of `photos`, once it has ended: each file's
    // thumbnail as its receiver heard it ("made", or what it was told).
    static QStringList importedIntoTheStrip(const QStringList& photos)
    {
        QStringList heard;
        bool finished = false;
        StripImport::Receiver receiver;
        receiver.thumbnail = [&](const StripThumbnail& thumb, const QString&, qint64, qint64) {
            heard << (thumb.ok() ? QStringLiteral("made") : thumb.problems.join(QLatin1Char('|')));
        };
        receiver.finished = [&] { finished = true; };
        StripImport import(receiver);
        import.start(photos, {});
        EXPECT_TRUE(AlbumTestParts::waitFor([&] { return finished; })) << "the import never ended";
        return heard;
    }

    void dropOnTheSpread(ccZeel& editor, const QStringList& photos)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& photo : photos)
            urls << QUrl::fromLocalFile(photo);
        data.setUrls(urls);
        Spread& spread = *editor.currentSpread;
        const QPoint at(int(spread.spreadRTLeft + spread.spreadRTWidth * 5 / 6),
                        int(spread.spreadRTTop + spread.spreadRTHeight / 2));
        AlbumTestParts::dragAndDrop(editor.CanvasPreview(), at, &data);
        EXPECT_TRUE(waitForDropsHandled());
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

} // namespace

// Each task, its memory run out as its work begins: its waiter hears, by the
// task's own path for a failure, what became of it, and nothing claims the
// work was done.
TEST_F(WorkMemory, WorkThatFindsNoMemoryEndsAndItsWaiterHearsOfItOnce)
{
    const QStringList photos = writePhotos(2);
    struct Case {
        const char* task;
        std::function<QStringList()> heard; // what the waiter was told, in its words
        QStringList expected;
    };
    const Case cases[] = {
        {"a thumbnail of the strip's import",
         [&] { return importedIntoTheStrip(photos); },
         {MemoryShort::photoNotLoadedText(QStringLiteral("photo0.jpg")),
          MemoryShort::photoNotLoadedText(QStringLiteral("photo1.jpg"))}},
        {"a load ahead of a run",
         [&] {
             ModuleImage::LoadOptions options;
             options.collectWarnings = true;
             const JpegPrefetch::Batch batch({{photos.first(), QStringLiteral("Full"), options}});
             try {
                 const auto taken = JpegPrefetch::take(photos.first(), QStringLiteral("Full"), options);
                 return QStringList{taken ? QStringLiteral("loaded") : QStringLiteral("not started")};
             } catch (const std::bad_alloc&) {
                 return QStringList{QStringLiteral("no memory")};
             }
         },
         {QStringLiteral("no memory")}},
        {"a transfer",
         [] {
             const auto [code, error] = transferredToNowhere();
             return QStringList{QString::number(code), error};
         },
         {QStringLiteral("27"), QStringLiteral("there was not enough memory for the transfer")}},
        {"a decode for a window",
         [] { return decodedForAWindow(); },
         {QStringLiteral("not decoded")}},
        {"a mail",
         [&] {
             SmtpAccount account;
             account.host = QStringLiteral("127.0.0.1");
             account.port = 9;
             const SmtpResult result = SmtpClient::send(account, QStringLiteral("studio@example.com"),
                                                        QStringLiteral("client@example.com"), "Subject: x\r\n\r\nx");
             return QStringList{result.sent ? QStringLiteral("sent") : result.problem()};
         },
         {QStringLiteral("there was not enough memory to send the mail")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const TaskMemory::ShortForTests shortOfMemory;
        EXPECT_EQ(c.heard(), c.expected);
    }
}

// A drop from the file manager whose photos find no memory as they are read
// adds nothing: the design is as it was, every photo is named as not added
// for memory in the drop's one box; a photo of the spread whose decode finds
// none is named once as not drawn. With memory again the same drop lands.
TEST_F(WorkMemory, ADropAndTheCanvasDecodesThatFindNoMemoryLeaveTheDesignAsItWas)
{
    const QStringList photos = writePhotos(3);
    std::optional<TaskMemory::ShortForTests> shortOfMemory;
    shortOfMemory.emplace();
    ccZeel* editor = openAlbum(photos.first());
    ASSERT_TRUE(editor);
    // The album's opening writes the settings beside the window, and that
    // write finds no memory either: it is told once, with its cause.
    ASSERT_TRUE(AlbumTestParts::waitFor([&] { return answers.asked().size() >= 2; }))
        << "the photo the canvas could not decode, or the settings not written, was never named";
    QStringList told = answers.askedTexts();
    told.sort();
    QStringList expected{MemoryShort::photosNotDrawnText({QStringLiteral("photo0.jpg")}),
                         QStringLiteral("Your settings could not be written to the preferences file. They stay in "
                                        "effect until Folvane quits. (there was not enough memory to write it)")};
    expected.sort();
    EXPECT_EQ(told, expected);
    const QByteArray before = design();

    answers.clear();
    dropOnTheSpread(*editor, photos.mid(1));
    EXPECT_EQ(design(), before) << "the design changed";
    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join(QStringLiteral("\n----\n")).toStdString();
    const QString box = answers.askedTexts().first();
    for (const QString& photo : photos.mid(1))
        EXPECT_TRUE(box.contains(QDir::toNativeSeparators(photo) + QStringLiteral(" (not enough memory for its picture)")))
            << box.toStdString();

    shortOfMemory.reset();
    answers.clear();
    dropOnTheSpread(*editor, photos.mid(1));
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(editor->currentSpread->ZeelGroups.size(), 2) << "the drop with memory lands";
}

// Export Used Images whose copying runs out of memory part-way ends there and
// says so, naming how far it came, once; the design is as it was.
TEST_F(WorkMemory, ExportUsedImagesThatRunsOutOfMemoryPartWaySaysWhereItStopped)
{
    const QStringList photos = writePhotos(1);
    ccZeel* editor = openAlbum(photos.first());
    ASSERT_TRUE(editor);
    const QByteArray before = design();
    UsedImagesExportRun::setBeforeEachFile([](qsizetype, const std::function<bool()>&) { throw std::bad_alloc(); });
    const auto unhook = qScopeGuard([] { UsedImagesExportRun::setBeforeEachFile({}); });
    answers.clear();
    editor->ActionExportUsed();
    ASSERT_TRUE(AlbumTestParts::waitFor([&] { return !editor->exportingUsedImages() && !answers.asked().isEmpty(); }))
        << "the export never ended";
    const QString folder
        = QDir::toNativeSeparators(home.path() + QStringLiteral("/Desktop/Short Used Images"));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("Export Used Images stopped: there was not enough memory to go on. Try "
                                         "closing any running programs. No image was exported to ")
                          + folder + QLatin1Char('.')});
    EXPECT_EQ(design(), before);
}

// The call back to the window at a piece of work's end finds no memory (the
// call, its place in the queue), or the work's telling finds none: the work
// still ends, its waiter hears it failed and why, once, and the program goes
// on. Without the call made where the work starts, the waiter waited for
// ever, or the worker's std::bad_alloc ended the program.
TEST_F(WorkMemory, TheEndOfWorkThatFindsNoMemoryToBeToldStillReachesItsWaiter)
{
    const QStringList photos = writePhotos(1);
    ccZeel* editor = openAlbum(photos.first());
    ASSERT_TRUE(editor);
    const QString exportFolder = QDir::toNativeSeparators(home.path() + QStringLiteral("/Desktop/Short Used Images"));
    using Telling = TaskMemory::ShortForTests::Telling;
    enum class Short { CallBack, Telling };
    struct Case {
        const char* task;
        Short shortOf;
        std::function<QStringList()> heard; // what the waiter was told, in its words
        QStringList expected;
    };
    const auto transfer = [] {
        const auto [code, error] = transferredToNowhere();
        return QStringList{QString::number(code), error.contains(QStringLiteral("memory")) ? QStringLiteral("memory")
                                                                                           : QStringLiteral("not memory")};
    };
    const auto mail = [] {
        SmtpAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = 9;
        MailMessage message;
        message.from = QStringLiteral("studio@example.com");
        message.to = QStringLiteral("maker@example.com");
        message.subject = message.body = QStringLiteral("x");
        MakerMailSocket socket;
        QStringList heard;
        QObject::connect(&socket, &MakerMailSocket::MessageSent, [&] { heard << QStringLiteral("sent"); });
        QObject::connect(&socket, &MakerMailSocket::MessageMayHaveGone, [&](const QString& c) { heard << c; });
        QObject::connect(&socket, &MakerMailSocket::ServerError, [&](const QString& why) { heard << why; });
        socket.send(account, message);
        EXPECT_TRUE(AlbumTestParts::waitFor([&] { return !heard.isEmpty(); })) << "the mail never ended";
        return QStringList{heard.value(0).isEmpty() ? QStringLiteral("no cause") : QStringLiteral("a cause"),
                           heard.value(0).contains(QStringLiteral("memory")) ? QStringLiteral("memory")
                                                                             : QStringLiteral("the server")};
    };
    const auto exportUsed = [&] {
        answers.clear();
        editor->ActionExportUsed();
        EXPECT_TRUE(AlbumTestParts::waitFor([&] { return !editor->exportingUsedImages() && !answers.asked().isEmpty(); }))
            << "the export's window was left waiting";
        return answers.askedTexts();
    };
    const auto decode = [] { return decodedForAWindow(); };
    const auto previewPicture = [&] {
        PreviewPictures pictures;
        pictures.setBufferSize(QSize(300, 300));
        pictures.want(0, [&](qint64 index) { return index == 0 ? photos.first() : QString(); });
        EXPECT_TRUE(AlbumTestParts::waitFor([&] { return pictures.ready(0, photos.first()).has_value(); }))
            << "the preview's picture never came";
        const std::optional<PreviewPicture> ready = pictures.ready(0, photos.first());
        return QStringList{ready && ready->ok ? QStringLiteral("made") : QStringLiteral("not made")};
    };
    const auto stripImport = [&] { return importedIntoTheStrip(photos); };
    const auto drop = [&] {
        const qsizetype before = editor->currentSpread->ZeelGroups.size();
        answers.clear();
        dropOnTheSpread(*editor, photos);
        return QStringList{QString::number(editor->currentSpread->ZeelGroups.size() - before)} + answers.askedTexts();
    };
    const QStringList exportStopped{QStringLiteral("Export Used Images stopped: there was not enough memory to go on. "
                                                   "Try closing any running programs. No image was exported to ")
                                    + exportFolder + QLatin1Char('.')};
    const Case cases[] = {
        {"a transfer, its call back short", Short::CallBack, transfer, {QStringLiteral("7"), QStringLiteral("not memory")}},
        {"a transfer, its telling short", Short::Telling, transfer, {QStringLiteral("27"), QStringLiteral("memory")}},
        {"a publication mail, its call back short", Short::CallBack, mail,
         {QStringLiteral("a cause"), QStringLiteral("the server")}},
        {"a publication mail, its telling short", Short::Telling, mail,
         {QStringLiteral("a cause"), QStringLiteral("memory")}},
        {"a decode for a window, its call back short", Short::CallBack, decode, {QStringLiteral("decoded")}},
        {"a decode for a window, its telling short", Short::Telling, decode, {QStringLiteral("not decoded")}},
        {"the image preview's picture, its call back short", Short::CallBack, previewPicture, {QStringLiteral("made")}},
        {"the image preview's picture, its telling short", Short::Telling, previewPicture,
         {QStringLiteral("not made")}},
        {"a dropped photo's read, its call back short", Short::CallBack, drop, {QStringLiteral("1")}},
        {"the strip's import of its last file, its call back short", Short::CallBack, stripImport,
         {QStringLiteral("made")}},
        {"the strip's import of its last file, its telling short", Short::Telling, stripImport,
         {MemoryShort::photoNotLoadedText(QStringLiteral("photo0.jpg"))}},
        {"Export Used Images, its telling short", Short::Telling, exportUsed, exportStopped},
        {"Export Used Images, its calls back short", Short::CallBack, exportUsed, exportStopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        std::optional<TaskMemory::ShortForTests> tellingShort;
        std::optional<HandOff::QueueShortForTests> callBackShort;
        if (c.shortOf == Short::Telling)
            tellingShort.emplace(Telling::ShortToo);
        else
            callBackShort.emplace();
        EXPECT_EQ(c.heard(), c.expected);
    }
}

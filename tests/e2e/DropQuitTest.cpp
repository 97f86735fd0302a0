// Quit (Ctrl+Q) while a drop of photos out of the image strip is still
// reading them: the program's event loop ends, as the process does then,
// and the drop puts nothing on the spread and asks or tells nothing more.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/strip/StripFiles.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::writeTextFile;

constexpr int kLoopGaveUp = 99;

class DropQuit : public ::testing::Test {
protected:
    DropQuit() : app(*App::instance()) {}
    void SetUp() override { app.Event_Open(); }
    void TearDown() override
    {
        Answers::setTestHook({});
        PictureSource::restoreDefaults();
        resetProgram(app);
    }

    // Opens, in a new main window, an album whose one group holds `inGroup`
    // and whose strip lists the photos `strip`; the editor once at rest.
    ccZeel* openOneGroupAlbum(const QString& inGroup, const QStringList& strip)
    {
        const QString file = home.path() + "/Albums/Drop.Folvane";
        EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, {{AlbumTestParts::onePhotoGroupXml(inGroup, 600)}},
                                                 AlbumTestParts::stripXml(strip))));
        return AlbumTestParts::openInNewWindow(app, file);
    }

    TempHome home;
    App& app;
};

} // namespace

TEST_F(DropQuit, AQuitWhileADropReadsItsPhotosEndsTheProgramAndTheDropChangesNothing)
{
    // An album whose one group holds the first of 45 photos, all in the strip.
    QStringList photos;
    for (int i = 0; i < 45; ++i) {
        photos << home.path() + QStringLiteral("/Shoot/p%1.jpg").arg(i);
        QDir().mkpath(home.path() + "/Shoot");
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(120, 80, i).save(photos.last(), "JPEG"));
    }
    ccZeel* editor = openOneGroupAlbum(photos.first(), photos);
    ASSERT_TRUE(editor);
    WindowMain* window = app.wm;
    const ZeelGroupPtr target = editor->currentSpread->ZeelGroups.first();
    ASSERT_EQ(editor->ImageBrowser1()->cellCount(), 45);

    // The photos are read until the quit has been pressed, and each read is
    // seen to begin.
    std::atomic<bool> quitPressed{false};
    std::atomic<int> reads{0};
    PictureSource::install(
        [&](const QString& path, const QString& size, bool quiet, const QString& profile,
            const PictureSource::PrintLoad&) -> std::optional<LoadedPicture> {
            ++reads;
            while (!quitPressed)
                QThread::msleep(2);
            return PictureSource::defaultLoadJPEG(path, size, quiet, profile);
        },
        {});
    QStringList told;
    Answers::setTestHook([&told](const Question& question) {
        told << question.text;
        return Answer{true, 0, {}}; // "Add All" of a drop of more than 40, Don't Save for nothing changed
    });
    QList<WQCellRef> cells = editor->ImageBrowser1()->cells.mid(1);
    std::unique_ptr<QMimeData> data(StripFiles::makeDragData(cells));
    const Layer& first = *target->baseLayer->sublayers.first();
    const double s = target->runTimeScale();
    const QPoint at(int(editor->currentSpread->spreadRTLeft + target->runTimeLeft() + (first.left + first.Width / 2) * s),
                    int(editor->currentSpread->spreadRTTop + target->runTimeTop() + (first.top + first.Height * 3 / 4) * s));

    QTimer::singleShot(0, &app, [&] {
        QTimer* press = new QTimer(&app);
        QObject::connect(press, &QTimer::timeout, &app, [&, press] {
            if (reads == 0)
                return;
            press->deleteLater();
            quitPressed = true;
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        });
        press->start(5);
        AlbumTestParts::dragAndDrop(editor->CanvasPreview(), at, data.get());
    });
    QTimer gaveUp;
    gaveUp.setSingleShot(true);
    QObject::connect(&gaveUp, &QTimer::timeout, &app, [this] { app.exit(kLoopGaveUp); });
    gaveUp.start(60000);
    const int code = app.run();

    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_TRUE(app.ending());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className() << " stayed on show";
    EXPECT_EQ(target->itemCount(), 1) << "nothing of the drop landed";
    EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
}

// The quit keys pressed while a drop of 150 photos from the file manager is
// still being imported into the strip: the drop's notice that they went to
// the strip, not the spread, comes after the key. The program's event loop
// ends with only the quit's own question asked; the notice is never put in
// a box the quit would wait behind.
TEST_F(DropQuit, AQuitWhileAFileManagerDropIsImportedEndsTheProgramWithItsNoticeUnshown)
{
    QDir().mkpath(home.path() + "/Shoot");
    QList<QUrl> dropped;
    for (int i = 0; i < 150; ++i) {
        const QString photo = home.path() + QStringLiteral("/Shoot/p%1.jpg").arg(i);
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(120, 80, i).save(photo, "JPEG"));
        dropped << QUrl::fromLocalFile(photo);
    }
    const QString inGroup = home.path() + "/Shoot/in-group.jpg";
    ASSERT_TRUE(AlbumTestParts::gradientPhoto(120, 80, 200).save(inGroup, "JPEG"));
    ccZeel* editor = openOneGroupAlbum(inGroup, {inGroup});
    ASSERT_TRUE(editor);
    WindowMain* window = app.wm;
    const ZeelGroupPtr target = editor->currentSpread->ZeelGroups.first();

    QStringList told;
    int saveQuestions = 0;
    Answers::setTestHook([&](const Question& question) {
        told << question.text;
        Answer answer;
        if (question.kind == Question::Kind::Buttons) {
            ++saveQuestions;
            answer.accepted = true;
            answer.button = int(question.buttons.indexOf(QStringLiteral("Don't Save")));
        }
        return answer;
    });
    // The key comes while the strip still takes the photos in: as its
    // first photo is handed over, 149 to go.
    bool pressed = false;
    QObject::connect(editor->ImageBrowser1(), &ImageBrowser::ImageAdded, &app, [&] {
        if (pressed)
            return;
        pressed = true;
        EXPECT_TRUE(editor->ImageBrowser1()->importing());
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    });
    QMimeData data;
    data.setUrls(dropped);
    const double s = target->runTimeScale();
    const QPoint at(int(editor->currentSpread->spreadRTLeft + target->runTimeLeft() + target->width() * s / 2),
                    int(editor->currentSpread->spreadRTTop + target->runTimeTop() + target->height() * s * 3 / 4));
    QTimer::singleShot(0, &app, [&] {
        AlbumTestParts::dragAndDrop(editor->CanvasPreview(), at, &data);
    });
    QTimer gaveUp;
    gaveUp.setSingleShot(true);
    QObject::connect(&gaveUp, &QTimer::timeout, &app, [this] { app.exit(kLoopGaveUp); });
    gaveUp.start(60000);
    const int code = app.run();

    EXPECT_TRUE(pressed) << "the strip took none of the photos";
    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_TRUE(app.ending());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className() << " stayed on show";
    EXPECT_EQ(target->itemCount(), 1) << "the drop put photos on the spread";
    EXPECT_LE(saveQuestions, 1);
    for (const QString& text : std::as_const(told))
        EXPECT_TRUE(text.startsWith(QLatin1String("Would you like to save"))) << "put up during the quit: " << text.toStdString();
}

// Photos a photographer drops on a spread, some of them broken as files on a
// card or a share get broken: cut short, another format under a .jpg name,
// empty, a spoiled EXIF block, one the user may not read. Read through the
// program's own JPEG loader, from the file manager and out of the strip:
// every photo that gives a picture lands in the group, every one that gives
// none is named once with its own cause in the drop's one box, and the box
// names the same photos drop after drop.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "imaging/JpegFixtures.h"

#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/strip/StripFiles.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/DropsHandled.h"
#include "support/ReadDenied.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "support/HeldUsedImagesExport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <utility>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::writeTextFile;

struct Shoot {
    QStringList readable; // photos that give a picture
    QStringList broken;   // photos that give none
    QStringList truncated; // give the part of their picture that is there
    QString locked;       // the user may not read it
    QStringList all() const { return readable + broken; }
};

class BrokenPhotosDrop : public ::testing::Test {
protected:
    BrokenPhotosDrop() : app(*App::instance()) {}
    void SetUp() override { app.Event_Open(); }
    void TearDown() override { resetProgram(app); }

    // Three sound photos, one cut short half-way through its data, a PNG
    // named .jpg, an empty .jpg, one whose EXIF block is spoiled, and one
    // locked away from its user.
    Shoot writeShoot()
    {
        const QString folder = home.path() + QStringLiteral("/Shoot");
        QDir().mkpath(folder);
        const auto write = [&folder](const QString& name, const QByteArray& bytes) {
            const QString path = folder + QLatin1Char('/') + name;
            EXPECT_TRUE(JpegFixtures::writeFile(path, bytes)) << path.toStdString();
            return path;
        };
        const auto camera = [](int number) {
            return JpegFixtures::encodeCamera(AlbumTestParts::gradientPhoto(300, 200, number), false);
        };
        Shoot shoot;
        for (int i = 0; i < 3; ++i)
            shoot.readable << write(QStringLiteral("sound%1.jpg").arg(i), camera(i));
        for (int i = 0; i < 2; ++i) {
            const QByteArray whole
                = JpegFixtures::encodeCamera(AlbumTestParts::gradientPhoto(300 + 100 * i, 200, 7 + i), i == 0);
            shoot.truncated << write(QStringLiteral("cut-short%1.jpg").arg(i), whole.left(whole.size() / 2));
        }
        shoot.readable << shoot.truncated;
        shoot.readable << write(QStringLiteral("spoiled-exif.jpg"),
                                AlbumTestParts::withDamagedExif(
                                    JpegFixtures::withMarkers(camera(4), JpegFixtures::exifBlock(6), {})));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(AlbumTestParts::gradientPhoto(300, 200, 5).save(&buffer, "PNG"));
        shoot.broken << write(QStringLiteral("really-a-png.jpg"), png);
        shoot.broken << write(QStringLiteral("empty.jpg"), QByteArray());
        shoot.locked = write(QStringLiteral("locked.jpg"), camera(6));
        shoot.broken << shoot.locked;
        return shoot;
    }

    // The album's one empty spread opened in a new main window, its strip
    // listing `images` (photos the album names show in the strip even when
    // they give no picture).
    ccZeel* openAlbum(const QStringList& images)
    {
        const QString file = home.path() + QStringLiteral("/Albums/Broken.Folvane");
        EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, {{}}, AlbumTestParts::stripXml(images))));
        return AlbumTestParts::openInNewWindow(app, file);
    }

    // Dropped on the middle of the empty spread, the group it makes taken
    // off again afterwards; what the drop told.
    QStringList dropOnTheSpread(ccZeel& editor, const QMimeData& data)
    {
        answers.clear();
        Spread& spread = *editor.currentSpread;
        spread.ZeelGroups.clear();
        const QPoint at(int(spread.spreadRTLeft + spread.spreadRTWidth / 2),
                        int(spread.spreadRTTop + spread.spreadRTHeight / 2));
        AlbumTestParts::dragAndDrop(editor.CanvasPreview(), at, &data);
        EXPECT_TRUE(waitForDropsHandled());
        return answers.askedTexts();
    }

    // The photos of the spread's groups, each layer's picture there.
    static QStringList photosOnTheSpread(const Spread& spread)
    {
        QStringList photos;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            for (const LayerPtr& layer : group->baseLayer->sublayers) {
                photos << QFileInfo(layer->ImagePath).absoluteFilePath();
                EXPECT_FALSE(layer->ImagePath.isEmpty()) << "an empty cell";
                EXPECT_FALSE(layer->photoMissing()) << layer->ImagePath.toStdString() << " shown as missing";
            }
        photos.sort();
        return photos;
    }

    static QStringList sorted(QStringList paths)
    {
        for (QString& path : paths)
            path = QFileInfo(path).absoluteFilePath();
        paths.sort();
        return paths;
    }

    // The drop's one box: each broken photo named once, by its own cause;
    // the photos cut short named once as damaged when the drop took them
    // into the strip (out of it, or dropped again once in it, they were
    // told of as they came in);
    // no other photo. Beside it the offer to fix the photos whose
    // orientation cannot be read (the spoiled EXIF block), which names none.
    static void expectNamed(const QStringList& told, const Shoot& shoot, bool damageTold)
    {
        const QString offer = QStringLiteral("You have image/s without the correct orientation.");
        QStringList boxes;
        for (const QString& text : told)
            if (!text.startsWith(offer))
                boxes << text;
        ASSERT_EQ(boxes.size(), 1) << told.join(QStringLiteral("\n----\n")).toStdString();
        const QString& box = boxes.first();
        const auto timesNamed = [&box](const QString& photo) { return box.count(QFileInfo(photo).fileName()); };
        for (const QString& photo : shoot.broken)
            EXPECT_EQ(timesNamed(photo), 1) << QFileInfo(photo).fileName().toStdString() << " in\n" << box.toStdString();
        for (const QString& photo : shoot.readable)
            EXPECT_EQ(timesNamed(photo), damageTold && shoot.truncated.contains(photo) ? 1 : 0)
                << QFileInfo(photo).fileName().toStdString() << " in\n" << box.toStdString();
        for (const auto& [photo, cause] : {std::pair{shoot.broken.at(0), "not a JPEG file"},
                                           std::pair{shoot.broken.at(1), "no picture in the file"},
                                           std::pair{shoot.locked, "no permission to read it"}})
            EXPECT_TRUE(box.contains(QDir::toNativeSeparators(photo) + QStringLiteral(" (") + cause + ")"))
                << cause << " in\n" << box.toStdString();
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

} // namespace

TEST_F(BrokenPhotosDrop, FromTheFileManagerEveryReadablePhotoLandsAndEachBrokenOneIsNamedOnce)
{
    const Shoot shoot = writeShoot();
    ccZeel* editor = openAlbum({});
    ASSERT_TRUE(editor);
    const ReadDenied denied({shoot.locked}, home.path());
    ASSERT_TRUE(denied.ok());
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& photo : shoot.all())
        urls << QUrl::fromLocalFile(photo);
    data.setUrls(urls);

    QString first;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QStringList told = dropOnTheSpread(*editor, data);
        EXPECT_EQ(photosOnTheSpread(*editor->currentSpread), sorted(shoot.readable));
        ASSERT_NO_FATAL_FAILURE(expectNamed(told, shoot, round == 0));
        // Dropped again, the photos are in the strip: what names them is the
        // same drop after drop.
        if (round == 1)
            first = told.join(QLatin1Char('|'));
        else if (round > 1)
            EXPECT_EQ(told.join(QLatin1Char('|')), first) << "the same photos named, in the same order";
    }
}

TEST_F(BrokenPhotosDrop, OutOfTheStripEveryReadablePhotoLandsAndEachBrokenOneIsNamedOnce)
{
    const Shoot shoot = writeShoot();
    const ReadDenied denied({shoot.locked}, home.path());
    ASSERT_TRUE(denied.ok());
    ccZeel* editor = openAlbum(shoot.all());
    ASSERT_TRUE(editor);
    ImageBrowser& strip = *editor->ImageBrowser1();
    ASSERT_EQ(strip.cellCount(), shoot.all().size()) << "the album names every photo";
    std::unique_ptr<QMimeData> data(StripFiles::makeDragData(strip.cells));

    QString first;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QStringList told = dropOnTheSpread(*editor, *data);
        EXPECT_EQ(photosOnTheSpread(*editor->currentSpread), sorted(shoot.readable));
        ASSERT_NO_FATAL_FAILURE(expectNamed(told, shoot, false));
        if (round == 0)
            first = told.join(QLatin1Char('|'));
        else
            EXPECT_EQ(told.join(QLatin1Char('|')), first) << "the same photos named, in the same order";
    }
}

// Export Used Images copies the design as it stood when it began, beside
// the window, so the album may be worked on meanwhile: photos dropped from
// the file manager while it copies land and stay, in the album and in its
// strip, once it has ended; the folder holds what the design used when it
// began (the next export takes the new photos).
TEST_F(BrokenPhotosDrop, ADropWhileUsedImagesAreExportedLandsAndStaysOnceTheExportEnds)
{
    const Shoot shoot = writeShoot();
    const QString file = home.path() + QStringLiteral("/Albums/Exported.Folvane");
    ASSERT_TRUE(writeTextFile(file, albumXml(1200, 600, {{AlbumTestParts::onePhotoGroupXml(shoot.readable.first(), 300)}})));
    ccZeel* editor = AlbumTestParts::openInNewWindow(app, file);
    ASSERT_TRUE(editor);
    HeldUsedImagesExport hold;
    editor->ActionExportUsed();
    ASSERT_TRUE(AlbumTestParts::waitFor([&] { return hold.held(); }));
    ASSERT_TRUE(editor->exportingUsedImages());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(shoot.readable.at(1)), QUrl::fromLocalFile(shoot.readable.at(2))});
    answers.clear();
    Spread& spread = *editor->currentSpread;
    const QPoint at(int(spread.spreadRTLeft + spread.spreadRTWidth * 5 / 6),
                    int(spread.spreadRTTop + spread.spreadRTHeight / 2));
    AlbumTestParts::dragAndDrop(editor->CanvasPreview(), at, &data);
    ASSERT_TRUE(waitForDropsHandled());
    ASSERT_EQ(spread.ZeelGroups.size(), 2) << answers.askedTexts().join('|').toStdString();
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join('|').toStdString();

    hold.letGo();
    ASSERT_TRUE(AlbumTestParts::waitFor([&] { return !editor->exportingUsedImages() && !answers.asked().isEmpty(); }));
    EXPECT_TRUE(answers.askedTexts().first().startsWith(QStringLiteral("All Done."))) << answers.askedTexts().first().toStdString();
    ASSERT_EQ(editor->currentSpread->ZeelGroups.size(), 2) << "the drop stayed";
    EXPECT_EQ(photosOnTheSpread(*editor->currentSpread), sorted(shoot.readable.mid(0, 3)));
    for (const QString& dropped : shoot.readable.mid(1, 2)) {
        const QString path = QFileInfo(dropped).absoluteFilePath();
        bool inStrip = false;
        for (const WQCellRef& cell : editor->ImageBrowser1()->cells)
            inStrip = inStrip || QFileInfo(cell->filePath).absoluteFilePath() == path;
        EXPECT_TRUE(inStrip) << path.toStdString();
        EXPECT_TRUE(app.wm->currentProject->Images.contains(path)) << path.toStdString();
    }
    const QStringList exported = QDir(home.path() + QStringLiteral("/Desktop/Exported Used Images"))
                                   .entryList({QStringLiteral("*.jpg")}, QDir::Files);
    EXPECT_EQ(exported, QStringList{QFileInfo(shoot.readable.first()).fileName()});
}

// Tried as a user would: an album saved at test time is opened in the main
// window and a folder of photos is dropped on the editor's canvas.
#include "support/DropsHandled.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/strip/StripFiles.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "model/OpenAlbum.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <new>

namespace {

class WindowDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        // As the application wires it at start: the open album is the main
        // window's, and groups measure themselves against it.
        m_savedAlbum = appContext().currentProject;
        appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };
        OpenAlbum::install([]() -> std::optional<OpenAlbum::Size> {
            FolvaneProject* album = appContext().currentProject();
            if (!album)
                return std::nullopt;
            return OpenAlbum::Size{album->Width(), album->Height(), album->Trim, album->DPI};
        });
    }
    void TearDown() override
    {
        window.reset();
        OpenAlbum::install({});
        appContext().currentProject = m_savedAlbum;
        appContext().prefs = m_savedPrefs;
    }

    QString writeAlbum(double width = 1200, double height = 400)
    {
        FolvaneProject album;
        album.Name = QStringLiteral("Shoot");
        album.setWidth(width);
        album.setHeight(height);
        album.DPI = 300;
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        album.Spreads << spread;
        album.vqp = QDir(dir.path()).filePath(QStringLiteral("Shoot.Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    // count photos of 90 x 60 named <prefix>NN.jpg in the folder "photos".
    QStringList writePhotos(const QString& prefix, int count)
    {
        const QString photos = QDir(dir.path()).filePath(QStringLiteral("photos"));
        QDir().mkpath(photos);
        QStringList files;
        for (int i = 0; i < count; ++i) {
            QImage picture(90, 60, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            files << QDir(photos).filePath(prefix + QStringLiteral("%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(picture.save(files.last(), "JPG"));
        }
        return files;
    }

    // The album of writeAlbum opened in a fresh window, its strip holding
    // the photos.
    ccZeel* openWithInTheStrip(const QStringList& photos, double width = 1200, double height = 400)
    {
        const QString file = writeAlbum(width, height);
        window = std::make_unique<WindowMain>(nullptr);
        window->show();
        QApplication::processEvents();
        window->OpenRecentProject(file);
        QApplication::processEvents();
        ccZeel* editor = window->CCZeel1();
        editor->ImageBrowser1()->AddImages(photos, true);
        editor->ImageBrowser1()->waitForImports();
        QApplication::processEvents();
        return editor;
    }

    // The strip's cells of the files, in the order given.
    static QList<WQCellRef> cellsOf(ImageBrowser& strip, const QStringList& files)
    {
        QList<WQCellRef> cells;
        for (const QString& file : files)
            for (const WQCellRef& cell : strip.cells)
                if (cell && QFileInfo(cell->filePath) == QFileInfo(file))
                    cells << cell;
        return cells;
    }

    // A drag entering the canvas at the spread point, moving there and dropped.
    static void dropOnCanvas(ccZeel& editor, const QMimeData& data, QPointF at)
    {
        const Spread& spread = *editor.currentSpread;
        const QPoint point(int(spread.spreadRTLeft + at.x()), int(spread.spreadRTTop + at.y()));
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.CanvasPreview(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.CanvasPreview(), &move);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.CanvasPreview(), &drop);
        EXPECT_TRUE(waitForDropsHandled());
    }

    // The group's design and frame, for a failure's message.
    static std::string shapeOf(const ZeelGroup& group)
    {
        return group.LayoutCode.left(30).toStdString() + "…: " + std::to_string(group.left) + ", "
            + std::to_string(group.top) + " + " + std::to_string(group.width()) + " x " + std::to_string(group.height());
    }

    // The lower half of the group's first photo on the canvas (a drop there
    // joins the group).
    static QPointF onTheFirstPhoto(const ZeelGroup& group)
    {
        const Layer& first = *group.baseLayer->sublayers.first();
        const double s = group.runTimeScale();
        return QPointF(group.runTimeLeft() + (first.left + first.Width / 2) * s,
                       group.runTimeTop() + (first.top + first.Height * 3 / 4) * s);
    }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<WindowMain> window;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    std::function<FolvaneProject*()> m_savedAlbum;
};

TEST_F(WindowDropTest, AFolderDroppedOnTheRightThirdBecomesAGroupOnTheRightPage)
{
    const QString photos = QDir(dir.path()).filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    for (int i = 0; i < 3; ++i) {
        QImage picture(90, 60, QImage::Format_RGB32);
        picture.fill(QColor(40 * i, 120, 200));
        ASSERT_TRUE(picture.save(QDir(photos).filePath(QStringLiteral("p%1.jpg").arg(i)), "JPG"));
    }
    const QString file = writeAlbum();
    window = std::make_unique<WindowMain>(nullptr);
    window->show();
    QApplication::processEvents();
    window->OpenRecentProject(file);
    QApplication::processEvents();
    ccZeel* editor = window->CCZeel1();
    const SpreadPtr spread = editor->currentSpread;
    ASSERT_TRUE(spread);
    ASSERT_GT(spread->spreadRTWidth, 0);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photos)});
    const QPoint at(static_cast<int>(spread->spreadRTLeft + spread->spreadRTWidth * 5 / 6),
                    static_cast<int>(spread->spreadRTTop + spread->spreadRTHeight / 2));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->CanvasPreview(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->CanvasPreview(), &move);
    EXPECT_EQ(spread->dropZone, QStringLiteral("east coast"));
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->CanvasPreview(), &drop);
    ASSERT_TRUE(waitForDropsHandled());

    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join('|').toStdString();
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    const ZeelGroup& group = *spread->ZeelGroups.first();
    EXPECT_EQ(group.baseLayer->sublayers.size(), 3);
    EXPECT_EQ(group.LayoutCode, QStringLiteral("1/2")) << "the design nearest the page's shape";
    EXPECT_GE(group.left, 600) << "on the right page";
    EXPECT_GT(group.runTimeWidth(), 0) << "drawn on the canvas";
    EXPECT_EQ(editor->currentZG, spread->ZeelGroups.first());
    EXPECT_EQ(spread->History.at(spread->History.lastIndex())->Description, QStringLiteral("Add item to spread"));
    // The files joined the album's images through the strip.
    EXPECT_EQ(window->currentProject->Images.size(), 3);
    EXPECT_EQ(editor->ImageBrowser1()->cellCount(), 3);
}

// A drop out of the strip of more photos than memory holds pictures for:
// the photos that load join the group; every one that does not is counted,
// the first ten named with their cause and the rest as "and 5 more", is
// not in the group, and the strip does not take it for used. Memory runs
// out as the picture loader meets it: an allocation that throws, and the
// pipeline's own failure, told in its words.
TEST_F(WindowDropTest, ADropShortOfMemoryNamesThePhotosItLeftOutAndTheStripKeepsThemUnused)
{
    const QStringList photos = writePhotos(QStringLiteral("p"), 48);
    ccZeel* editor = openWithInTheStrip(photos);
    ImageBrowser& strip = *editor->ImageBrowser1();
    ASSERT_EQ(strip.cellCount(), 48);
    // The group dropped on: the first photo, across the spread.
    {
        std::unique_ptr<QMimeData> first(StripFiles::makeDragData(cellsOf(strip, {photos.first()})));
        dropOnCanvas(*editor, *first, QPointF(editor->currentSpread->spreadRTWidth / 2, 20));
    }
    ASSERT_EQ(editor->currentSpread->ZeelGroups.size(), 1);
    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
    ASSERT_EQ(group->itemCount(), 1);

    // Every third photo finds no memory for its picture, in turn as a
    // throwing allocation and as the pipeline says it.
    QStringList leftOut;
    for (qsizetype i = 1; i < photos.size(); ++i)
        if (i % 3 == 0)
            leftOut << photos.at(i);
    PictureSource::install(
        [&leftOut](const QString& path, const QString& size, bool quiet, const QString& profile,
                   const PictureSource::PrintLoad&) -> std::optional<LoadedPicture> {
            const qsizetype k = leftOut.indexOf(path);
            if (k >= 0 && k % 2 == 0)
                throw std::bad_alloc();
            if (k >= 0) {
                MessageSink::show(QStringLiteral("We've run out of memory processing images..."));
                return std::nullopt;
            }
            return PictureSource::defaultLoadJPEG(path, size, quiet, profile);
        },
        {});
    const auto restore = qScopeGuard([] { PictureSource::restoreDefaults(); });
    answers.clear();
    answers.pushYes(); // more than 40: "Add All"
    std::unique_ptr<QMimeData> rest(StripFiles::makeDragData(cellsOf(strip, photos.mid(1))));
    dropOnCanvas(*editor, *rest, onTheFirstPhoto(*group));

    EXPECT_EQ(group->itemCount(), qsizetype(photos.size() - leftOut.size()));
    const QStringList told = answers.askedTexts();
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
    const QString named = told.last();
    EXPECT_TRUE(named.startsWith(QStringLiteral("%1 of the 47 photos dropped were not added:").arg(leftOut.size())))
        << named.toStdString();
    ASSERT_EQ(leftOut.size(), 15);
    for (qsizetype i = 0; i < leftOut.size(); ++i)
        EXPECT_EQ(named.count(QDir::toNativeSeparators(leftOut.at(i)) + QStringLiteral(" (")), i < 10 ? 1 : 0)
            << leftOut.at(i).toStdString();
    EXPECT_TRUE(named.split(QLatin1Char('\n')).contains(QStringLiteral("and 5 more"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("not enough memory for its picture")));
    EXPECT_TRUE(named.contains(QStringLiteral("We've run out of memory processing images...")));
    strip.drawBuffer(); // the strip looks again at which photos are used
    for (const WQCellRef& cell : strip.cells) {
        const bool added = !leftOut.contains(cell->filePath);
        EXPECT_EQ(strip.isUsed(cell), added) << cell->filePath.toStdString();
        bool inGroup = false;
        for (const LayerPtr& layer : group->baseLayer->sublayers)
            inGroup = inGroup || QFileInfo(layer->ImagePath) == QFileInfo(cell->filePath);
        EXPECT_EQ(inGroup, added) << cell->filePath.toStdString();
    }
    EXPECT_EQ(editor->currentSpread->History.at(editor->currentSpread->History.lastIndex())->Description,
              QStringLiteral("Add item to spread"));
}

// Hundreds of photos out of the strip dropped beside every group: their one
// group stands on the page (or the spread) of the zone, as large as its
// shape lets it. Six to a column at most, no design came near a page's
// shape: the group was lifted to the least height, ran off its page and
// stood centred on the other one; and a design judged by its thumbnail,
// whose gaps are not the group's, could not be laid out on the page at all.
TEST_F(WindowDropTest, HundredsOfPhotosDroppedInAZoneMakeAGroupThatFillsItsPage)
{
    const QStringList photos = writePhotos(QStringLiteral("h"), 600);
    // Pages of 12 inches at 300 dpi: room for 400 photos with the gaps of
    // the default style between them.
    ccZeel* editor = openWithInTheStrip(photos, 7200, 3600);
    ImageBrowser& strip = *editor->ImageBrowser1();
    ASSERT_EQ(strip.cellCount(), 600);
    const SpreadPtr spread = editor->currentSpread;
    const double W = window->currentProject->Width();
    const double H = window->currentProject->Height();
    std::unique_ptr<QMimeData> data(StripFiles::makeDragData(cellsOf(strip, photos)));
    const struct {
        const char* zone;
        double x, y;     // where on the drawn spread, as fractions
        double from, to; // the target's edges on the spread
    } cases[] = {
        {"west coast", 1.0 / 6, 0.5, 0, W / 2},
        {"east coast", 5.0 / 6, 0.5, W / 2, W},
        {"prairies", 0.5, 0.75, 0, W},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        spread->ZeelGroups.clear();
        answers.clear();
        answers.pushYes(); // more than 40: "Add All"
        dropOnCanvas(*editor, *data, QPointF(spread->spreadRTWidth * c.x, spread->spreadRTHeight * c.y));
        ASSERT_EQ(spread->ZeelGroups.size(), 1);
        const ZeelGroup& group = *spread->ZeelGroups.first();
        ASSERT_EQ(group.itemCount(), 600);
        const std::string shape = group.LayoutCode.left(30).toStdString() + "…: " + std::to_string(group.left) + " + "
            + std::to_string(group.width()) + " x " + std::to_string(group.height());
        EXPECT_GE(group.left, c.from - 1) << shape;
        EXPECT_LE(group.left + group.width(), c.to + 1) << shape;
        EXPECT_LE(group.height(), H + 1) << shape;
        EXPECT_GE(std::max(group.width() / (c.to - c.from), group.height() / H), 0.9) << "fills its target one way: "
                                                                                          << shape;
    }
}

// Photos joining a group on a page: the group took the default layout of
// its count, a few columns of hundreds, and stood as a hairline on its page
// (600 photos joining one: two columns of 301, a few pixels wide), while the
// same photos dropped beside it filled their page. Such a group keeps its
// shape, its size and its page; where the default layout stands it takes
// that, as it always has.
TEST_F(WindowDropTest, PhotosJoiningAGroupKeepItsShapeWhereTheDefaultLeavesAHairline)
{
    const QStringList photos = writePhotos(QStringLiteral("j"), 602);
    ccZeel* editor = openWithInTheStrip(photos, 7200, 3600);
    ImageBrowser& strip = *editor->ImageBrowser1();
    const SpreadPtr spread = editor->currentSpread;
    const double W = window->currentProject->Width();
    const double H = window->currentProject->Height();
    const auto frame = shapeOf;
    const struct {
        const char* what;
        qsizetype joining;
        bool hairline; // laid out by the default layout of its count
    } cases[] = {
        {"30 join a group of 2", 30, false},
        {"40 join a group of 2", 40, false}, // three columns of 14 stand
        {"600 join a group of 2", 600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spread->ZeelGroups.clear();
        answers.clear();
        // A group of two photos standing on the left page where the
        // photographer put it.
        std::unique_ptr<QMimeData> two(StripFiles::makeDragData(cellsOf(strip, photos.mid(0, 2))));
        dropOnCanvas(*editor, *two, QPointF(spread->spreadRTWidth / 6, spread->spreadRTHeight / 2));
        ASSERT_EQ(spread->ZeelGroups.size(), 1);
        const ZeelGroupPtr group = spread->ZeelGroups.first();
        group->persistMaxPage = group->persistMaxSpread = false;
        group->left = 300;
        group->top = 300;
        group->setWidth(2400);
        group->SetWidthAndCheckZGHeightBounds(100, H);
        editor->DrawPreview(true, -1);
        const double ratioBefore = group->width() / group->height();
        const double widthBefore = group->width();
        ASSERT_LE(group->left + group->width(), W / 2) << frame(*group);

        if (c.joining > 40)
            answers.pushYes(); // more than 40: "Add All"
        std::unique_ptr<QMimeData> joining(StripFiles::makeDragData(cellsOf(strip, photos.mid(2, c.joining))));
        dropOnCanvas(*editor, *joining, onTheFirstPhoto(*group));
        ASSERT_EQ(spread->ZeelGroups.size(), 1);
        ASSERT_EQ(group->itemCount(), 2 + c.joining);
        EXPECT_EQ(spread->History.at(spread->History.lastIndex())->Description, QStringLiteral("Add item to spread"));
        if (!c.hairline) {
            EXPECT_EQ(group->LayoutCode, ModuleImage::getDefaultLayoutString(group->itemCount(), 1.0))
                << frame(*group);
            continue;
        }
        // Kept its shape.
        EXPECT_NEAR(std::log(group->width() / group->height() / ratioBefore), 0, std::log(1.3)) << frame(*group);
        EXPECT_GE(group->width(), widthBefore * 0.7) << frame(*group);
        EXPECT_LE(group->height(), H + 1) << frame(*group);
        EXPECT_GE(group->left, -1) << frame(*group);
        EXPECT_LE(group->left + group->width(), W / 2 + 1) << "on its page: " << frame(*group);
    }
}

// Where the group laid out by the default layout of its count (photos
// joining it) or by the candidate nearest its area's shape (a new group)
// shows its photos, it keeps that design, however many photos it holds: at
// 40 and 50 photos the group took a grid, or kept the shape it had and
// stood under the least height, 300 x 80. Where the design leaves the
// photos' cells unseen (1,296 photos in four columns of 324 held to the
// page's height: 156 pixels wide, every cell under a pixel, the gaps
// between them filling the group) the group takes the even layout, and
// every photo of every case is drawn in a cell of at least 10 pixels.
TEST_F(WindowDropTest, TheDefaultAndNearestDesignsStandWhereTheirGroupDoes)
{
    const QStringList photos = writePhotos(QStringLiteral("d"), 1297);
    ccZeel* editor = openWithInTheStrip(photos, 7200, 3600);
    ImageBrowser& strip = *editor->ImageBrowser1();
    const SpreadPtr spread = editor->currentSpread;
    const double W = window->currentProject->Width();
    const double H = window->currentProject->Height();
    const auto shape = shapeOf;
    const auto partsCandidates = [](qint64 n) {
        ModuleImage::getImageLayouts(n);
        return ModuleImage::currentImageLayouts();
    };
    enum class Onto { AGroup300Wide, TheLeftThird, TheMiddle };
    const struct {
        const char* what;
        qsizetype photos;
        Onto onto;
        const char* layout; // the design the Parts give, when it stands
        bool even;          // where theirs leaves the photos unseen
    } cases[] = {
        {"40 photos in place of a group's one", 40, Onto::AGroup300Wide, "8|8|8|8|8", false},
        {"50 photos in place of a group's one", 50, Onto::AGroup300Wide, "10|10|10|10|10", false},
        // Held to the page's height of 3,600 pixels, four columns of 324
        // stand 156 pixels wide, with 323 gaps of 50 pixels in each.
        {"1,296 photos in place of a group's one", 1296, Onto::AGroup300Wide, nullptr, true},
        {"50 photos across the empty spread", 50, Onto::TheMiddle, nullptr, false},
        {"1,296 photos on the empty left page", 1296, Onto::TheLeftThird, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spread->ZeelGroups.clear();
        answers.clear();
        std::unique_ptr<QMimeData> data(StripFiles::makeDragData(cellsOf(strip, photos.mid(1, c.photos))));
        if (c.photos > 40)
            answers.pushYes(); // more than 40: "Do you want to continue?"
        if (c.onto == Onto::AGroup300Wide) {
            std::unique_ptr<QMimeData> one(StripFiles::makeDragData(cellsOf(strip, {photos.first()})));
            dropOnCanvas(*editor, *one, QPointF(spread->spreadRTWidth / 6, spread->spreadRTHeight / 2));
            ASSERT_EQ(spread->ZeelGroups.size(), 1);
            ZeelGroup& group = *spread->ZeelGroups.first();
            group.persistMaxPage = group.persistMaxSpread = false;
            group.left = 300;
            group.top = 300;
            group.setWidth(300);
            group.SetWidthAndCheckZGHeightBounds(100, H);
            editor->DrawPreview(true, -1);
            // The upper half of its photo: the dropped photos take its place.
            const Layer& photo = *group.baseLayer->sublayers.first();
            const double s = group.runTimeScale();
            dropOnCanvas(*editor, *data,
                         QPointF(group.runTimeLeft() + (photo.left + photo.Width / 2) * s,
                                 group.runTimeTop() + (photo.top + photo.Height / 4) * s));
        } else {
            dropOnCanvas(*editor, *data,
                         QPointF(spread->spreadRTWidth * (c.onto == Onto::TheLeftThird ? 1.0 / 6 : 0.5),
                                 spread->spreadRTHeight * 0.75));
        }
        ASSERT_EQ(spread->ZeelGroups.size(), 1);
        const ZeelGroup& group = *spread->ZeelGroups.first();
        ASSERT_EQ(group.itemCount(), c.photos);
        if (c.even) {
            EXPECT_TRUE(ModuleImage::isEvenColumns(group.LayoutCode, c.photos)) << shape(group);
            EXPECT_GE(group.width(), 100) << shape(group);
        } else if (c.layout) {
            EXPECT_EQ(group.LayoutCode, QString::fromLatin1(c.layout)) << shape(group);
        } else {
            EXPECT_TRUE(partsCandidates(c.photos).contains(group.LayoutCode)) << shape(group);
            EXPECT_FALSE(ModuleImage::gridLayouts(c.photos).contains(group.LayoutCode)) << shape(group);
        }
        // Every photo drawn in a cell it is seen in, as the print draws it
        // (the group at its own size) and as the canvas last drew it.
        ZeelGroup& drawn = *spread->ZeelGroups.first();
        const QHash<const Layer*, QSizeF> printed =
            drawn.printCells(std::lround(drawn.width()), std::lround(drawn.height()));
        ASSERT_EQ(printed.size(), c.photos);
        double least = H;
        for (const QSizeF& cell : printed)
            least = std::min({least, cell.width(), cell.height()});
        EXPECT_GE(least, 10) << shape(group);
        editor->DrawPreview(true, -1);
        double leastOnCanvas = H;
        for (const LayerPtr& item : drawn.baseLayer->sublayers)
            leastOnCanvas = std::min({leastOnCanvas, item->Width, item->Height});
        EXPECT_GE(leastOnCanvas, 10 * spread->spreadRTScale - 1) << shape(group);
        EXPECT_GE(group.height(), 100) << shape(group);
        EXPECT_LE(group.height(), H + 1) << shape(group);
        switch (c.onto) {
        case Onto::AGroup300Wide:
            // Laid out at the width it had (the least height widened it as
            // its photos came one by one, the page's height narrowed it)
            // and no hairline.
            EXPECT_GE(group.width(), 100) << shape(group);
            break;
        case Onto::TheMiddle:
            EXPECT_NEAR(group.width(), W, 1) << "across the spread: " << shape(group);
            break;
        case Onto::TheLeftThird:
            EXPECT_GE(group.left, -1) << shape(group);
            EXPECT_LE(group.left + group.width(), W / 2 + 1) << "on its page: " << shape(group);
            EXPECT_GE(std::max(group.width() / (W / 2), group.height() / H), 0.9) << "fills it one way: "
                                                                                  << shape(group);
            break;
        }
    }
}

} // namespace

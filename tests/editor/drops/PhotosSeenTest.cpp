// Every photo a drop adds is seen, on the canvas and in the print: on a
// 7200 x 3600 album with the default style (gaps of 50 pixels), photos
// dropped on a group of one photo 300 or 2,400 pixels wide (on its lower
// half: they join it; on its upper half: they take its place), in each drop
// zone and on the empty spread, of three shapes, in every count from 1 to 60
// and in the hundreds and thousands. The default layout of hundreds of
// photos in a few columns left every cell under a pixel (1,296 photos in
// four columns of 324, 156 pixels wide, the gaps filling the group), and a
// group of 2,400 pixels took a design 123 pixels wide. Each row is either
// the design the drop gives (the default layout of the new count, or the
// candidate nearest the zone's shape) with every photo's cell seen, or an
// even grid of columns with every photo's cell seen; where a page cannot
// show that many photos with those gaps, the even grid on the whole page.
#include "../EditorTestSupport.h"
#include "support/DropsHandled.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "editor/drops/AddImages.h"
#include "editor/drops/NewGroups.h"
#include "editor/groups/MixItUpRules.h"
#include "editor/pointer/GestureState.h"
#include "editor/groups/DrawnCells.h"
#include "model/FolvaneProject.h"
#include "model/GroupCells.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"
#include "render/DisplayFlags.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr double W = 7200;
constexpr double H = 3600;
constexpr double kGap = 50; // the default style's margin

enum class Onto { Add, Replace, WestCoast, EastCoast, Prairies, NorthPrairies, NoZone };
enum class Shape { Landscape, Portrait, Mixed, Panorama, TallPanorama, PanoramasAndPortraits, TallPanoramasAndLandscapes };
// Where the group dropped on stands: free on its page, half off the page's
// left edge or a third off its top (bleeds).
enum class Place { OnItsPage, HalfOffLeft, OffTheTop };

const char* nameOf(Onto onto)
{
    switch (onto) {
    case Onto::Add: return "joining a group";
    case Onto::Replace: return "in place of a group's photo";
    case Onto::WestCoast: return "west coast";
    case Onto::EastCoast: return "east coast";
    case Onto::Prairies: return "prairies";
    case Onto::NorthPrairies: return "north prairies";
    case Onto::NoZone: return "no zone";
    }
    return "";
}

bool ontoAGroup(Onto onto)
{
    return onto == Onto::Add || onto == Onto::Replace;
}

// The largest least side any grid of `count` photos of shape `shape`
// (width / height) with gaps of kGap gives in a w x h box, worked out on
// paper: every column as wide, every row as high.
double mostAGridGives(qint64 count, double shape, double w, double h, double kGap = ::kGap)
{
    double most = 0;
    for (qint64 columns = 1; columns <= count; ++columns) {
        const qint64 rows = (count + columns - 1) / columns;
        double cellWidth = (w - double(columns - 1) * kGap) / double(columns);
        double cellHeight = cellWidth / shape;
        const double roomHigh = (h - double(rows - 1) * kGap) / double(rows);
        if (cellHeight > roomHigh) {
            cellHeight = roomHigh;
            cellWidth = cellHeight * shape;
        }
        most = std::max(most, std::min(cellWidth, cellHeight));
    }
    return most;
}

double leastOf(const QHash<const Layer*, QSizeF>& cells)
{
    double least = H;
    for (const QSizeF& cell : cells)
        least = std::min({least, cell.width(), cell.height()});
    return least;
}

// The album on show in the editor, and photos of each shape to drop or to
// make groups of.
class AlbumOnShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = std::make_unique<CountingPreferences>();
        m_savedPrefs = appContext().prefs;
        appContext().prefs = prefs.get();
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        host.album = &album;
        OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{W, H, 0, 300}); });
        ModuleImage::Retina = 1.0;
        panel = std::make_unique<ccZeel>();
        panel->resize(1400, 900);
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&host);
        spread = Spread::create();
        spread->vqp = &album;
        album.Spreads << spread;
        panel->currentSpread = spread;
        panel->DrawPreview(true, -1);
        // One small picture of each shape; every photo dropped is a file of
        // its own linking to one, so thousands are read in a moment.
        // Photos wider than high are red, higher than wide blue.
        const struct {
            const char* file;
            int width, height;
        } pictures[] = {{"landscape.jpg", 30, 20}, {"portrait.jpg", 20, 30}, {"panorama.jpg", 80, 20}, {"tall.jpg", 20, 80}};
        for (const auto& picture : pictures) {
            QImage image(picture.width, picture.height, QImage::Format_RGB32);
            image.fill(picture.width > picture.height ? QColor(220, 30, 30) : QColor(30, 30, 220));
            ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(picture.file)), "JPG"));
        }
    }
    void TearDown() override
    {
        UndoEditorLink::install(nullptr);
        panel.reset();
        OpenAlbum::install({});
        appContext().prefs = m_savedPrefs;
    }

    static bool portraitAt(Shape shape, qsizetype i)
    {
        return shape == Shape::Portrait || (shape == Shape::Mixed && i % 2 == 1);
    }

    // The picture the i-th photo of the shape links to.
    static QString pictureAt(Shape shape, qsizetype i)
    {
        switch (shape) {
        case Shape::Panorama: return QStringLiteral("panorama.jpg");
        case Shape::TallPanorama: return QStringLiteral("tall.jpg");
        case Shape::PanoramasAndPortraits:
            return i % 2 == 0 ? QStringLiteral("panorama.jpg") : QStringLiteral("portrait.jpg");
        case Shape::TallPanoramasAndLandscapes:
            return i % 2 == 0 ? QStringLiteral("tall.jpg") : QStringLiteral("landscape.jpg");
        default:
            return portraitAt(shape, i) ? QStringLiteral("portrait.jpg") : QStringLiteral("landscape.jpg");
        }
    }

    // The shapes (width / height) whose grid gives the least cells of the
    // photos of the shape, and whether they are all of one shape.
    static std::vector<double> narrowestOf(Shape shape)
    {
        switch (shape) {
        case Shape::Landscape: return {1.5};
        case Shape::Portrait:
        case Shape::Mixed: return {2.0 / 3};
        case Shape::Panorama: return {4};
        case Shape::TallPanorama:
        case Shape::TallPanoramasAndLandscapes: return {0.25};
        case Shape::PanoramasAndPortraits: return {4, 2.0 / 3};
        }
        return {1};
    }
    static bool ofOneShape(Shape shape)
    {
        return shape == Shape::Landscape || shape == Shape::Portrait || shape == Shape::Panorama
               || shape == Shape::TallPanorama;
    }

    // count photo files of the shape, named afresh for each drop.
    QStringList photos(qsizetype count, Shape shape)
    {
        QStringList files;
        const QString prefix = QStringLiteral("p%1_").arg(m_made++);
        for (qsizetype i = 0; i < count; ++i) {
            const QString file = dir.filePath(prefix + QString::number(i) + QStringLiteral(".jpg"));
            EXPECT_TRUE(QFile::link(dir.filePath(pictureAt(shape, i)), file));
            files << file;
        }
        return files;
    }

    // A drag out of the strip entering the canvas at the spread point,
    // moving there and dropped; more than 40 photos are added whole.
    void dropAt(QPointF at, const QStringList& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        data.setData(QStringLiteral("application/x-folvane-strip-cells"), QByteArray("1"));
        if (files.size() > 40)
            answers.pushYes();
        const QPoint point(int(spread->spreadRTLeft + at.x()), int(spread->spreadRTTop + at.y()));
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->CanvasPreview(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->CanvasPreview(), &move);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->CanvasPreview(), &drop);
        ASSERT_TRUE(waitForDropsHandled());
    }

    // The group of one photo the photographer put on the left page, free
    // of its page, `width` wide, at `place`, with gaps of `gap`.
    ZeelGroupPtr groupOfOne(double width, Shape shape, Place place = Place::OnItsPage, double gap = kGap)
    {
        dropAt(QPointF(spread->spreadRTWidth / 6, spread->spreadRTHeight / 2), photos(1, shape));
        EXPECT_EQ(spread->ZeelGroups.size(), 1);
        if (spread->ZeelGroups.size() != 1)
            return nullptr;
        const ZeelGroupPtr group = spread->ZeelGroups.first();
        group->persistMaxPage = group->persistMaxSpread = false;
        group->shouldCenterAfterPositioning = group->shouldCenterToSpreadAfterPositioning = false;
        group->margin = gap;
        group->t->setMarginWidth(gap);
        group->left = 300;
        group->top = 300;
        group->setWidth(width);
        group->SetWidthAndCheckZGHeightBounds(100, H);
        group->setDrawMaxVert(false);
        // Held to the page's height, a tall photo's group is narrower than
        // asked.
        if (place == Place::HalfOffLeft)
            group->left = -group->width() / 2;
        if (place == Place::OffTheTop)
            group->top = -group->height() / 3;
        panel->DrawPreview(true, -1);
        panel->addUndoState(ModuleUndoRedo::kBeginningState);
        return group;
    }

    // Drops `count` photos where the row says; the group or groups it made
    // or changed, and the frame the group dropped on stood in before.
    QList<ZeelGroupPtr> drop(Onto onto, qsizetype count, Shape shape, double width, QRectF& before,
                             QByteArray* designBefore = nullptr, Place place = Place::OnItsPage, double gap = kGap)
    {
        spread->ZeelGroups.clear();
        answers.clear();
        before = QRectF();
        const QStringList files = photos(count, shape);
        if (!ontoAGroup(onto))
            panel->addUndoState(ModuleUndoRedo::kBeginningState);
        const auto noteDesign = [&] {
            if (designBefore)
                *designBefore = FolvaneProject::spreadDocument(*spread);
        };
        switch (onto) {
        case Onto::Add:
        case Onto::Replace: {
            const ZeelGroupPtr group = groupOfOne(width, ofOneShape(shape) ? shape : Shape::Landscape, place, gap);
            if (!group)
                return {};
            before = QRectF(group->left, group->top, group->width(), group->height());
            noteDesign();
            // On the photo's lower half (it joins) or upper half (in its
            // place), halfway between its middle and its edge the canvas
            // shows.
            const Layer& photo = *group->baseLayer->sublayers.first();
            const double s = group->runTimeScale();
            const QRectF drawn(group->runTimeLeft() + photo.left * s, group->runTimeTop() + photo.top * s,
                               photo.Width * s, photo.Height * s);
            const QRectF shown = drawn.intersected(QRectF(0, 0, spread->spreadRTWidth, spread->spreadRTHeight));
            dropAt(QPointF(shown.center().x(), (drawn.center().y() + (onto == Onto::Add ? shown.bottom() : shown.top())) / 2),
                   files);
            return {group};
        }
        case Onto::NoZone:
            noteDesign();
            // The drop handed over without a zone (a drop on a text group,
            // or on a line between two thirds).
            AddImages::addImageToSpread(panel->dropsHost(), files, nullptr, QPoint(), QString());
            return spread->ZeelGroups;
        default: {
            noteDesign();
            const double x = onto == Onto::WestCoast ? 1.0 / 6 : onto == Onto::EastCoast ? 5.0 / 6 : 0.5;
            const double y = onto == Onto::NorthPrairies ? 0.25 : onto == Onto::Prairies ? 0.75 : 0.5;
            dropAt(QPointF(spread->spreadRTWidth * x, spread->spreadRTHeight * y), files);
            return spread->ZeelGroups;
        }
        }
    }

    // The area a group made by the drop is kept to.
    static QRectF areaOf(Onto onto, const ZeelGroup& group)
    {
        if (onto == Onto::Prairies || onto == Onto::NoZone || group.persistMaxSpread)
            return QRectF(0, 0, W, H);
        return QRectF(group.left + group.width() / 2 < W / 2 ? 0 : W / 2, 0, W / 2, H);
    }

    std::unique_ptr<CountingPreferences> prefs;
    AlbumEditorHost host;
    FolvaneProject album;
    std::unique_ptr<ccZeel> panel;
    SpreadPtr spread;
    QTemporaryDir dir;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    int m_made = 0;
};

class PhotosSeen : public AlbumOnShow, public ::testing::WithParamInterface<Onto> {};
class PhotosSeenOnPixels : public AlbumOnShow {};

std::string shapeText(const ZeelGroup& group)
{
    return group.LayoutCode.left(40).toStdString() + ": " + std::to_string(group.left) + ", "
        + std::to_string(group.top) + " + " + std::to_string(group.width()) + " x " + std::to_string(group.height());
}

TEST_P(PhotosSeen, EveryPhotoOfEveryCountShapeAndWidthIsDrawnInACellItIsSeenIn)
{
    const Onto onto = GetParam();
    const auto row = [&](qsizetype count, Shape shape, double width, Place place, double gap) {
        SCOPED_TRACE(testing::Message() << count << " photos " << nameOf(onto) << ", shape " << int(shape) << ", "
                                        << width << " wide, place " << int(place) << ", gaps of " << gap);
        QRectF before;
        const QList<ZeelGroupPtr> groups = drop(onto, count, shape, width, before, nullptr, place, gap);
        ASSERT_FALSE(groups.isEmpty());
        qsizetype held = 0;
        for (const ZeelGroupPtr& group : groups) {
            held += group->itemCount();
            const QString given = group->LayoutCode;
            // The print: the group drawn at its own size.
            const QHash<const Layer*, QSizeF> printed =
                group->printCells(std::lround(group->width()), std::lround(group->height()));
            ASSERT_EQ(printed.size(), group->itemCount()) << shapeText(*group);
            const double least = leastOf(printed);
            const bool even = ModuleImage::isEvenColumns(given, group->itemCount());
            const bool theDropsOwn = ontoAGroup(onto)
                                         ? given == ModuleImage::getDefaultLayoutString(group->itemCount())
                                         : ModuleImage::builtInCandidates(group->itemCount()).contains(given)
                                               || given == ModuleImage::getDefaultLayoutString(group->itemCount());
            EXPECT_TRUE(theDropsOwn || even) << shapeText(*group);
            // Seen: or, where no grid of that many photos with those gaps
            // shows them on the page, an even one on it.
            const QRectF area = ontoAGroup(onto) ? QRectF(0, 0, W / 2, H) : areaOf(onto, *group);
            double seenAtMost = H;
            for (const double narrowest : narrowestOf(shape))
                seenAtMost = std::min(
                    seenAtMost, mostAGridGives(group->itemCount(), narrowest, area.width(), area.height(), gap));
            if (seenAtMost >= DrawnCells::kLeastSeen + 1) {
                EXPECT_GE(least, DrawnCells::kLeastSeen) << shapeText(*group);
            } else {
                EXPECT_TRUE(even) << shapeText(*group);
                EXPECT_GE(std::max(group->width() / area.width(), group->height() / area.height()), 0.99)
                    << "fills its page one way: " << shapeText(*group);
            }
            // Not much smaller than the same photos laid out evenly in the
            // box the group had (a new group: its area) give them, worked
            // out on paper for photos of one shape. The paper's columns end
            // where they end; a layout's are as high as each other, which
            // gaps wider than the default leave no room for beside a
            // narrow box's photos.
            if (ofOneShape(shape) && gap <= kGap && seenAtMost >= DrawnCells::kLeastSeen + 1) {
                const QRectF box = ontoAGroup(onto) ? before : area;
                const double evenGives =
                    mostAGridGives(group->itemCount(), narrowestOf(shape).front(), box.width(), box.height(), gap);
                EXPECT_GE(least, DrawnCells::kShareOfEven * 0.9 * evenGives)
                    << "even in " << box.width() << " x " << box.height() << " gives " << evenGives << ": "
                    << shapeText(*group);
            }
            // The even layout a drop on a group gives never shrinks the
            // group below the box it had, and stands on its page.
            if (ontoAGroup(onto) && even && !theDropsOwn) {
                EXPECT_GE(std::max(group->width() / before.width(), group->height() / before.height()), 0.99)
                    << shapeText(*group);
                EXPECT_GE(group->left, -1) << shapeText(*group);
                EXPECT_GE(group->top, -1) << shapeText(*group);
                EXPECT_LE(group->left + group->width(), W / 2 + 1) << shapeText(*group);
                EXPECT_LE(group->top + group->height(), H + 1) << shapeText(*group);
            }
            // Where it stands: every photo shows on the spread, in print
            // (its cell from the group's corner) and on the canvas.
            if (seenAtMost >= DrawnCells::kLeastSeen + 1) {
                const QRectF album(0, 0, W, H);
                for (const QRectF& cell : GroupCells::drawnCells(*group)) {
                    const QRectF shown = cell.translated(group->left, group->top).intersected(album);
                    EXPECT_GE(shown.isEmpty() ? 0 : std::min(shown.width(), shown.height()), DrawnCells::kLeastSeen)
                        << "in print at " << cell.x() << ", " << cell.y() << " of " << shapeText(*group);
                }
                const QRectF canvas(0, 0, spread->spreadRTWidth, spread->spreadRTHeight);
                const double seenOnCanvas = DrawnCells::kLeastSeen * spread->spreadRTScale - 1;
                for (const LayerPtr& item : group->baseLayer->sublayers) {
                    const QRectF shown =
                        QRectF(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                               item->Height)
                            .intersected(canvas);
                    EXPECT_GE(shown.isEmpty() ? 0 : std::min(shown.width(), shown.height()), seenOnCanvas)
                        << "on the canvas at " << item->left << ", " << item->top << " of " << shapeText(*group);
                }
            }
            // The canvas: the cells it last drew the photos in, at its
            // scale (its gaps rounded to whole pixels).
            double leastOnCanvas = H;
            for (const LayerPtr& item : group->baseLayer->sublayers)
                leastOnCanvas = std::min({leastOnCanvas, item->Width, item->Height});
            const double scale = spread->spreadRTScale;
            EXPECT_GE(leastOnCanvas, std::min(least, DrawnCells::kLeastSeen) * scale - 1) << shapeText(*group);
        }
        EXPECT_EQ(held, count + (onto == Onto::Add ? 1 : 0));
    };

    QList<qsizetype> counts;
    for (qsizetype n = 1; n <= 60; ++n)
        counts << n;
    counts << 100 << 150 << 600 << 1000 << 1296 << 5000;
    for (const qsizetype count : counts)
        for (const Shape shape : {Shape::Landscape, Shape::Portrait, Shape::Mixed})
            for (const double width : {300.0, 2400.0}) {
                if (!ontoAGroup(onto) && width > 300)
                    continue; // a new group has no width of its own
                // Thousands of photos join a group one by one, the group
                // laid out after each (seconds each): one shape and width.
                if (ontoAGroup(onto) && count >= 5000
                    && (onto == Onto::Add ? shape != Shape::Landscape || width > 300
                                          : shape != Shape::Mixed || width < 2400))
                    continue;
                row(count, shape, width, Place::OnItsPage, kGap);
            }
    // Panoramas of both turns, alone and among photos of the other turn;
    // onto a group, also with no gaps and wide ones, and onto groups that
    // bleed off their page.
    const Shape panoramas[] = {Shape::Panorama, Shape::TallPanorama, Shape::PanoramasAndPortraits,
                               Shape::TallPanoramasAndLandscapes};
    const struct {
        Place place;
        double gap;
    } stands[] = {{Place::OnItsPage, kGap}, {Place::OnItsPage, 0}, {Place::OnItsPage, 200},
                  {Place::HalfOffLeft, kGap}, {Place::OffTheTop, kGap}};
    for (const qsizetype count : {1, 2, 3, 5, 8, 13, 20, 37, 61, 100, 150})
        for (const auto& [place, gap] : stands) {
            if (!ontoAGroup(onto) && (place != Place::OnItsPage || gap != kGap))
                continue; // a new group stands where its zone puts it, in the default style
            for (const double width : {300.0, 2400.0}) {
                if (!ontoAGroup(onto) && width > 300)
                    continue;
                for (const Shape shape : panoramas)
                    row(count, shape, width, place, gap);
                if (place != Place::OnItsPage || gap != kGap)
                    for (const Shape shape : {Shape::Landscape, Shape::Portrait, Shape::Mixed})
                        row(count, shape, width, place, gap);
            }
        }
    // Gaps of 200 pixels leave no room on a page for 600 photos however
    // they are laid out.
    if (ontoAGroup(onto))
        for (const double width : {300.0, 2400.0})
            row(600, Shape::Landscape, width, Place::OnItsPage, 200);
}

// A row of each kind checked on the pixels the print is made of and the
// canvas shows: each photo's cell, as the output render draws the spread at
// the album's size from a copy of it, is the cell the layout gives the
// group at its own size and shows the photo at its centre, and so does the
// canvas's picture at its scale. Drawing the canvas again changes nothing
// of the design (a save then writes what the screen shows), and Undo gives
// back the spread as it stood before the drop.
TEST_F(PhotosSeenOnPixels, APrintAndTheCanvasShowEveryPhotoInTheCellItIsLaidOutIn)
{
    const struct {
        const char* what;
        Onto onto;
        qsizetype count;
        Shape shape;
        double width;
        Place place = Place::OnItsPage;
    } rows[] = {
        {"3 photos in place of a group's one, 2,400 wide: the default layout", Onto::Replace, 3, Shape::Landscape, 2400},
        {"37 portraits joining a group 2,400 wide: the default layout, taller", Onto::Add, 37, Shape::Portrait, 2400},
        {"41 photos joining a group 300 wide: the even layout, grown", Onto::Add, 41, Shape::Landscape, 300},
        {"1,296 photos in place of a group's one, 2,400 wide: the even layout on the page", Onto::Replace, 1296,
         Shape::Landscape, 2400},
        {"150 photos of both shapes across the spread", Onto::Prairies, 150, Shape::Mixed, 300},
        {"33 portraits joining a group 300 wide: the default layout, held to the page's height on it", Onto::Add, 33,
         Shape::Portrait, 300},
        {"13 panoramas among portraits joining a group half off its page: the default layout, on it", Onto::Add, 13,
         Shape::PanoramasAndPortraits, 2400, Place::HalfOffLeft},
    };
    auto undoEditor = std::make_shared<UndoEditor>();
    undoEditor->currentGroup = [this] { return panel->currentZG; };
    undoEditor->setCurrentGroup = [this](const ZeelGroupPtr& g) { panel->currentZG = g; };
    UndoEditorLink::install(undoEditor);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QRectF before;
        QByteArray designBefore;
        const QList<ZeelGroupPtr> groups =
            drop(row.onto, row.count, row.shape, row.width, before, &designBefore, row.place);
        ASSERT_FALSE(groups.isEmpty());
        const QByteArray designAfter = FolvaneProject::spreadDocument(*spread);
        ASSERT_NE(designAfter, designBefore);

        // The canvas, as the drop's end drew it.
        const QImage canvas = spread->buffer.copy();
        ASSERT_FALSE(canvas.isNull());
        for (const ZeelGroupPtr& group : groups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                const QRectF cell(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                                  item->Height);
                if (cell.width() < 3 || cell.height() < 3)
                    continue; // smoothed into the gaps about it at this scale
                // The photo, or the mark over it that says its file has too
                // few pixels for its cell: for the most part no longer the
                // white of the gaps and the ground.
                int drawn = 0;
                for (const double fx : {0.25, 0.5, 0.75})
                    for (const double fy : {0.25, 0.5, 0.75}) {
                        const QColor shown = canvas.pixelColor(
                            QPointF(cell.left() + cell.width() * fx, cell.top() + cell.height() * fy).toPoint());
                        drawn += 255 - std::min({shown.red(), shown.green(), shown.blue()}) > 60 ? 1 : 0;
                    }
                EXPECT_GE(drawn, 5) << "on the canvas at " << cell.center().x() << ", " << cell.center().y();
            }

        // The print: a copy rendered at the album's size, as a zeel makes it.
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*spread);
        ASSERT_TRUE(copy->prepareForZeel(true));
        const QImage print = SpreadRender::getPicture(*copy, W, H, true, -1, 0, false).copy();
        ASSERT_EQ(print.size(), QSize(int(W), int(H)));
        ASSERT_EQ(copy->ZeelGroups.size(), groups.size());
        for (qsizetype g = 0; g < groups.size(); ++g) {
            ZeelGroup& group = *groups.at(g);
            const ZeelGroup& printed = *copy->ZeelGroups.at(g);
            const QHash<const Layer*, QSizeF> laidOut =
                group.printCells(std::lround(group.width()), std::lround(group.height()));
            ASSERT_EQ(printed.itemCount(), group.itemCount());
            for (qsizetype i = 0; i < printed.itemCount(); ++i) {
                const Layer& item = *printed.baseLayer->sublayers.at(i);
                const QSizeF expected = laidOut.value(group.baseLayer->sublayers.at(i).get());
                EXPECT_NEAR(item.Width, expected.width(), 1) << i;
                EXPECT_NEAR(item.Height, expected.height(), 1) << i;
                EXPECT_GE(std::min(item.Width, item.Height), DrawnCells::kLeastSeen) << i;
                const QRectF cell(printed.runTimeLeft() + item.left, printed.runTimeTop() + item.top, item.Width,
                                  item.Height);
                const QColor shown = print.pixelColor(cell.center().toPoint());
                const bool portrait = item.Height > item.Width;
                EXPECT_GT(portrait ? shown.blue() - shown.red() : shown.red() - shown.blue(), 100)
                    << "in print at " << cell.center().x() << ", " << cell.center().y();
            }
        }

        // Drawn again, the design is what the drop left.
        panel->DrawPreview(true, -1);
        EXPECT_EQ(FolvaneProject::spreadDocument(*spread), designAfter);
        ModuleUndoRedo::undo(spread.get());
        EXPECT_EQ(FolvaneProject::spreadDocument(*spread), designBefore);
    }
}

// The commands that bring a group to a new count otherwise than a drop.
enum class Command { Delete, BreakOut, Merge, ColourBox, HandOnForward, HandOnBackward };

// Groups made as a drop makes them (the default style), laid out as the
// photographer left them, and the commands run on them as the canvas's
// menus, its release and the tool panel run them.
class GroupsOnShow : public AlbumOnShow {
protected:
    // A group of `count` photos of the shape, `width` wide at `at` on the
    // left page: an even grid of about as many columns as rows of photos, or
    // `layout`.
    ZeelGroupPtr groupOf(qsizetype count, Shape shape, double width, QPointF at = QPointF(300, 300),
                         const QString& layout = QString())
    {
        const QImage landscape(dir.filePath(QStringLiteral("landscape.jpg")));
        const QImage portrait(dir.filePath(QStringLiteral("portrait.jpg")));
        const ZeelGroupPtr g = NewGroups::fromStyle(*panel->defaultTemplate);
        g->left = at.x();
        g->top = at.y();
        g->setWidth(width);
        const QStringList files = photos(count, shape);
        QList<ZeelGroup::NewImage> images;
        for (qsizetype i = 0; i < count; ++i)
            images << ZeelGroup::NewImage{portraitAt(shape, i) ? portrait : landscape, files.at(i), {}};
        g->addImages(images);
        const double perColumn = shape == Shape::Portrait ? 1.5 : shape == Shape::Mixed ? 1.0 : 1 / 1.5;
        g->LayoutCode = layout.isEmpty()
                            ? ModuleImage::evenColumns(count, std::max<qint64>(2, std::llround(std::ceil(
                                                                                   std::sqrt(double(count) / perColumn)))))
                            : layout;
        g->setDrawMaxVert(false);
        g->setWidth(width);
        g->SetWidthAndCheckZGHeightBounds(100, H);
        g->setDrawMaxVert(false);
        spread->ZeelGroups.append(g);
        spread->ResetZGIndexes();
        return g;
    }

    // Runs the command so that the group it leaves holds `count` photos (a
    // group of `count` + 1 loses one, `count` - 3 take three in, ...): the
    // groups whose count it changed, and the frame the measured one stood in
    // before. The spread's design before is kept in `designBefore`; the
    // command's undo label in `label`. Mix it Up hands one on from a group
    // of two, or of `others` beside it on the right page.
    QList<ZeelGroupPtr> run(Command command, qsizetype count, Shape shape, double width, QRectF& before,
                            QByteArray& designBefore, QString& label, qsizetype others = 0)
    {
        spread->ZeelGroups.clear();
        answers.clear();
        panel->currentZG.reset();
        ZeelGroupPtr measured, other;

        switch (command) {
        case Command::Delete:
        case Command::BreakOut:
            measured = groupOf(count + 1, shape, width);
            break;
        case Command::Merge:
            measured = groupOf(count - 3, shape, width);
            other = groupOf(3, shape, 1200, QPointF(4500, 300));
            break;
        case Command::ColourBox:
            measured = groupOf(count - 1, shape, width);
            break;
        case Command::HandOnForward:
            other = others > 0 ? groupOf(others, shape, width, QPointF(3900, 300))
                               : groupOf(2, shape, 1200, QPointF(300, 2600));
            measured = groupOf(count - 1, shape, width);
            break;
        case Command::HandOnBackward:
            measured = groupOf(count - 1, shape, width);
            other = others > 0 ? groupOf(others, shape, width, QPointF(3900, 300))
                               : groupOf(2, shape, 1200, QPointF(300, 2600));
            break;
        }
        panel->DrawPreview(true, -1);
        panel->addUndoState(ModuleUndoRedo::kBeginningState);
        designBefore = FolvaneProject::spreadDocument(*spread);
        before = QRectF(measured->left, measured->top, measured->width(), measured->height());
        panel->currentZG = measured;
        switch (command) {
        case Command::Delete:
            label = QStringLiteral("Removing Image");
            panel->deleteLayerFromZG(measured, count / 2);
            panel->DrawPreview(true, -1);
            return {measured};
        case Command::BreakOut:
            label = QStringLiteral("Removing Image");
            panel->removeLayerFromZGandAddZG(measured, count / 2);
            panel->DrawPreview(true, -1);
            return {measured};
        case Command::Merge:
            // As the release after the drag of the other group over it.
            label = UndoLabels::kDraggingItem;
            measured->dragHoverAddImageFromSpread = true;
            panel->setCurrentZeelGroup(spread->placeOf(other), false, false, -1.0);
            panel->mergeZGs();
            panel->addUndoState(label);
            return {measured};
        case Command::ColourBox:
            label = QStringLiteral("Add Color Box to ZG");
            answers.pushColour(QColor(20, 200, 20));
            panel->ActionAddColorBox();
            return {measured};
        case Command::HandOnForward:
        case Command::HandOnBackward:
            // The design mode, two groups selected: the other hands one on.
            label = command == Command::HandOnForward ? QStringLiteral("Mixitup (Change Designs)")
                                                      : QStringLiteral("Mixitup (Change Designs) Back");
            measured->selected = other->selected = true;
            panel->zgMixItUpStart = panel->zgMixItUpReverse = MixItUp::kNoPosition;
            if (command == Command::HandOnForward)
                panel->shuffleimages(false);
            else
                panel->shuffleBackwards();
            return {measured, other};
        }
        return {};
    }

    void SetUp() override
    {
        AlbumOnShow::SetUp();
        undoEditor = std::make_shared<UndoEditor>();
        undoEditor->currentGroup = [this] { return panel->currentZG; };
        undoEditor->setCurrentGroup = [this](const ZeelGroupPtr& g) { panel->currentZG = g; };
        UndoEditorLink::install(undoEditor);
    }

    // The words about photos too small to be seen the program has told.
    int unseenWords() const
    {
        int told = 0;
        for (const Question& q : answers.asked())
            told += q.kind == Question::Kind::Notice && q.text.contains(QStringLiteral("too small to be seen")) ? 1 : 0;
        return told;
    }

    std::shared_ptr<UndoEditor> undoEditor;
};

class PhotosSeenAfter : public GroupsOnShow, public ::testing::WithParamInterface<Command> {};

// A command that brings a group to a new count leaves every photo of it in a
// cell it is seen in, not much smaller than the same photos laid out evenly
// in the box the group had, wherever its page can show that many photos:
// the command's own layout (the default of the new count) where it does so,
// the design nearest the group's shape or the even layout elsewhere, and
// the even layout over the whole page where no smaller box shows them (a
// group that stood as a hairline before). The group stays on the album, the
// canvas draws what the print does, and Undo gives back the spread as it
// stood.
TEST_P(PhotosSeenAfter, EveryPhotoOfTheGroupItLeavesIsDrawnInACellItIsSeenIn)
{
    const Command command = GetParam();
    for (const qsizetype count : {4, 7, 13, 37, 41, 61, 100, 150, 600, 1296})
        for (const Shape shape : {Shape::Landscape, Shape::Portrait, Shape::Mixed})
            for (const double width : {300.0, 2400.0}) {
                SCOPED_TRACE(testing::Message() << count << " photos, shape " << int(shape) << ", " << width
                                                << " wide");
                QRectF before;
                QByteArray designBefore;
                QString label;
                const QList<ZeelGroupPtr> groups = run(command, count, shape, width, before, designBefore, label);
                ASSERT_FALSE(groups.isEmpty());
                ASSERT_EQ(groups.first()->itemCount(), count);
                ASSERT_EQ(spread->History.at(spread->History.lastIndex())->Description, label);
                for (const ZeelGroupPtr& group : groups) {
                    const qsizetype n = group->itemCount();
                    const QString given = group->LayoutCode;
                    const QHash<const Layer*, QSizeF> printed =
                        group->printCells(std::lround(group->width()), std::lround(group->height()));
                    ASSERT_EQ(printed.size(), n) << shapeText(*group);
                    const double least = leastOf(printed);
                    const bool even = ModuleImage::isEvenColumns(given, n);
                    const bool own = given == ModuleImage::getDefaultLayoutString(n);
                    const bool nearestShape = ModuleImage::builtInCandidates(n).contains(given)
                                              || ModuleImage::gridLayouts(n).contains(given);
                    EXPECT_TRUE(own || even || nearestShape) << shapeText(*group);
                    // A few photos in a wide group keep the layout their
                    // command gives them (in a narrow one the default
                    // designs' columns beside one large photo leave the
                    // small ones unseen: "3|1|3" 300 wide draws them 6
                    // pixels high).
                    if (n <= 13 && width > 300)
                        EXPECT_TRUE(own) << shapeText(*group);
                    // Seen, or an even grid over its page where no grid of
                    // that many photos with those gaps shows them there (a
                    // colour box is square: the narrowest of its cells).
                    const bool mixed = shape == Shape::Mixed || command == Command::ColourBox;
                    const double narrowest = shape == Shape::Landscape && !mixed ? 1.5 : shape == Shape::Landscape ? 1.0 : 2.0 / 3;
                    const double seenAtMost = mostAGridGives(n, narrowest, W / 2, H);
                    if (seenAtMost >= DrawnCells::kLeastSeen + 1) {
                        EXPECT_GE(least, DrawnCells::kLeastSeen) << shapeText(*group);
                    } else {
                        EXPECT_TRUE(even) << shapeText(*group);
                        EXPECT_GE(std::max(group->width() / (W / 2), group->height() / H), 0.99)
                            << "fills its page one way: " << shapeText(*group);
                    }
                    // Not much smaller than an even grid of the same photos
                    // in the box the group had, worked out on paper.
                    if (!mixed && group == groups.first() && seenAtMost >= DrawnCells::kLeastSeen + 1) {
                        const double evenGives = mostAGridGives(n, narrowest, before.width(), before.height());
                        EXPECT_GE(least, DrawnCells::kShareOfEven * 0.9 * evenGives)
                            << "even in " << before.width() << " x " << before.height() << " gives " << evenGives
                            << ": " << shapeText(*group);
                    }
                    // A design given in place of the command's own stands on
                    // the album (its own keeps its left and top).
                    if (!own) {
                        EXPECT_GE(group->left, -1) << shapeText(*group);
                        EXPECT_GE(group->top, -1) << shapeText(*group);
                        EXPECT_LE(group->left + group->width(), W + 1) << shapeText(*group);
                        EXPECT_LE(group->top + group->height(), H + 1) << shapeText(*group);
                    }
                    double leastOnCanvas = H;
                    for (const LayerPtr& item : group->baseLayer->sublayers)
                        leastOnCanvas = std::min({leastOnCanvas, item->Width, item->Height});
                    EXPECT_GE(leastOnCanvas, std::min(least, DrawnCells::kLeastSeen) * spread->spreadRTScale - 1)
                        << shapeText(*group);
                }
                // Every page here shows its photos: no word of photos unseen.
                QCoreApplication::processEvents();
                EXPECT_EQ(unseenWords(), 0);
                // Undo gives back the spread as it stood (taking back a
                // group of hundreds reads each photo's picture again: the
                // smaller groups show it).
                if (count <= 150) {
                    ModuleUndoRedo::undo(spread.get());
                    EXPECT_EQ(FolvaneProject::spreadDocument(*spread), designBefore);
                }
            }
}

// A group an album kept from before as a hairline (1,999 photos in four
// columns held to the page's height, 123 pixels wide, every photo under a
// pixel): one photo deleted, its box reaches across its page's height and
// grows no larger in its shape, yet its page shows the photos laid out
// evenly over it. The group takes that, every photo seen.
TEST_F(GroupsOnShow, AHairlineGroupWhoseCountChangesTakesItsWholePage)
{
    const ZeelGroupPtr group = groupOf(1999, Shape::Landscape, 123, QPointF(300, 0),
                                       QStringLiteral("500|500|500|499"));
    // Its gaps alone reach far past the page: the album holds it cut to it.
    group->setHeight(H);
    ASSERT_LT(leastOf(group->printCells(std::lround(group->width()), std::lround(group->height()))), 1);
    panel->DrawPreview(true, -1);
    panel->currentZG = group;
    panel->deleteLayerFromZG(group, 7);
    ASSERT_EQ(group->itemCount(), 1998);
    EXPECT_TRUE(ModuleImage::isEvenColumns(group->LayoutCode, 1998)) << shapeText(*group);
    EXPECT_GE(leastOf(group->printCells(std::lround(group->width()), std::lround(group->height()))),
              DrawnCells::kLeastSeen)
        << shapeText(*group);
    EXPECT_GE(std::max(group->width() / (W / 2), group->height() / H), 0.99) << shapeText(*group);
    EXPECT_LE(group->left + group->width(), W / 2 + 1) << shapeText(*group);
    QCoreApplication::processEvents();
    EXPECT_EQ(unseenWords(), 0);
}

// Where no design of its page can show a group's photos (5,000 photos with
// gaps of 50 pixels come out under a pixel each whatever the layout), the
// command that left them so says it once, when it has ended (its undo
// state recorded), naming how many, how small, the gaps, and what to do;
// where the page can show them, nothing is said. The group is left evenly
// over its whole page, the best it allows. Mix it Up handing one on between
// two such groups names both in one word.
TEST_F(GroupsOnShow, TheWordOfPhotosNoDesignCanShowComesOnceAtTheCommandsEnd)
{
    const struct {
        const char* what;
        std::optional<Command> command; // none: the photos dropped on the left page
        qsizetype photos;               // in the group the command leaves
        qsizetype others;               // Mix it Up: the other group's
        int groupsNamed;                // 0: no word
    } rows[] = {
        {"photos dropped on the left page", std::nullopt, 5000, 0, 1},
        {"photos dropped on the left page, seen", std::nullopt, 1296, 0, 0},
        {"one deleted", Command::Delete, 5000, 0, 1},
        {"one deleted, seen", Command::Delete, 1296, 0, 0},
        {"one broken out", Command::BreakOut, 5000, 0, 1},
        {"three merged in", Command::Merge, 5000, 0, 1},
        {"a colour box added", Command::ColourBox, 5000, 0, 1},
        {"Mix it Up hands one on between two such groups", Command::HandOnForward, 5000, 5001, 2},
        {"Mix it Up hands one on to a group that shows its photos", Command::HandOnBackward, 1296, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QString lastStateWhenTold;
        answers.onAsked = [&](const Question& q) {
            if (q.text.contains(QStringLiteral("too small to be seen")))
                lastStateWhenTold = spread->History.at(spread->History.lastIndex())->Description;
        };
        QString label = AddImages::kUndoLabel;
        QList<ZeelGroupPtr> groups;
        if (row.command) {
            QRectF before;
            QByteArray designBefore;
            groups = run(*row.command, row.photos, Shape::Landscape, 3000, before, designBefore, label, row.others);
        } else {
            spread->ZeelGroups.clear();
            answers.clear();
            answers.pushYes(); // more than 40: "Add All"
            dropAt(QPointF(spread->spreadRTWidth / 6, spread->spreadRTHeight / 2), photos(row.photos, Shape::Landscape));
            groups = spread->ZeelGroups;
        }
        // A command run from the canvas or the tools is told of once it
        // has ended: once the events waiting are handled.
        const int toldWithin = unseenWords();
        QCoreApplication::processEvents();
        answers.onAsked = {};
        const int told = unseenWords();
        if (!row.groupsNamed) {
            EXPECT_EQ(told, 0) << answers.askedTexts().join(QStringLiteral(" / ")).left(600).toStdString();
            continue;
        }
        ASSERT_EQ(told, 1) << answers.askedTexts().join(QStringLiteral(" / ")).left(600).toStdString();
        EXPECT_EQ(toldWithin, row.command ? 0 : 1);
        EXPECT_EQ(lastStateWhenTold, label);
        QString word;
        for (const Question& q : answers.asked())
            if (q.text.contains(QStringLiteral("too small to be seen")))
                word = q.text;
        EXPECT_EQ(word.count(QStringLiteral("too small to be seen")), row.groupsNamed) << word.toStdString();
        EXPECT_TRUE(word.contains(QString::number(row.photos) + QStringLiteral(" photos"))) << word.toStdString();
        EXPECT_TRUE(word.contains(QStringLiteral("gaps of 50 pixels"))) << word.toStdString();
        EXPECT_TRUE(word.contains(QStringLiteral("Narrow the Margin, spread the photos over more spreads, or Undo.")))
            << word.toStdString();
        // Left at the best its page allows: evenly over the whole of it.
        for (const ZeelGroupPtr& group : groups) {
            EXPECT_TRUE(ModuleImage::isEvenColumns(group->LayoutCode, group->itemCount())) << shapeText(*group);
            EXPECT_GE(std::max(group->width() / (W / 2), group->height() / H), 0.99) << shapeText(*group);
        }
    }
}

// Mix it Up on one group steps it through the designs the grid offers for
// its count, forward and back: a step passes over the designs that draw
// its photos too small to be seen (the grid of a hundred photos in fifty
// columns of two, 48 pixels high, gaps and nothing else), and still moves.
// Every step leaves each photo's cell seen on the spread in print and on
// the canvas, and Undo takes every step back to the spread as it stood.
TEST_F(GroupsOnShow, MixItUpStepsOnlyToDesignsThatShowThePhotos)
{
    const struct {
        qsizetype count;
        Shape shape;
        double width;
    } rows[] = {{100, Shape::Landscape, 2400}, {100, Shape::Landscape, 1200}, {100, Shape::Portrait, 1200},
                {100, Shape::PanoramasAndPortraits, 2400}, {37, Shape::Mixed, 1200}, {13, Shape::Landscape, 2400}};
    // Each photo's cell seen on the spread, in print and on the canvas.
    const auto seen = [this](ZeelGroup& group) {
        for (const QRectF& cell : GroupCells::drawnCells(group)) {
            const QRectF shown = cell.translated(group.left, group.top).intersected(QRectF(0, 0, W, H));
            if (shown.isEmpty() || std::min(shown.width(), shown.height()) < DrawnCells::kLeastSeen)
                return false;
        }
        for (const LayerPtr& item : group.baseLayer->sublayers)
            if (std::min(item->Width, item->Height) < DrawnCells::kLeastSeen * spread->spreadRTScale - 1)
                return false;
        return true;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " photos, shape " << int(row.shape) << ", " << row.width
                                        << " wide");
        spread->ZeelGroups.clear();
        answers.clear();
        const ZeelGroupPtr group = groupOf(row.count, row.shape, row.width);
        panel->DrawPreview(true, -1);
        panel->addUndoState(ModuleUndoRedo::kBeginningState);
        const QByteArray designBefore = FolvaneProject::spreadDocument(*spread);
        ASSERT_TRUE(seen(*group)) << "as it starts: " << shapeText(*group);
        group->selected = true;
        panel->currentZG = group;
        QSet<QString> designs;
        for (int step = 0; step < 50; ++step) {
            panel->zgMixItUpStart = panel->zgMixItUpReverse = MixItUp::kNoPosition;
            if (step < 25)
                panel->shuffleimages(false);
            else
                panel->shuffleBackwards();
            ASSERT_EQ(spread->ZeelGroups.size(), 1);
            ZeelGroup& now = *spread->ZeelGroups.first();
            designs << now.LayoutCode;
            EXPECT_TRUE(seen(now)) << "step " << step << ": " << shapeText(now);
        }
        EXPECT_GE(designs.size(), 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(unseenWords(), 0);
        // Each step that changed the design is one Undo.
        for (int step = 0; step < 50 && FolvaneProject::spreadDocument(*spread) != designBefore; ++step)
            ModuleUndoRedo::undo(spread.get());
        EXPECT_EQ(FolvaneProject::spreadDocument(*spread), designBefore);
    }
}

std::string commandName(const testing::TestParamInfo<Command>& info)
{
    static const char* const names[] = {"Delete", "BreakOut", "Merge", "ColourBox", "HandOnForward",
                                        "HandOnBackward"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Commands, PhotosSeenAfter,
                         ::testing::Values(Command::Delete, Command::BreakOut, Command::Merge, Command::ColourBox,
                                           Command::HandOnForward, Command::HandOnBackward),
                         commandName);

std::string rowName(const testing::TestParamInfo<Onto>& info)
{
    static const char* const names[] = {"Add", "Replace", "WestCoast", "EastCoast", "Prairies", "NorthPrairies",
                                        "NoZone"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(WhereTheyLand, PhotosSeen,
                         ::testing::Values(Onto::Add, Onto::Replace, Onto::WestCoast, Onto::EastCoast,
                                           Onto::Prairies, Onto::NorthPrairies, Onto::NoZone),
                         rowName);

} // namespace

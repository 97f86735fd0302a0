// A part of the preview's 100 % picture drawn alone: the same pixels as that
// part of the whole print, sharpened or not, and the groups it does not
// meet are never drawn.
#include "PreviewFixture.h"

#include "model/OpenAlbum.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"
#include "output/SpreadZeelAlbum.h"
#include "output/preview/PreviewRender.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <utility>

namespace {
const QSize kPrint(1200, 400);

Sharpening strongSharpening()
{
    Sharpening strong;
    strong.Type = QStringLiteral("Basic");
    strong.amountBasic = 100;
    return strong;
}
} // namespace

class PreviewRegionTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        // The first spread: its group of two photos from (50, 50) 1000 wide,
        // with a margin showing a patterned background between and round
        // them, a second group of one photo overlapping its right end, a
        // background photo and a text box over the top right corner.
        spread = spreads[0];
        QImage pattern(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb(30 * x, 40 * y, 200 - 20 * x));
        const QString patternFile = QDir(dir.path()).filePath(QStringLiteral("pattern.png"));
        ASSERT_TRUE(pattern.save(patternFile));
        spread->ZeelGroups[0]->t->patternPicturePath = patternFile;
        spread->ZeelGroups[0]->margin = 24;
        const SpreadPtr other =
            PhotoSpreads::spreadOf(project, dir.path(), {{"c.jpg", {400, 300}, 1, {0, 0, 1280, 960}}}, 180);
        second = other->ZeelGroups[0];
        second->left = 1000;
        second->top = 180;
        spread->ZeelGroups << second;
        spread->BGimage = Layer::create();
        spread->BGimage->ImagePath = QDir(dir.path()).filePath(QStringLiteral("a.jpg"));
        spread->BGimage->opaqueness = 30;
        auto text = std::make_shared<TextPicture>();
        text->textString = QStringLiteral("Region");
        text->fontSize = 30;
        text->textcol = Color::fromQColor(Qt::black);
        text->left = 1080;
        text->top = 10;
        text->width = 150;
        text->height = 60;
        spread->txt << text;
    }

    // Drawn as the preview draws, on the album placed as it is open.
    const OpenAlbum::StandIn album{OpenAlbum::Size{1200, 400, 0, 100}};
    SpreadPtr spread;
    ZeelGroupPtr second;
};

TEST_F(PreviewRegionTest, ARegionDrawnAloneIsThatPartOfTheWholePrint)
{
    PreviewRender render(*spread, kPrint);
    const Sharpening strong = strongSharpening();
    const QImage whole = render.unsharpened(kPrint);
    const QImage wholeSharp = render.sharpened(kPrint, strong);
    ASSERT_EQ(whole.size(), kPrint);
    ASSERT_FALSE(whole == wholeSharp) << "the photos are sharpened at all";

    const struct {
        const char* what;
        QRect region;
    } cases[] = {
        {"only the background, no group", {0, 0, 40, 40}},
        {"a group's top left corner", {40, 35, 37, 29}},
        {"across both frames of a group", {200, 100, 700, 61}},
        {"where the two groups overlap", {990, 150, 90, 120}},
        {"the second group alone, whole", {995, 175, 190, 200}},
        {"the text box over the background", {1070, 0, 130, 80}},
        {"past the top left edge", {-25, -30, 120, 90}},
        {"past the bottom right edge", {1100, 330, 300, 300}},
        {"one row the spread wide", {0, 211, 1200, 1}},
        {"the last pixel", {1199, 399, 1, 1}},
        {"all of it", {0, 0, 1200, 400}},
    };
    for (const auto& c : cases) {
        const QRect cut = c.region & QRect(QPoint(), kPrint);
        const QImage plain = render.unsharpened(kPrint, c.region);
        ASSERT_EQ(plain.size(), cut.size()) << c.what;
        EXPECT_TRUE(plain == whole.copy(cut)) << c.what << ": unsharpened, byte for byte";
        const QImage sharp = render.sharpened(kPrint, strong, nullptr, c.region);
        EXPECT_TRUE(sharp == wholeSharp.copy(cut)) << c.what << ": sharpened, byte for byte";
    }
    EXPECT_TRUE(render.unsharpened(kPrint, QRect(1200, 0, 10, 10)).isNull()) << "a region off the spread";
}

TEST_F(PreviewRegionTest, AGroupOutsideTheRegionIsNotDrawnUnlessItWillMoveIntoIt)
{
    const QRect left(0, 0, 400, 400);
    {
        const SpreadPtr copy = RenderCopy::takeRenderCopy(*spread);
        copy->ZeelGroups[1]->setRunTimeWidth(-7);
        const QImage part = SpreadRender::getRegion(*copy, 1200, 400, left, true, -1, 0, false);
        ASSERT_EQ(part.size(), left.size());
        EXPECT_GT(copy->ZeelGroups[0]->runTimeWidth(), 0) << "the group in the region is drawn";
        EXPECT_EQ(copy->ZeelGroups[1]->runTimeWidth(), -7) << "the one outside it is not";
    }
    // Asked to stand centred on the spread, the second group moves into the
    // region at this drawing: it is drawn, as the whole print draws it.
    second->shouldCenterToSpreadAfterPositioning = true;
    second->left = 1000;
    const SpreadPtr wholeCopy = RenderCopy::takeRenderCopy(*spread);
    const QImage whole = SpreadRender::getPicture(*wholeCopy, 1200, 400, true, -1, 0, false).copy();
    const SpreadPtr partCopy = RenderCopy::takeRenderCopy(*spread);
    const QRect middle(500, 150, 200, 100);
    const QImage part = SpreadRender::getRegion(*partCopy, 1200, 400, middle, true, -1, 0, false);
    EXPECT_LT(partCopy->ZeelGroups[1]->left, 1000) << "it moved";
    EXPECT_TRUE(part == whole.copy(middle));
}

// What a drawing decodes: a picture fitted to the screen decodes each photo,
// the background too, reduced; a part of the 100 % picture only the photos
// of the frames it meets, at print size.
TEST_F(PreviewRegionTest, APartDecodesOnlyThePhotosOfTheFramesItMeetsAndAFittedPictureDecodesThemReduced)
{
    struct Load {
        QString file;
        bool background;
        int reduction;
    };
    QMutex lock;
    QList<Load> loads;
    const PipelineHooks counted([&](const QString& path, const QString& profile,
                                    const PictureSource::PrintLoad& print) {
        QMutexLocker locked(&lock);
        loads << Load{QFileInfo(path).fileName(), profile == QLatin1String("sRGB"), print.reduction};
    });
    const auto taken = [&] {
        QMutexLocker locked(&lock);
        return std::exchange(loads, {});
    };
    PreviewRender render(*spread, kPrint);
    ASSERT_FALSE(render.unsharpened(QSize(120, 40)).isNull());
    const QList<Load> fitted = taken();
    ASSERT_FALSE(fitted.isEmpty());
    for (const Load& load : fitted)
        EXPECT_GT(load.reduction, 1) << load.file.toStdString() << (load.background ? " (background)" : "");

    // The first group's top left corner: its first frame, a.jpg, alone.
    ASSERT_FALSE(render.sharpened(kPrint, strongSharpening(), nullptr, QRect(40, 35, 37, 29)).isNull());
    QStringList photos;
    for (const Load& load : taken()) {
        EXPECT_EQ(load.reduction, 1) << load.file.toStdString();
        if (!load.background)
            photos << load.file;
    }
    EXPECT_EQ(photos, QStringList{QStringLiteral("a.jpg")});
}

// The warnings of a preview whose fitted picture decodes its photos reduced
// are the print's: a photo printed larger than its pixels is named with the
// same enlargement as the zeel run names it.
TEST_F(PreviewRegionTest, AFittedPreviewTellsThePrintsPixelationWhateverSizeItsPhotosWereDecodedAt)
{
    // A small cut of a large photo (80 x 60 of its 1600 x 1200 pixels) in a
    // frame hundreds of pixels wide.
    const SpreadPtr small = PhotoSpreads::spreadOf(project, dir.path(),
                                                   {{"large.jpg", {1600, 1200}, 1, {600, 450, 64, 48}}}, 700);
    const auto pixelation = [](const QStringList& lines) {
        QStringList found;
        for (const QString& line : lines)
            if (line.contains(QLatin1String("has been scaled to")))
                found << line;
        return found;
    };
    QStringList printed;
    {
        SpreadZeelAlbum album({small}, [](Spread& s, int w, int h) { return SpreadZeelAlbum::printPicture(s, w, h); });
        album.prepareForZeel(0, printed);
    }
    ASSERT_EQ(pixelation(printed).size(), 1) << printed.join('\n').toStdString();

    QMutex lock;
    int reduction = 0;
    const PipelineHooks counted([&](const QString& path, const QString&, const PictureSource::PrintLoad& print) {
        QMutexLocker locked(&lock);
        if (path.endsWith(QLatin1String("large.jpg")))
            reduction = std::max(reduction, print.reduction);
    });
    PreviewRender render(*small, kPrint);
    ASSERT_FALSE(render.unsharpened(QSize(24, 8)).isNull());
    EXPECT_GT(reduction, 1) << "decoded reduced for the fitted picture";
    EXPECT_EQ(pixelation(render.warnings()), pixelation(printed));
}

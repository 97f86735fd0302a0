// The preview's pictures: the zeel run's pixels, sharpened only where the
// zeel run sharpens, made off the GUI thread without touching the editor's
// spread or a running zeel run; and the divider, pan and navigator drags on
// them.
#include "PreviewFixture.h"

#include "app/HandOff.h"
#include "model/ColorPicture.h"
#include "model/TextPicture.h"
#include "output/SpreadZeelAlbum.h"
#include "output/ZeelJob.h"
#include "output/ZeelThread.h"
#include "output/preview/PreviewCanvas.h"
#include "output/preview/PreviewRender.h"
#include "output/preview/WindowPreview.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"

#include <QDir>
#include <QMutex>
#include <QTest>

namespace {
// The zeel run's own rendering of the spread with the stored settings.
QImage zeelRendering(const SpreadPtr& spread, Preferences& prefs, QSize size, const QString& folder,
                     const std::function<void()>& afterStart = {})
{
    ZeelJob job = ZeelJob::fromPreferences(prefs);
    if (afterStart)
        afterStart();
    job.storedMode = QStringLiteral("spreads");
    job.safeName = QStringLiteral("Equal");
    job.zeelFolder = QDir(folder).filePath(QStringLiteral("Equal Zeeled!"));
    job.desktopZeelFolder = job.zeelFolder;
    job.width = size.width();
    job.height = size.height();
    job.dpi = 100;
    QImage printed;
    QMutex lock;
    auto album = std::make_unique<SpreadZeelAlbum>(QList<SpreadPtr>{spread}, [&](Spread& s, int w, int h) {
        QImage picture = SpreadZeelAlbum::printPicture(s, w, h);
        QMutexLocker locked(&lock);
        printed = picture;
        return picture;
    });
    ZeelThread thread;
    thread.prepare(job, std::move(album));
    thread.start();
    HandOff::wait(thread);
    EXPECT_EQ(thread.progress.outcome(), ZeelProgress::Outcome::Finished);
    return printed;
}

bool sameRegion(const QImage& a, const QImage& b, const QRect& region)
{
    return a.copy(region) == b.copy(region);
}
} // namespace

class PreviewRenderTest : public PreviewFixture {
protected:
    // A preview shown and rendered, in the 100 % view when asked (its check
    // box clicked as the photographer does).
    WindowPreview* rendered(bool at100 = false)
    {
        WindowPreview* w = open();
        w->showWindow();
        if (at100)
            viewAt100(w);
        w->Setup();
        EXPECT_TRUE(waitFor([&] { return !w->rendering(); }));
        return w;
    }
    static void viewAt100(WindowPreview* w)
    {
        QTest::mouseClick(w->VQCheckBoxViewAt100(), Qt::LeftButton, {}, QPoint(5, 10));
        ASSERT_TRUE(w->VQCheckBoxViewAt100()->state());
    }
};

TEST_F(PreviewRenderTest, HundredPercentPictureIsTheZeelRunsPixels)
{
    const std::map<QString, QString> settings[] = {
        {{"sharpenBasic", "true"}, {"sharpenAmountv2", "60"}},
        {{"sharpenBasic", "false"}, {"sharpenExpertRadius1", "20000"}, {"sharpenExpertAmount1", "6000"},
         {"sharpenExpertThreshold1", "156"}, {"sharpenExpertRadius2", "4000"}, {"sharpenExpertAmount2", "8500"},
         {"sharpenExpertThreshold2", "0"}},
    };
    for (const auto& stored : settings) {
        storeSettings(stored);
        WindowPreview* w = rendered(true);
        const QImage preview = w->SpreadPictureViewAt100Sharpened;
        const QRect region = w->SpreadPictureViewAt100Region;
        ASSERT_EQ(preview.size(), region.size());
        EXPECT_TRUE(region.contains(QRect(0, 0, std::min(1200, w->CanvasPreview()->width()),
                                          std::min(400, w->CanvasPreview()->height()))));
        const QImage zeel = zeelRendering(spreads[0], *prefs, QSize(1200, 400), dir.path());
        ASSERT_EQ(zeel.format(), preview.format());
        EXPECT_TRUE(zeel.copy(region) == preview) << "byte for byte";
        // It is sharpened at all, and the unsharpened side is not.
        EXPECT_FALSE(w->SpreadPictureViewAt100Original == preview);
        EXPECT_EQ(w->SpreadPictureOriginal.width(), w->CanvasPreview()->width());
        EXPECT_TRUE(w->warnings().join("").contains("color profile"));
        delete w;
    }
}

TEST_F(PreviewRenderTest, TextAndColourItemsStayUnsharpened)
{
    // The first spread gets a colour item beside its photos and a text box.
    SpreadPtr spread = spreads[0];
    LayerPtr colour = Layer::create();
    colour->ImagePath = QStringLiteral("THISISACOLORLAYER=1");
    colour->colorpic = std::make_shared<ColorPicture>();
    colour->colorpic->bgCol = Color::fromQColor(QColor(250, 20, 20));
    colour->colorpic->width = 300;
    colour->colorpic->height = 300;
    spread->ZeelGroups[0]->baseLayer->sublayers << colour;
    spread->ZeelGroups[0]->LayoutCode = QStringLiteral("3/0");
    auto text = std::make_shared<TextPicture>();
    text->textString = QStringLiteral("Hello");
    text->fontSize = 30;
    text->textcol = Color::fromQColor(Qt::black);
    text->left = 1060;
    text->top = 300;
    text->width = 130;
    text->height = 90;
    spread->txt << text;
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "100"}});

    PreviewRender render(*spread, QSize(1200, 400));
    Sharpening strong;
    strong.Type = QStringLiteral("Basic");
    strong.amountBasic = 100;
    const QImage plain = render.unsharpened(QSize(1200, 400));
    const QImage sharp = render.sharpened(QSize(1200, 400), strong);
    ASSERT_EQ(plain.size(), sharp.size());
    // The photos are sharpened; every pixel of the colour box stays.
    EXPECT_FALSE(plain == sharp);
    int red = 0, redChanged = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) == qRgb(250, 20, 20)) {
                ++red;
                redChanged += sharp.pixel(x, y) != plain.pixel(x, y);
            }
    EXPECT_GT(red, 5000);
    EXPECT_EQ(redChanged, 0) << "the colour item is not sharpened";
    const ZeelGroup& group = *spread->ZeelGroups[0];
    const QRect textBox(1060, 300, 130, 90);
    ASSERT_FALSE(textBox.intersects(QRect(int(group.left), int(group.top), int(group.width()), int(group.height()))));
    EXPECT_TRUE(sameRegion(plain, sharp, textBox)) << "nor is the text box";
    // The marks went with the drawing, on the copy only.
    for (const LayerPtr& item : group.baseLayer->sublayers)
        EXPECT_FALSE(item->shouldSharpen);
}

TEST_F(PreviewRenderTest, AZeelRunDuringAPreviewRenderKeepsTheStoredSettings)
{
    // Stored: no sharpening. The preview renders the strongest meanwhile.
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "0"}});
    WindowPreview* w = open();
    viewAt100(w);
    w->currentSharpening->amountBasic = 100;
    w->Setup();
    ASSERT_TRUE(w->rendering());
    const QImage zeel = zeelRendering(spreads[0], *prefs, QSize(1200, 400), dir.path());
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    const QRect region = w->SpreadPictureViewAt100Region;
    ASSERT_FALSE(region.isEmpty());
    EXPECT_TRUE(zeel.copy(region) == w->SpreadPictureViewAt100Original) << "the run did not sharpen";
    EXPECT_FALSE(zeel.copy(region) == w->SpreadPictureViewAt100Sharpened);
    EXPECT_EQ(stored("sharpenAmountv2"), "0");
}

TEST_F(PreviewRenderTest, AZeelRunTakesItsSharpeningAtItsStart)
{
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "0"}});
    const QImage zeel = zeelRendering(spreads[0], *prefs, QSize(1200, 400), dir.path(),
                                      [&] { storeSettings({{"sharpenAmountv2", "100"}}); });
    PreviewRender plain(*spreads[0], QSize(1200, 400));
    EXPECT_TRUE(zeel == plain.unsharpened(QSize(1200, 400))) << "settings stored after the start reach later runs";
}

TEST_F(PreviewRenderTest, ANewerSettingSupersedesTheRenderUnderWay)
{
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "10"}});
    WindowPreview* w = open();
    viewAt100(w);
    w->Setup();
    w->currentSharpening->amountBasic = 90;
    w->Setup();
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    PreviewRender check(*spreads[0], QSize(1200, 400));
    Sharpening latest = *w->currentSharpening;
    const QRect region = w->SpreadPictureViewAt100Region;
    ASSERT_FALSE(region.isEmpty());
    EXPECT_TRUE(check.sharpened(QSize(1200, 400), latest).copy(region) == w->SpreadPictureViewAt100Sharpened);
}

TEST_F(PreviewRenderTest, DividerFollowsDragsWithinThePicture)
{
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "50"}});
    WindowPreview* w = rendered();
    PreviewCanvas* canvas = w->CanvasPreview();
    canvas->repaint();
    EXPECT_EQ(w->dividerSplitter, canvas->width() / 2) << "placed by the first paint";
    // The fitted picture's edges bound the divider.
    const int pictureWidth = w->SpreadPictureOriginal.width();
    const int left = (canvas->width() - pictureWidth) / 2;
    const int y = canvas->height() / 2;
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, y));
    QTest::mouseMove(canvas, QPoint(40, y));
    EXPECT_EQ(w->dividerSplitter, std::max(40, left)) << "a drag anywhere moves it in the fitted view";
    QTest::mouseMove(canvas, QPoint(canvas->width() + 50, y));
    EXPECT_EQ(w->dividerSplitter, left + pictureWidth);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(canvas->width() + 50, y));
    EXPECT_FALSE(w->dividerSplitterGrab);
    // The radio boxes send it to an edge.
    QTest::mouseClick(w->WQRadioBoxSharpened(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(w->dividerSplitter, left);
    EXPECT_FALSE(w->WQRadioBoxOriginal()->state());
    QTest::mouseClick(w->WQRadioBoxOriginal(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(w->dividerSplitter, left + pictureWidth);
}

TEST_F(PreviewRenderTest, HundredPercentViewPansByCanvasAndNavigatorWithinTheAlbum)
{
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "50"}});
    WindowPreview* w = rendered();
    PreviewCanvas* canvas = w->CanvasPreview();
    QTest::mouseClick(w->VQCheckBoxViewAt100(), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(w->VQCheckBoxViewAt100()->state());
    EXPECT_TRUE(w->CanvasMiniPreview()->isVisible());
    const int cw = canvas->width(), ch = canvas->height();
    const qint64 maxX = std::max(0, 1200 - cw), maxY = std::max(0, 400 - ch);

    // A press away from the divider pans: the content follows the hand.
    const QPoint from(10, 10);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + QPoint(-3, -2));
    EXPECT_EQ(w->viewAt100X, std::min<qint64>(maxX, qint64(3 * 1200.0 / cw)));
    EXPECT_EQ(w->viewAt100Y, std::min<qint64>(maxY, qint64(2 * 400.0 / ch)));
    QTest::mouseMove(canvas, from + QPoint(-cw, -ch));
    EXPECT_EQ(w->viewAt100X, maxX);
    EXPECT_EQ(w->viewAt100Y, maxY);
    QTest::mouseMove(canvas, from + QPoint(cw, ch));
    EXPECT_EQ(w->viewAt100X, 0);
    EXPECT_EQ(w->viewAt100Y, 0);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from);
    canvas->repaint();

    // The navigator pans the other way round, at the overview's scale.
    PreviewCanvas* navigator = w->CanvasMiniPreview();
    QTest::mousePress(navigator, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseMove(navigator, QPoint(100, 30));
    EXPECT_EQ(w->viewAt100X, 0) << "a click moves nothing";
    QTest::mouseMove(navigator, QPoint(400, 200));
    EXPECT_EQ(w->viewAt100X, maxX);
    EXPECT_EQ(w->viewAt100Y, maxY);
    QTest::mouseRelease(navigator, Qt::LeftButton, {}, QPoint(400, 200));

    // Leaving and coming back keeps the place; the divider is centred again.
    QTest::mouseClick(w->VQCheckBoxViewAt100(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_FALSE(w->CanvasMiniPreview()->isVisible());
    QTest::mouseClick(w->VQCheckBoxViewAt100(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(w->viewAt100X, maxX);
    EXPECT_EQ(w->dividerSplitter, cw / 2);
}

// The preview holds no more of its spread than a zeel run does: between two
// drawings its copy keeps no photo and no group picture at print size (the
// next drawing loads and makes them anew and gives the same pixels), and a
// new setting lets the 100 % picture of the one before go before the next
// is drawn, so two spreads at print size are never held beside a drawing.
TEST_F(PreviewRenderTest, BetweenDrawingsNoPhotoOrGroupPictureIsHeldAndTheOldHundredPercentPictureGoes)
{
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "60"}});
    {
        PreviewRender render(*spreads[0], QSize(1200, 400));
        const QImage first = render.sharpened(QSize(1200, 400), Sharpening());
        ASSERT_FALSE(first.isNull());
        const Spread& copy = render.renderCopy();
        EXPECT_TRUE(copy.buffer.isNull());
        for (const ZeelGroupPtr& group : copy.ZeelGroups) {
            EXPECT_TRUE(group->previewPictureFrame.isNull());
            EXPECT_TRUE(group->baseLayer->origPicture().isNull());
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                EXPECT_TRUE(item->origPicture().isNull()) << item->ImagePath.toStdString();
                EXPECT_TRUE(item->bufferedCroppedPicture.isNull()) << item->ImagePath.toStdString();
            }
        }
        EXPECT_TRUE(render.sharpened(QSize(1200, 400), Sharpening()) == first) << "drawn anew, the same pixels";
    }

    WindowPreview* w = rendered(true);
    ASSERT_FALSE(w->SpreadPictureViewAt100Sharpened.isNull());
    w->currentSharpening->amountBasic += 5;
    w->Setup();
    EXPECT_TRUE(w->SpreadPictureViewAt100Sharpened.isNull());
    EXPECT_FALSE(w->SpreadPictureViewAt100Original.isNull()) << "the unsharpened side stays";
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    EXPECT_FALSE(w->SpreadPictureViewAt100Sharpened.isNull());
}

// The fitted view holds no picture at print size. The 100 % view holds the
// part of the spread it shows with a margin, with the print's pixels there,
// and once panned out of it, the part it pans to; back in the fitted view it
// lets them go.
TEST_F(PreviewRenderTest, TheHundredPercentViewHoldsThePartItShowsAndFollowsAPan)
{
    storeSettings({{"sharpenBasic", "true"}, {"sharpenAmountv2", "60"}});
    // A window narrower than the album, whatever the screen.
    WindowPreview* w = open();
    w->resize(900, 620);
    w->showWindow();
    w->Setup();
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    EXPECT_FALSE(w->SpreadPictureSharpened.isNull());
    EXPECT_TRUE(w->SpreadPictureViewAt100Original.isNull());
    EXPECT_TRUE(w->SpreadPictureViewAt100Sharpened.isNull());

    PreviewCanvas* canvas = w->CanvasPreview();
    const int cw = canvas->width(), ch = canvas->height();
    ASSERT_LT(cw + cw / 2, 1200) << "the canvas must be narrower than the album for a pan to leave its part";
    const QImage zeel = zeelRendering(spreads[0], *prefs, QSize(1200, 400), dir.path());
    const auto holdsTheView = [&] {
        const QRect view = QRect(int(w->viewAt100X), int(w->viewAt100Y), cw, ch) & QRect(0, 0, 1200, 400);
        const QRect region = w->SpreadPictureViewAt100Region;
        EXPECT_TRUE(region.contains(view));
        EXPECT_LT(region.width(), 1200) << "a part, not the whole spread";
        EXPECT_TRUE(w->SpreadPictureViewAt100Sharpened == zeel.copy(region)) << "the print's pixels there";
        EXPECT_EQ(w->SpreadPictureViewAt100Original.size(), region.size());
    };
    viewAt100(w);
    ASSERT_TRUE(w->rendering());
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    holdsTheView();
    const QRect first = w->SpreadPictureViewAt100Region;

    // Panned to the far right on the navigator.
    PreviewCanvas* navigator = w->CanvasMiniPreview();
    QTest::mousePress(navigator, Qt::LeftButton, {}, QPoint(10, 30));
    QTest::mouseMove(navigator, QPoint(400, 30));
    QTest::mouseRelease(navigator, Qt::LeftButton, {}, QPoint(400, 30));
    ASSERT_EQ(w->viewAt100X, 1200 - cw);
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    EXPECT_NE(w->SpreadPictureViewAt100Region, first);
    holdsTheView();

    QTest::mouseClick(w->VQCheckBoxViewAt100(), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(waitFor([&] { return !w->rendering(); }));
    EXPECT_TRUE(w->SpreadPictureViewAt100Original.isNull());
    EXPECT_TRUE(w->SpreadPictureViewAt100Sharpened.isNull());
    EXPECT_FALSE(w->SpreadPictureSharpened.isNull());
}

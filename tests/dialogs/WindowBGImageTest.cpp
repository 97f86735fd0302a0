// The background dialog driven offscreen from the background chooser's
// opener: opening on a spread with or without an image, OK, Cancel, clear,
// the opacity round trip, the initial crop of a chosen file, pan and zoom
// by pointer drags on the sample, and the files it refuses.
#include "DialogFixture.h"

#include "dialogs/WindowBGImage.h"
#include "editor/colours/BackgroundDialogOpener.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/SystemBeep.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

namespace {

class BackgroundDialog : public DialogFixture {
protected:
    // Opens the dialog and, unless told otherwise, lets its picture come.
    WindowBGImage* open(bool waitForPicture = true)
    {
        EXPECT_TRUE(BackgroundDialogOpener::open(*panel, panel->currentSpread));
        WindowBGImage* d = WindowBGImage::instance();
        if (waitForPicture) {
            QApplication::processEvents();
            finishDecodes();
        }
        return d;
    }
    // Browse, answered with the file pushed before, and the picture let come.
    static void browse(WindowBGImage* d)
    {
        DialogFixture::click(d->ZSButtonPictureBrowse());
        finishDecodes();
    }
    // A spread background from a 2:1 picture, 25 % transparent.
    void giveSpreadAnImage()
    {
        LayerPtr layer = Layer::create();
        layer->ImagePath = jpeg("under.jpg", 400, 200);
        layer->opaqueness = 25;
        layer->type = QStringLiteral("Background");
        layer->pictureCropLeft = 0;
        layer->pictureCropTop = 0;
        layer->pictureCropWidth = 1280;
        layer->pictureCropHeight = 640;
        spread().BGimage = layer;
    }
    void drag(QWidget* canvas, QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }
    void hover(QWidget* canvas, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
};

TEST_F(BackgroundDialog, SpreadWithoutImageOpensOnItsColourAndOkWritesABlankBackground)
{
    spread().bgColor = Color::rgb(0x33, 0x66, 0x99);
    LayerPtr empty = Layer::create();
    empty->opaqueness = 40;
    spread().BGimage = empty;
    WindowBGImage* d = open();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(d->WQColorSelector1()->c, QColor(0x33, 0x66, 0x99));
    EXPECT_TRUE(d->TextField1()->textDefault().isEmpty());
    EXPECT_EQ(d->TextField1()->cueTextDefault(), "Click browse...");
    EXPECT_EQ(d->WQSliderOpacity()->value(), 100) << "a layer without a path counts as no image";
    EXPECT_EQ(d->TextField2()->textDefault(), "100");
    EXPECT_EQ(d->BGimagePreview.size(), QSize(200, 100)) << "the spread's 2:1 shape in 380 × 100";
    EXPECT_EQ(d->BGimagePreview.pixelColor(100, 50), QColor(0x33, 0x66, 0x99));

    DialogFixture::click(d->ZSButtonPictureOK());
    settle();
    ASSERT_TRUE(spread().BGimage);
    EXPECT_NE(spread().BGimage, empty);
    EXPECT_TRUE(spread().BGimage->ImagePath.isEmpty());
    EXPECT_EQ(spread().BGimage->opaqueness, 0);
    EXPECT_EQ(spread().BGimage->type, "Background");
    EXPECT_EQ(labels, QStringList{"Changing Background"});
    EXPECT_NE(prefs->getValue("firstruntips").toLongLong() & (1 << 11), 0) << "tip 11 counts as shown";
}

TEST_F(BackgroundDialog, OpacityRoundTripAndColourReachTheSpreadOnlyOnOk)
{
    giveSpreadAnImage();
    const LayerPtr own = spread().BGimage;
    answers->pushColour(QColor(10, 200, 30));
    WindowBGImage* d = open();
    EXPECT_EQ(d->WQSliderOpacity()->value(), 75);
    EXPECT_EQ(d->TextField2()->textDefault(), "75");
    EXPECT_FALSE(d->BGlayer->origPicture().isNull()) << "the image is read again";
    EXPECT_NE(d->BGlayer, own) << "the dialog works on a copy";

    d->WQSliderOpacity()->setValue(63);
    EXPECT_EQ(d->TextField2()->textDefault(), "63");
    DialogFixture::click(d->WQColorSelector1());
    EXPECT_EQ(answers->asked().last().text, "Select a color for the background");
    EXPECT_EQ(d->WQColorSelector1()->c, QColor(10, 200, 30));
    EXPECT_EQ(spread().bgColor, Color::rgb(255, 255, 255)) << "nothing reaches the spread before OK";
    EXPECT_EQ(own->opaqueness, 25);

    DialogFixture::click(d->ZSButtonPictureOK());
    settle();
    EXPECT_EQ(spread().BGimage->opaqueness, 37);
    EXPECT_EQ(spread().bgColor, Color::rgb(10, 200, 30));
    EXPECT_EQ(panel->WQColorSelectorSpreadBackground()->c, QColor(10, 200, 30));
    EXPECT_EQ(labels, QStringList{"Changing Background"});
}

TEST_F(BackgroundDialog, BrowseGivesACropOfTheSpreadsShapeAndCancelLeavesTheSpread)
{
    giveSpreadAnImage();
    const LayerPtr own = spread().BGimage;
    const QRectF ownCrop(own->pictureCropLeft, own->pictureCropTop, own->pictureCropWidth, own->pictureCropHeight);
    const QString wide = jpeg("wide.jpg", 300, 100);
    answers->pushFile(wide);
    WindowBGImage* d = open();
    browse(d);
    const Question& asked = answers->asked().last();
    EXPECT_EQ(asked.kind, Question::Kind::OpenFile);
    EXPECT_EQ(asked.text, "Select a Background Image");
    EXPECT_EQ(d->TextField1()->textDefault(), wide);
    EXPECT_EQ(d->BGlayer->ImagePath, wide);
    const QSize picture = d->BGlayer->origPicture().size();
    ASSERT_FALSE(picture.isEmpty());
    // Wider than 2:1: the crop spans the full height from the top left.
    EXPECT_EQ(d->BGlayer->pictureCropLeft, 0);
    EXPECT_EQ(d->BGlayer->pictureCropTop, 0);
    EXPECT_DOUBLE_EQ(d->BGlayer->pictureCropHeight, picture.height());
    EXPECT_DOUBLE_EQ(d->BGlayer->pictureCropWidth, picture.height() * 2.0);

    DialogFixture::click(d->ZSButtonPictureCancel());
    settle();
    EXPECT_EQ(spread().BGimage, own);
    EXPECT_NE(own->ImagePath, wide);
    EXPECT_EQ(QRectF(own->pictureCropLeft, own->pictureCropTop, own->pictureCropWidth, own->pictureCropHeight),
              ownCrop);
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(BackgroundDialog, ClearThenOkLeavesTheColourAlone)
{
    giveSpreadAnImage();
    WindowBGImage* d = open();
    DialogFixture::click(d->ZSButtonIcon1());
    EXPECT_TRUE(d->TextField1()->textDefault().isEmpty());
    EXPECT_TRUE(d->BGlayer->origPicture().isNull());
    EXPECT_EQ(d->WQSliderOpacity()->value(), 75) << "the opacity stays";
    DialogFixture::click(d->ZSButtonPictureOK());
    settle();
    EXPECT_TRUE(spread().BGimage->ImagePath.isEmpty());
    EXPECT_EQ(spread().BGimage->opaqueness, 25);
    EXPECT_EQ(spread().BGimage->type, "Background");
}

TEST_F(BackgroundDialog, RefusedFilesLeaveTheWorkingLayer)
{
    const QString cmyk = cmykJpeg("ink.jpg", 40, 20);
    const QString bad = folder.filePath("bad.jpg");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    answers->pushFile(cmyk);
    answers->pushFile(bad);
    answers->pushFile(QString()); // cancelled
    answers->push(Answer{true, 0, folder.path()}); // a folder
    WindowBGImage* d = open();
    const LayerPtr before = d->BGlayer;
    browse(d);
    EXPECT_TRUE(answers->askedTexts().contains("ink.jpg is a CMYK jpg.  We only support RGB at this time"));
    EXPECT_EQ(answers->askedTexts().last(),
              "An error has occured. Please check that the source file is valid.");
    browse(d);
    EXPECT_EQ(answers->askedTexts().last(),
              "An error has occured. Please check that the source file is valid.");
    int beeps = 0;
    SystemBeep::setBeeper([&beeps] { ++beeps; });
    DialogFixture::click(d->ZSButtonPictureBrowse());
    DialogFixture::click(d->ZSButtonPictureBrowse());
    SystemBeep::setBeeper({});
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(d->BGlayer, before);
    EXPECT_TRUE(d->BGlayer->ImagePath.isEmpty());
    EXPECT_TRUE(d->BGlayer->origPicture().isNull());
    EXPECT_TRUE(d->TextField1()->textDefault().isEmpty());
}

TEST_F(BackgroundDialog, DraggingTheSamplePansAndTheSliderZooms)
{
    answers->pushFile(jpeg("tall.jpg", 200, 200));
    WindowBGImage* d = open();
    browse(d);
    Layer& layer = *d->BGlayer;
    const QSize picture = layer.origPicture().size();
    ASSERT_EQ(picture.width(), picture.height());
    // A square picture under a 2:1 spread: the crop spans the width.
    EXPECT_DOUBLE_EQ(layer.pictureCropWidth, picture.width());
    EXPECT_DOUBLE_EQ(layer.pictureCropHeight, picture.width() / 2.0);

    // Pan: dragging 20 sample pixels up moves the crop down by 20 sample
    // pixels' worth of picture (the sample is 200 wide).
    QWidget* canvas = d->Canvas1();
    const double perSamplePixel = layer.pictureCropWidth / 200;
    drag(canvas, QPoint(200, 90), QPoint(200, 70));
    EXPECT_DOUBLE_EQ(layer.pictureCropTop, 20 * perSamplePixel);
    drag(canvas, QPoint(200, 90), QPoint(200, 0));
    EXPECT_DOUBLE_EQ(layer.pictureCropTop, picture.height() - layer.pictureCropHeight) << "stops at the edge";
    EXPECT_EQ(canvas->cursor().shape(), Qt::ClosedHandCursor);

    // Zoom: the slider appears under the pointer; a press at the middle of
    // its track halves the crop about its centre.
    hover(canvas, QPoint(200, 60));
    EXPECT_TRUE(layer.hover);
    EXPECT_EQ(QRect(layer.toolsLeft, layer.toolsTop, layer.toolsWidth, layer.toolsHeight), QRect(100, 10, 200, 20));
    const double width = layer.pictureCropWidth;
    drag(canvas, QPoint(150, 20), QPoint(200, 25));
    EXPECT_NEAR(layer.pictureCropWidth, std::round(width / 2), 1);
    EXPECT_NEAR(layer.zoomValue(), 50, 1);
    d->Canvas1_MouseExit();
    EXPECT_FALSE(layer.hover);
}

TEST_F(BackgroundDialog, PicturesAreDecodedOffTheGuiThreadAndALatePictureIsDropped)
{
    giveSpreadAnImage();
    const QString wide = jpeg("wide.jpg", 300, 100, QColor(200, 30, 30));
    answers->pushFile(wide);
    // Opening: the spread's image is read again while the wheel turns, and
    // OK waits for nothing: it beeps until the picture is in.
    WindowBGImage* d = open(false);
    EXPECT_TRUE(d->loading());
    EXPECT_TRUE(d->loadWheel()->isVisible());
    EXPECT_TRUE(d->BGlayer->origPicture().isNull());
    int beeps = 0;
    SystemBeep::setBeeper([&beeps] { ++beeps; });
    DialogFixture::click(d->ZSButtonPictureOK());
    SystemBeep::setBeeper({});
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(d->isVisible());
    finishDecodes();
    EXPECT_FALSE(d->loading());
    EXPECT_FALSE(d->loadWheel()->isVisible());
    EXPECT_FALSE(d->BGlayer->origPicture().isNull());

    // Browse: the chosen file's picture and crop come with its result.
    DialogFixture::click(d->ZSButtonPictureBrowse());
    EXPECT_TRUE(d->loadWheel()->isVisible());
    EXPECT_NE(d->BGlayer->ImagePath, wide);
    finishDecodes();
    EXPECT_EQ(d->BGlayer->ImagePath, wide);
    EXPECT_GT(d->BGimagePreview.pixelColor(100, 50).red(), 150) << "the sample shows it";

    // Cleared before the picture came: it stays cleared.
    answers->pushFile(wide);
    DialogFixture::click(d->ZSButtonPictureBrowse());
    DialogFixture::click(d->ZSButtonIcon1());
    EXPECT_FALSE(d->loadWheel()->isVisible());
    finishDecodes();
    EXPECT_TRUE(d->BGlayer->origPicture().isNull());
    EXPECT_TRUE(d->TextField1()->textDefault().isEmpty());

    // Closed before the picture came: nothing is told or written.
    const QString bad = folder.filePath("bad.jpg");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    answers->pushFile(bad);
    DialogFixture::click(d->ZSButtonPictureBrowse());
    const qsizetype asked = answers->asked().size();
    DialogFixture::click(d->ZSButtonPictureCancel());
    finishDecodes();
    settle();
    EXPECT_EQ(answers->asked().size(), asked);
    EXPECT_TRUE(labels.isEmpty());
}

// The spread's background file is missing when the dialog opens: it keeps
// its crop as read and its sample shows the missing-file picture, not the
// loader's stand-in cut to the crop; OK gives the spread that. Opened again
// once the file is back, or given a file by Browse, the background is a
// picture again, the crop as read put on it.
TEST_F(BackgroundDialog, AMissingBackgroundKeepsItsCropAndComesBackWithItsFile)
{
    giveSpreadAnImage();
    Layer& own = *spread().BGimage;
    own.pictureCropLeft = 100.25;
    own.pictureCropTop = 60;
    own.pictureCropWidth = 1001;
    own.pictureCropHeight = 500.5;
    const QString file = own.ImagePath;
    ASSERT_TRUE(QFile::remove(file));

    WindowBGImage* d = open();
    EXPECT_TRUE(d->BGlayer->photoMissing());
    EXPECT_TRUE(d->BGlayer->origPicture().isNull());
    // The sign of the missing-file picture in the middle of the sample.
    const QImage sample = d->BGimagePreview;
    ASSERT_FALSE(sample.isNull());
    int ink = 0;
    for (int y = sample.height() / 3; y < sample.height() * 2 / 3; ++y)
        for (int x = sample.width() / 3; x < sample.width() * 2 / 3; ++x)
            if (qGray(sample.pixel(x, y)) < 200)
                ++ink;
    EXPECT_GT(ink, 0) << "the sample shows no missing-file picture";
    EXPECT_GT(qGray(sample.pixel(4, 4)), 240) << "the missing-file picture is white";
    DialogFixture::click(d->ZSButtonPictureOK());
    settle();
    ASSERT_TRUE(spread().BGimage->photoMissing());
    const QList<double> read{100.25, 60, 1001, 500.5};
    const auto cropOf = [](const Layer& layer) {
        return QList<double>{layer.pictureCropLeft, layer.pictureCropTop, layer.pictureCropWidth,
                             layer.pictureCropHeight};
    };
    EXPECT_EQ(cropOf(*spread().BGimage), read);

    // The file is back: opening the dialog again finds it.
    ASSERT_EQ(jpeg("under.jpg", 400, 200, QColor(200, 30, 30)), file);
    d = open();
    EXPECT_FALSE(d->BGlayer->photoMissing());
    const QSize picture = d->BGlayer->origPicture().size();
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(picture.width(), 2 * picture.height());
    const QList<double> onPicture = cropOf(*d->BGlayer);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(onPicture[i], read[i], 0.01) << i;
    EXPECT_GT(d->BGimagePreview.pixelColor(100, 50).red(), 150) << "the sample shows the photo";
    DialogFixture::click(d->ZSButtonPictureCancel());
    settle();

    // Browse gives the missing background a file.
    ASSERT_TRUE(spread().BGimage->photoMissing());
    answers->pushFile(file);
    d = open();
    browse(d);
    DialogFixture::click(d->ZSButtonPictureOK());
    settle();
    EXPECT_FALSE(spread().BGimage->photoMissing());
    EXPECT_FALSE(spread().BGimage->origPicture().isNull());
    EXPECT_GT(QColor(spread().BGimage->p().pixel(100, 50)).red(), 150);
}

} // namespace

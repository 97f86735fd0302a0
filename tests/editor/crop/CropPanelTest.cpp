// The crop panel inside the real editor, driven offscreen by mouse and keys:
// its layout at any size, the set-up from a layer, dragging the rectangle and
// its handles, the zoom slider, the ratio icons, Save and Cancel by button
// and by key, and its pictures at a display scale of 2.
//
// The editor is 1125 × 843 points, so the crop canvas is 1000 × 600 and a
// picture of 1500 × 1000 pixels is shown 900 × 600 at (50, 0): 0.6 points
// per pixel.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/Answers.h"
#include "editor/EditorCanvas.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQButton.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

class CropPanel : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Answers::setTestHook([this](const Question& q) {
            questions << q.text;
            return Answer{};
        });
        album.setWidth(7200);
        album.setHeight(3600);
        album.DPI = 300;
        SpreadPtr s = Spread::create();
        s->vqp = &album;
        album.Spreads << s;
        albumHost.album = &album;
        panel->resize(1125, 843);
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&albumHost);
        panel->loadFolvaneProjectCurrentSpread(0, false);
        group = GroupFixtures::group({{1500, 1000, Qt::red}}, QStringLiteral("1/0"), 1500);
        group->SetWidthAndCheckZGHeightBounds(20, 3600);
        panel->currentSpread->ZeelGroups.append(group);
        panel->currentSpread->ResetZGIndexes();
        group->selected = true;
        panel->currentZG = group;
        layer = group->baseLayer->sublayers.first();
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [this](const QString& l) { labels << l; });
    }
    void TearDown() override
    {
        ModuleImage::Retina = 1.0;
        Answers::setTestHook({});
        EditorFixture::TearDown();
    }

    CCCrop* open()
    {
        panel->ActionCropCC(layer);
        QApplication::processEvents();
        return panel->CCCrop1();
    }
    CCCrop* crop() { return panel->CCCrop1(); }
    EditorCanvas* canvas() { return crop()->Canvas1(); }
    CropGeometry::Rect rect() { return crop()->cropRect(); }
    // The moves are sent with the button and the keys held, as the
    // platform reports them (QTest's moves carry neither).
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(canvas(), Qt::LeftButton, mods, from);
        for (const QPoint p : {(from + to) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
            QApplication::sendEvent(canvas(), &move);
        }
        QTest::mouseRelease(canvas(), Qt::LeftButton, mods, to);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    QString downIcons()
    {
        QStringList down;
        for (ZSButtonIcon* icon : crop()->ratioIcons())
            if (icon->state() == QLatin1String("down"))
                down << icon->objectName();
        return down.join(QLatin1Char(','));
    }

    FolvaneProject album;
    AlbumEditorHost albumHost;
    ZeelGroupPtr group;
    LayerPtr layer;
    QStringList labels;
    QStringList questions;
};

void expectRect(const CropGeometry::Rect& r, double left, double top, double width, double height,
                const char* what = "")
{
    EXPECT_DOUBLE_EQ(r.left, left) << what;
    EXPECT_DOUBLE_EQ(r.top, top) << what;
    EXPECT_DOUBLE_EQ(r.width, width) << what;
    EXPECT_DOUBLE_EQ(r.height, height) << what;
}

} // namespace

TEST(CropPanelLayout, ControlsFollowThePanelFromAnySize)
{
    CCCrop panel;
    // The editor makes it small first; what counts is the size it gets.
    panel.resize(354, 73);
    panel.show();
    struct Case {
        int w, h;
        QRect canvas, cancel, save, firstIcon, lastIcon, zoomLabel, slider;
    } cases[] = {
        {908, 508, {63, 105, 783, 265}, {594, 415, 120, 33}, {726, 415, 120, 33}, {373, 415, 31, 23},
         {63, 415, 32, 23}, {434, 416, 42, 20}, {473, 414, 136, 28}},
        {1400, 900, {63, 105, 1275, 657}, {1086, 807, 120, 33}, {1218, 807, 120, 33}, {373, 807, 31, 23},
         {63, 807, 32, 23}, {434, 808, 42, 20}, {473, 806, 136, 28}},
    };
    for (const Case& c : cases) {
        panel.resize(c.w, c.h);
        EXPECT_EQ(panel.Canvas1()->geometry(), c.canvas) << c.w;
        EXPECT_EQ(panel.ZSButtonPictureCancel()->geometry(), c.cancel) << c.w;
        EXPECT_EQ(panel.ZSButtonPictureSave()->geometry(), c.save) << c.w;
        EXPECT_EQ(panel.ratioIcons().first()->geometry(), c.firstIcon) << c.w;
        EXPECT_EQ(panel.ratioIcons().last()->geometry(), c.lastIcon) << c.w;
        EXPECT_EQ(panel.ZSLabelStandard1()->geometry(), c.zoomLabel) << c.w;
        EXPECT_EQ(panel.WQSlider1()->geometry(), c.slider) << c.w;
        EXPECT_EQ(panel.Rectangle1()->geometry(), QRect(0, 0, c.w, c.h));
    }
    // The five text buttons are never shown.
    for (WQButton* b : {panel.WQButton1to1(), panel.WQButton3to2(), panel.WQButton4to3(), panel.WQButtonPageRatio(),
                        panel.WQButtonSpreadRatio()}) {
        EXPECT_TRUE(b->isHidden());
        EXPECT_TRUE(b->Caption() == "1:1" || b->Caption() == "3:2" || b->Caption() == "4:3" || b->Caption() == "Page"
                    || b->Caption() == "Spread");
    }
    EXPECT_EQ(panel.ratioIcons().size(), 11);
    EXPECT_EQ(CCCrop::creationOrder().size(), 23);
    for (const QString& name : CCCrop::creationOrder())
        EXPECT_NE(panel.findChild<QWidget*>(name), nullptr) << name.toStdString();
    // Before any set-up there is nothing to paint.
    EXPECT_TRUE(panel.bufferedBackground.isNull());
    EXPECT_EQ(panel.prevCenterX, -1);
    // Every face has its artwork.
    for (ZSButtonIcon* icon : panel.ratioIcons()) {
        EXPECT_FALSE(icon->iconPictureUp.isNull()) << icon->objectName().toStdString();
        EXPECT_FALSE(icon->iconPictureDown.isNull()) << icon->objectName().toStdString();
        EXPECT_NE(icon->iconPictureUp, icon->iconPictureDown);
    }
    EXPECT_FALSE(panel.ZSButtonPictureSave()->pictureUp.isNull());
    EXPECT_FALSE(panel.ZSButtonPictureCancel()->pictureUp.isNull());
}

TEST_F(CropPanel, SetUpShowsTheWholePictureWithTheStoredCrop)
{
    open();
    EXPECT_TRUE(crop()->isVisible());
    EXPECT_EQ(canvas()->size(), QSize(1000, 600));
    EXPECT_DOUBLE_EQ(crop()->pictureLeft, 50);
    EXPECT_DOUBLE_EQ(crop()->pictureWidth, 900);
    expectRect(rect(), 45, 30, 810, 540, "uncropped: nine tenths");
    EXPECT_EQ(crop()->WQSlider1()->max, 900);
    EXPECT_EQ(crop()->WQSlider1()->value(), 810.0);
    EXPECT_EQ(crop()->bufferedForeground.size(), QSize(1000, 600));
    EXPECT_EQ(crop()->bufferedBackground.size(), QSize(1000, 600));
    EXPECT_DOUBLE_EQ(crop()->prevCenterX, 450);

    // The next opening shows that layer's own crop.
    crop()->Cancel();
    layer->pictureCropLeft = 300;
    layer->pictureCropTop = 150;
    layer->pictureCropWidth = 600;
    layer->pictureCropHeight = 400;
    open();
    expectRect(rect(), 180, 90, 360, 240, "the stored crop");
}

TEST_F(CropPanel, HoverCursorsFollowTheHitTest)
{
    open(); // rectangle 95..905 × 30..570 on the canvas
    const struct {
        QPoint at;
        Qt::CursorShape cursor;
    } cases[] = {{{95, 30}, Qt::SizeFDiagCursor},   {{905, 30}, Qt::SizeBDiagCursor}, {{95, 570}, Qt::SizeBDiagCursor},
                 {{905, 570}, Qt::SizeFDiagCursor}, {{95, 300}, Qt::SizeHorCursor},   {{905, 300}, Qt::SizeHorCursor},
                 {{500, 30}, Qt::SizeVerCursor},    {{500, 570}, Qt::SizeVerCursor},  {{500, 300}, Qt::ArrowCursor},
                 {{20, 20}, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        QTest::mouseMove(canvas(), c.at);
        EXPECT_EQ(canvas()->cursor().shape(), c.cursor) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(CropPanel, DraggingMovesAndResizesTheRectangle)
{
    open();
    // Inside: moved, size kept, stopped at the picture's edges.
    drag({500, 300}, {530, 320});
    expectRect(rect(), 75, 50, 810, 540, "moved");
    drag({500, 300}, {900, 500});
    expectRect(rect(), 90, 60, 810, 540, "stopped at the right and bottom edges");
    EXPECT_TRUE(crop()->currentDraggedAnchor.isEmpty());

    // A handle: the grabbed edge goes to the pointer, the slider follows.
    drag({140, 330}, {340, 330}); // left middle of 140..950
    expectRect(rect(), 290, 60, 610, 540, "left edge dragged");
    EXPECT_EQ(crop()->WQSlider1()->value(), 610.0);
    // Past the opposite side: the edge stops 10 points short of it.
    drag({340, 330}, {990, 330});
    expectRect(rect(), 890, 60, 10, 540, "never narrower than 10");

    // A press outside grabs nothing.
    const CropGeometry::Rect before = rect();
    drag({10, 10}, {400, 400});
    expectRect(rect(), before.left, before.top, before.width, before.height, "outside");
}

TEST_F(CropPanel, ShiftKeepsTheRatioAndReleasesNoIcon)
{
    open();
    click(crop()->ratioIcon("ZSButtonIcon43"));
    EXPECT_EQ(downIcons(), QStringLiteral("ZSButtonIcon43"));
    expectRect(rect(), 50, 0, 800, 600, "4:3 on a 3:2 picture, about the old centre");
    // Corner with Shift: ratio kept (height rounded), icon stays pressed.
    drag({898, 598}, {700, 500}, Qt::ShiftModifier);
    expectRect(rect(), 50, 0, 600, 450);
    EXPECT_EQ(downIcons(), QStringLiteral("ZSButtonIcon43"));
    // Corner without Shift: free, icon released.
    drag({698, 448}, {750, 300});
    expectRect(rect(), 50, 0, 650, 300);
    EXPECT_EQ(downIcons(), QString());
    // An edge middle releases the icon even with Shift.
    click(crop()->ratioIcon("ZSButtonIcon11"));
    expectRect(rect(), 75, 0, 600, 600, "1:1");
    drag({725, 300}, {800, 300}, Qt::ShiftModifier);
    expectRect(rect(), 75, 0, 675, 600);
    EXPECT_EQ(downIcons(), QString());
}

TEST_F(CropPanel, RatioIconsAreStickyAndCentreOnTheRectangle)
{
    open();
    ZSButtonIcon* wide = crop()->ratioIcon("ZSButtonIcon169");
    click(wide);
    EXPECT_EQ(downIcons(), QStringLiteral("ZSButtonIcon169"));
    expectRect(rect(), 0, 46.875, 900, 506.25, "16:9");
    EXPECT_EQ(crop()->WQSlider1()->value(), 900.0);
    // Clicking the pressed icon keeps it pressed and applies it again.
    click(wide);
    EXPECT_EQ(downIcons(), QStringLiteral("ZSButtonIcon169"));
    // A tall ratio about the previous centre, moved back inside.
    drag({500, 300}, {600, 300}); // no room to move: stays centred
    click(crop()->ratioIcon("ZSButtonIcon12"));
    expectRect(rect(), 300, 0, 300, 600, "1:2");
    EXPECT_EQ(downIcons(), QStringLiteral("ZSButtonIcon12"));
    // Each icon's pictures follow its state.
    EXPECT_EQ(wide->state(), QStringLiteral("up"));
}

TEST_F(CropPanel, ZoomSliderSetsTheWidthAboutTheCentre)
{
    open();
    crop()->WQSlider1()->setValue(405);
    expectRect(rect(), 247.5, 165, 405, 270);
    crop()->WQSlider1()->setValue(2000); // clamped to the picture's width
    expectRect(rect(), 0, 0, 900, 600);
    crop()->WQSlider1()->setValue(1); // the slider's least is 10
    EXPECT_DOUBLE_EQ(rect().width, 10);
    EXPECT_GE(rect().height, 10);
}

TEST_F(CropPanel, SaveWritesPicturePixelsAndRecordsOneState)
{
    panel->setRightPanelState("tools");
    open();
    for (QWidget* c : panel->cropModeHiddenControls())
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    crop()->WQSlider1()->setValue(450); // 450 × 300 about the centre
    click(crop()->ZSButtonPictureSave());
    EXPECT_DOUBLE_EQ(layer->pictureCropLeft, 375);
    EXPECT_DOUBLE_EQ(layer->pictureCropTop, 250);
    EXPECT_DOUBLE_EQ(layer->pictureCropWidth, 750);
    EXPECT_DOUBLE_EQ(layer->pictureCropHeight, 500);
    // The redraw has already rebuilt the image's picture from the new crop.
    EXPECT_NEAR(double(layer->p().width()) / layer->p().height(), 1.5, 0.01);
    EXPECT_FALSE(crop()->isVisible());
    EXPECT_EQ(labels, QStringList{"Cropped Image"});
    EXPECT_FALSE(panel->RectangleTools()->isHidden()) << "the tools tab comes back";
    EXPECT_TRUE(panel->WQGridListboxDesigns()->isHidden());
    EXPECT_FALSE(panel->CanvasPreview()->isHidden());
    EXPECT_GE(group->height(), 20);
    EXPECT_LE(group->height(), 3600);
    // Undone, the spread has the crop of before.
    EXPECT_EQ(panel->currentSpread->History.lastIndex(), 1);
}

TEST_F(CropPanel, KeysAndCancelLeaveByTheirWays)
{
    open();
    EXPECT_TRUE(crop()->hasFocus());
    const double widthBefore = layer->pictureCropWidth;
    crop()->WQSlider1()->setValue(450);
    QTest::keyClick(crop(), Qt::Key_Escape);
    EXPECT_FALSE(crop()->isVisible());
    EXPECT_DOUBLE_EQ(layer->pictureCropWidth, widthBefore) << "cancel writes nothing";
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_FALSE(panel->WQGridListboxDesigns()->isHidden()) << "the layouts tab comes back";

    open();
    crop()->WQSlider1()->setValue(450);
    QTest::keyClick(crop(), Qt::Key_Return);
    EXPECT_FALSE(crop()->isVisible());
    EXPECT_DOUBLE_EQ(layer->pictureCropWidth, 750);
    EXPECT_EQ(labels, QStringList{"Cropped Image"});

    open();
    click(crop()->ZSButtonPictureCancel());
    EXPECT_FALSE(crop()->isVisible());
    EXPECT_EQ(labels.size(), 1);
    EXPECT_FALSE(crop()->KeyHandler("a"));
    EXPECT_FALSE(crop()->KeyHandler(""));

    // Save with no layer still restores the editor and records the state.
    crop()->currentLayer.reset();
    crop()->show();
    crop()->SaveCrop();
    EXPECT_EQ(labels.size(), 2);
    EXPECT_FALSE(panel->CanvasPreview()->isHidden());
}

TEST_F(CropPanel, PicturesAtScaleTwoAndTheFullPicture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("blue.jpg"));
    ASSERT_TRUE(GroupFixtures::solid(300, 200, Qt::blue).convertToFormat(QImage::Format_RGB888).save(file, "JPEG", 95));
    layer->ImagePath = file;
    // The whole photo, on its file's basis.
    layer->setWholeCrop();
    ModuleImage::Retina = 2.0;
    // The full picture is decoded off the GUI thread: until it comes the
    // panel shows the picture the layer holds, with its wheel turning.
    panel->ActionCropCC(layer);
    EXPECT_TRUE(crop()->decodeWheel()->isVisible());
    EXPECT_GT(crop()->bufferedBackground.pixelColor(1000, 600).red(), 200) << "the layer's own picture first";
    finishDecodes();
    EXPECT_FALSE(crop()->decodeWheel()->isVisible());
    EXPECT_EQ(crop()->bufferedBackground.size(), QSize(2000, 1200));
    EXPECT_EQ(crop()->bufferedForeground.size(), QSize(1000, 600));
    const QColor shown = crop()->bufferedBackground.pixelColor(1000, 600);
    EXPECT_GT(shown.blue(), 200) << "the full picture from the file";
    EXPECT_LT(shown.red(), 60);
    EXPECT_EQ(crop()->bufferedBackground.pixelColor(10, 10), QColor(234, 234, 234)) << "the ground";
    // The painted canvas: the picture inside the rectangle, veiled outside.
    const QImage painted = canvas()->grab().toImage();
    EXPECT_GT(QColor(painted.pixel(500, 300)).blue(), 200);
    EXPECT_GT(QColor(painted.pixel(60, 10)).red(), 120) << "veiled";
    crop()->Cancel();

    // A file that cannot be read: the picture the layer holds, not the last one.
    // (The editor has meanwhile read the image's own picture from the file.)
    layer->setP(GroupFixtures::solid(1500, 1000, Qt::red));
    layer->ImagePath = dir.filePath(QStringLiteral("gone.jpg"));
    ModuleImage::Retina = 1.0;
    questions.clear();
    panel->ActionCropCC(layer);
    EXPECT_EQ(questions, (QStringList{"The following image is missing, can you please relocate it. " + layer->ImagePath,
                                      "Locate gone.jpg"}))
        << "asked at once; the answer hook declines";
    EXPECT_FALSE(crop()->decodeWheel()->isVisible()) << "nothing to decode";
    finishDecodes();
    const QColor fallback = crop()->bufferedBackground.pixelColor(500, 300);
    EXPECT_GT(fallback.red(), 200);
    EXPECT_LT(fallback.blue(), 60);
    crop()->Cancel();

    // Left before the picture came, or opened again on another image: the
    // late picture is not shown. (An image of no spread: the canvas decodes
    // nothing for it.)
    const LayerPtr apart = Layer::create();
    apart->setP(GroupFixtures::solid(1500, 1000, Qt::red));
    apart->ImagePath = file;
    panel->ActionCropCC(apart);
    crop()->Cancel();
    EXPECT_FALSE(crop()->decodeWheel()->isVisible());
    finishDecodes();
    EXPECT_GT(crop()->pFull.pixelColor(10, 10).red(), 200);
    EXPECT_EQ(crop()->pFull.size(), QSize(1500, 1000));
    panel->ActionCropCC(apart);
    const LayerPtr other = Layer::create();
    other->setP(GroupFixtures::solid(1500, 1000, Qt::green));
    panel->ActionCropCC(other);
    finishDecodes();
    EXPECT_GT(crop()->bufferedBackground.pixelColor(500, 300).green(), 200) << "the second image's own picture";
    EXPECT_LT(crop()->bufferedBackground.pixelColor(500, 300).blue(), 60);
}

// The crop commands on the real editor panel: the fixed-ratio crops, the
// auto crop to the bleed and the uncrop with their undo states and redraws,
// and the crop interface picture checked by its pixels.
// Album: 6000 × 3000, one spread shown.
#include "../EditorTestSupport.h"
#include "../../model/GroupFixtures.h"

#include "app/Exceptions.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorCompanions.h"
#include "editor/preview/CropInterface.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

namespace {

constexpr double W = 6000;
constexpr double H = 3000;

class EditorCrop : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(W);
        album.setHeight(H);
        album.DPI = 300;
        openOnAlbum(album, cropHost, 1);
        QObject::connect(panel.get(), &ccZeel::undoStateRecorded, [this](const QString& label) {
            labels.append(label);
            redrawsAtUndo.append(panel->drawPreviewCount());
        });
    }

    Spread& spread() { return *panel->currentSpread; }
    ZeelGroupPtr addGroup(double left, double top, double width, std::vector<GroupFixtures::ItemShape> items)
    {
        ZeelGroupPtr g = GroupFixtures::group(items, items.size() == 1 ? QStringLiteral("1/0") : QStringLiteral("2/0"),
                                              width);
        g->SetWidthAndCheckZGHeightBounds(0, H);
        g->left = left;
        g->top = top;
        spread().ZeelGroups.append(g);
        spread().ResetZGIndexes();
        return g;
    }
    static void cropTo(const LayerPtr& item, double left, double top, double width, double height)
    {
        item->pictureCropLeft = left;
        item->pictureCropTop = top;
        item->pictureCropWidth = width;
        item->pictureCropHeight = height;
        item->hasChanged = true;
    }
    static bool whole(const LayerPtr& item)
    {
        const QImage picture = item->origPicture();
        return item->pictureCropLeft == 0 && item->pictureCropTop == 0 && item->pictureCropWidth == picture.width()
               && item->pictureCropHeight == picture.height();
    }

    GroupFixtures::AlbumScope open{W, H};
    FolvaneProject album;
    AlbumEditorHost cropHost;
    QStringList labels;
    QList<int> redrawsAtUndo;
};

TEST_F(EditorCrop, FixedRatioCropsRecordOneStateForTheSelectionAndNothingOnAnEmptySpread)
{
    struct Member {
        std::function<void(ccZeel&)> run;
        QString label;
        double width; // of a 1000 x 600 picture's crop
    };
    const Member members[] = {
        {[](ccZeel& e) { e.squarify(); }, QStringLiteral("Crop Squarify"), 600},
        {[](ccZeel& e) { e.threeFour(); }, QStringLiteral("Crop ThreeFour"), 800},
        {[](ccZeel& e) { e.twoThree(); }, QStringLiteral("Crop TwoThree"), 900},
    };
    for (const Member& m : members) {
        spread().ZeelGroups.clear();
        labels.clear();
        int redraws = panel->drawPreviewCount();
        m.run(*panel);
        EXPECT_TRUE(labels.isEmpty()) << "no groups, no state";
        EXPECT_EQ(panel->drawPreviewCount(), redraws);

        ZeelGroupPtr a = addGroup(100, 100, 1000, {{1000, 600}});
        ZeelGroupPtr b = addGroup(3000, 100, 1000, {{1000, 600}});
        ZeelGroupPtr notSelected = addGroup(1500, 1500, 1000, {{1000, 600}});
        a->selected = b->selected = true;
        panel->currentZG = notSelected; // the current group plays no part
        redraws = panel->drawPreviewCount();
        m.run(*panel);
        EXPECT_EQ(labels, QStringList{m.label});
        EXPECT_EQ(panel->drawPreviewCount(), redraws + 1);
        EXPECT_DOUBLE_EQ(a->baseLayer->sublayers.at(0)->pictureCropWidth, m.width) << m.label.toStdString();
        EXPECT_DOUBLE_EQ(b->baseLayer->sublayers.at(0)->pictureCropWidth, m.width) << m.label.toStdString();
        EXPECT_DOUBLE_EQ(notSelected->baseLayer->sublayers.at(0)->pictureCropWidth, 1000);

        a->selected = b->selected = false;
        labels.clear();
        m.run(*panel);
        EXPECT_EQ(labels, QStringList{m.label}) << "recorded with nothing selected";
    }
}

TEST_F(EditorCrop, AutoCropFillsTheChosenBoxAndFreesTheLargestImagesCropAfterRecording)
{
    ZeelGroupPtr g = addGroup(900, 700, 2000, {{1000, 600}, {600, 1000}});
    g->persistMaxSpread = true;
    panel->currentZG = g;
    panel->cropaliciousNew(false, false, false);
    EXPECT_EQ(g->left, 0);
    EXPECT_EQ(g->top, 0);
    EXPECT_EQ(g->width(), 3000);
    EXPECT_EQ(g->height(), 3000);
    EXPECT_TRUE(g->bleedPageClicked);
    EXPECT_FALSE(g->persistMaxSpread);
    EXPECT_EQ(labels, QStringList{QStringLiteral("CropaliciousNew")});
    const qint64 largest = panel->getlayerForCropalicious();
    ASSERT_GE(largest, 0);
    for (qsizetype i = 0; i < g->baseLayer->sublayers.size(); ++i)
        EXPECT_EQ(g->baseLayer->sublayers.at(i)->lockCrop, i != largest) << i;

    // The spread fill, forced and without its own state; a middle group left
    // to the automatic choice fills the spread too.
    labels.clear();
    panel->ActionFillSpreadBleed(true);
    EXPECT_EQ(g->width(), W);
    EXPECT_TRUE(g->bleedSpreadClicked);
    EXPECT_TRUE(labels.isEmpty());
    g->left = 1500;
    g->setWidth(1000);
    panel->cropaliciousNew(false, false, false);
    EXPECT_EQ(g->left, 0);
    EXPECT_EQ(g->width(), W);

    panel->currentZG.reset();
    const int redraws = panel->drawPreviewCount();
    panel->cropaliciousNew(false, false, false);
    EXPECT_EQ(panel->drawPreviewCount(), redraws);
    EXPECT_EQ(panel->getlayerForCropalicious(), -1);
}

TEST_F(EditorCrop, UncropOneImageOrTheSelectionRedrawsThenRecordsAndIgnoresAnIndexOutsideTheGroup)
{
    ZeelGroupPtr current = addGroup(100, 100, 2000, {{1000, 600}, {600, 1000}});
    ZeelGroupPtr other = addGroup(3000, 100, 1000, {{1000, 600}});
    for (const ZeelGroupPtr& g : {current, other})
        for (const LayerPtr& item : g->baseLayer->sublayers)
            cropTo(item, 10, 10, 200, 200);
    current->SetWidthAndCheckZGHeightBounds(0, H);
    other->SetWidthAndCheckZGHeightBounds(0, H);
    panel->currentZG = current;
    other->selected = true;

    const int redraws = panel->drawPreviewCount();
    panel->UnCrop(1);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removed Crop")});
    EXPECT_EQ(redrawsAtUndo, QList<int>{redraws + 1}) << "redrawn before the state";
    EXPECT_EQ(current->baseLayer->sublayers.at(1)->pictureCropWidth, 600);
    EXPECT_EQ(current->baseLayer->sublayers.at(1)->pictureCropHeight, 1000);
    EXPECT_FALSE(whole(current->baseLayer->sublayers.at(0)));
    EXPECT_FALSE(whole(other->baseLayer->sublayers.at(0)));
    EXPECT_EQ(current->width(), 2000);
    EXPECT_NE(current->height(), 1000) << "refitted for the new proportions";

    labels.clear();
    for (const qint64 outside : {2, 99}) {
        panel->UnCrop(outside);
        EXPECT_TRUE(labels.isEmpty()) << outside;
    }
    panel->currentZG.reset();
    panel->UnCrop(0);
    EXPECT_TRUE(labels.isEmpty());

    panel->UnCrop(-1);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Removed Crop")});
    EXPECT_TRUE(whole(other->baseLayer->sublayers.at(0)));
    EXPECT_FALSE(whole(current->baseLayer->sublayers.at(0))) << "not selected";
}

TEST_F(EditorCrop, CropKeysOnTheCanvasRunTheirCommandsUnlessTheCropPanelIsShown)
{
    ZeelGroupPtr g = addGroup(900, 700, 2000, {{1000, 600}});
    g->selected = true;
    panel->currentZG = g;
    struct Key {
        QChar text;
        QString label; // empty: not taken
    };
    const Key keys[] = {
        {QLatin1Char('S'), QString()},
        {QLatin1Char('s'), QStringLiteral("Crop Squarify")},
        {QLatin1Char('d'), QStringLiteral("Crop ThreeFour")},
        {QLatin1Char('f'), QStringLiteral("Crop TwoThree")},
        {QChar(13), QStringLiteral("CropaliciousNew")},
    };
    for (const bool cropPanelShown : {true, false}) {
        panel->CCCrop1()->setVisible(cropPanelShown);
        for (const Key& k : keys) {
            labels.clear();
            QKeyEvent press(QEvent::KeyPress, k.text == QChar(13) ? Qt::Key_Return : Qt::Key_unknown,
                            Qt::NoModifier, QString(k.text));
            QApplication::sendEvent(panel->CanvasPreview(), &press);
            const QStringList expected = cropPanelShown || k.label.isEmpty() ? QStringList() : QStringList{k.label};
            EXPECT_EQ(labels, expected) << int(k.text.unicode()) << " panel " << cropPanelShown;
        }
    }
    EXPECT_EQ(g->width(), 3000) << "Return filled the left page";
}

struct InterfaceCase {
    int canvasW, canvasH, pictureW, pictureH;
    QRect image;
    std::array<QPoint, 8> handles;
};

TEST(CropInterface, PictureFittedAndCentredWithEightExactHandles)
{
    const InterfaceCase cases[] = {
        {825, 625, 600, 600, {100, 0, 600, 600},
         {QPoint(100, 0), {692, 0}, {100, 592}, {692, 592}, {100, 296}, {692, 296}, {396, 0}, {396, 592}}},
        {825, 625, 3000, 2000, {0, 33, 800, 533},
         {QPoint(0, 33), {792, 33}, {0, 558}, {792, 558}, {0, 295}, {792, 295}, {396, 33}, {396, 558}}},
        {825, 625, 400, 600, {200, 0, 400, 600},
         {QPoint(200, 0), {592, 0}, {200, 592}, {592, 592}, {200, 296}, {592, 296}, {396, 0}, {396, 592}}},
        {826, 625, 600, 600, {100, 0, 600, 600},
         {QPoint(100, 0), {692, 0}, {100, 592}, {692, 592}, {100, 296}, {692, 296}, {396, 0}, {396, 592}}},
        {825, 625, 400, 300, {0, 0, 800, 600},
         {QPoint(0, 0), {792, 0}, {0, 592}, {792, 592}, {0, 296}, {792, 296}, {396, 0}, {396, 592}}},
    };
    for (const InterfaceCase& c : cases) {
        const QImage source = GroupFixtures::solid(c.pictureW, c.pictureH, Qt::red);
        const CropInterface::Placement at = CropInterface::place(c.pictureW, c.pictureH, c.canvasW - 25, c.canvasH - 25);
        EXPECT_EQ(at.image, c.image) << c.pictureW << "x" << c.pictureH;
        EXPECT_EQ(at.handles, c.handles) << c.pictureW << "x" << c.pictureH;

        const QImage drawn = CropInterface::draw(source, c.canvasW, c.canvasH);
        ASSERT_EQ(drawn.size(), QSize(c.canvasW - 25, c.canvasH - 25));
        const auto colour = [&](int x, int y) { return drawn.pixelColor(x, y).rgba(); };
        if (c.image.left() > 0) {
            EXPECT_EQ(qAlpha(colour(c.image.left() - 1, c.image.center().y())), 0) << "margin transparent";
            EXPECT_EQ(colour(c.image.left(), c.image.top() + 20), QColor(Qt::red).rgba());
        }
        for (const QPoint& h : c.handles) {
            EXPECT_EQ(colour(h.x(), h.y()), QColor(Qt::black).rgba()) << h.x() << "," << h.y();
            EXPECT_EQ(colour(h.x() + 7, h.y() + 7), QColor(Qt::black).rgba());
            for (const QPoint inside : {QPoint(1, 1), QPoint(6, 6), QPoint(1, 6)})
                EXPECT_EQ(colour(h.x() + inside.x(), h.y() + inside.y()), QColor(Qt::white).rgba());
        }
        // Nothing beyond the 8 x 8 square of the bottom-right handle: the
        // picture itself, or outside it, a transparent margin.
        const QPoint last = c.handles[3] + QPoint(8, 8);
        if (last.x() < drawn.width() && last.y() < drawn.height()) {
            EXPECT_NE(colour(last.x(), last.y()), QColor(Qt::black).rgba());
        }
        const QPoint beside = c.handles[0] + QPoint(8, 3);
        EXPECT_EQ(colour(beside.x(), beside.y()), QColor(Qt::red).rgba()) << "a 9-pixel outline would be black here";
    }
}

TEST_F(EditorCrop, DrawCropUIReplacesThePreviewPictureAndKeepsItWhenItCannotDraw)
{
    panel->cropPicture = GroupFixtures::solid(600, 600, Qt::blue);
    panel->CanvasPreview()->resize(825, 625);
    panel->DrawCropUI();
    ASSERT_EQ(panel->currentPreviewPicture.size(), QSize(800, 600));
    EXPECT_EQ(panel->currentPreviewPicture.pixelColor(100, 0), QColor(Qt::black));
    EXPECT_EQ(panel->currentPreviewPicture.pixelColor(300, 300), QColor(Qt::blue));
    const QImage first = panel->currentPreviewPicture;

    for (const QSize& tooSmall : {QSize(25, 625), QSize(825, 20)}) {
        panel->CanvasPreview()->resize(tooSmall);
        EXPECT_THROW(panel->DrawCropUI(), OutOfBoundsException) << tooSmall.width() << "x" << tooSmall.height();
        EXPECT_EQ(panel->currentPreviewPicture.cacheKey(), first.cacheKey());
    }
    panel->CanvasPreview()->resize(825, 625);
    panel->cropPicture = QImage();
    EXPECT_THROW(panel->DrawCropUI(), NilObjectException);
    EXPECT_EQ(panel->currentPreviewPicture.cacheKey(), first.cacheKey());
}

} // namespace

// The editor commands' model work on spreads made here: aligning, centring,
// step size, stacking, the group clipboard, delete, paste dimension and
// colour boxes. Album: 12 × 12 inch pages at 300 DPI (W 7200, H 3600).
#include "../../model/GroupFixtures.h"

#include "editor/commands/ColourBox.h"
#include "editor/commands/DeleteSelected.h"
#include "editor/commands/DimensionPaste.h"
#include "editor/commands/EdgeAlign.h"
#include "editor/commands/GroupClipboard.h"
#include "editor/commands/SelectionCentring.h"
#include "editor/commands/Stacking.h"
#include "editor/commands/StepSize.h"
#include "model/ColorPicture.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <gtest/gtest.h>

namespace {

constexpr double W = 7200;
constexpr double H = 3600;

ZeelGroupPtr box(double left, double top, double width, double height, bool selected = true)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(width);
    g->setHeight(height);
    g->selected = selected;
    return g;
}

TextPicturePtr text(qint64 left, qint64 top, qint64 width, qint64 height, bool selected = true)
{
    auto t = std::make_shared<TextPicture>();
    t->left = left;
    t->top = top;
    t->width = width;
    t->height = height;
    t->selected = selected;
    return t;
}

// A laid-out group of one w × h picture, width wide, at (left, top).
ZeelGroupPtr pictureGroup(double left, double top, double width, int w = 400, int h = 300)
{
    ZeelGroupPtr g = GroupFixtures::group({{w, h}}, QStringLiteral("1/0"), width);
    g->SetWidthAndCheckZGHeightBounds(100, H);
    g->left = left;
    g->top = top;
    g->selected = true;
    return g;
}

void setAllMarks(ZeelGroup& g)
{
    g.persistMaxPage = g.persistMaxSpread = true;
    g.shouldCenterAfterPositioning = g.shouldCenterToSpreadAfterPositioning = true;
}

} // namespace

TEST(EdgeAlign, MovesOnlySelectedGroupsToTheSpreadEdgeAndDropsTheirPlacementRequests)
{
    using E = EdgeAlign::Edge;
    struct Case {
        E edge;
        double left, top; // of the selected 8000 × 4000 group (wider and taller than the spread)
    } cases[] = {{E::Left, 0, 200.5}, {E::Right, -800, 200.5}, {E::Top, 100.5, 0}, {E::Bottom, 100.5, -400}};
    for (const Case& c : cases) {
        Spread s;
        ZeelGroupPtr big = box(100.5, 200.5, 8000, 4000);
        ZeelGroupPtr other = box(10, 20, 100, 100, false);
        setAllMarks(*big);
        setAllMarks(*other);
        s.ZeelGroups = {big, other};
        s.txt = {text(5, 5, 10, 10)};
        EdgeAlign::alignSelected(s, c.edge, W, H);
        EXPECT_DOUBLE_EQ(big->left, c.left) << int(c.edge);
        EXPECT_DOUBLE_EQ(big->top, c.top) << int(c.edge);
        EXPECT_FALSE(big->persistMaxPage || big->persistMaxSpread || big->shouldCenterAfterPositioning
                     || big->shouldCenterToSpreadAfterPositioning);
        EXPECT_EQ(big->width(), 8000);
        EXPECT_TRUE(other->persistMaxPage && other->left == 10 && other->top == 20) << "unselected untouched";
        EXPECT_EQ(s.txt[0]->left, 5) << "text boxes never move";
    }
}

TEST(SelectionCentring, OneGroupKeepsItsFractionAndMeetsEachTargetsLimits)
{
    using T = SelectionCentring::Target;
    struct Case {
        const char* name;
        double width;
        T target;
        double shift;
        double left, top;
    } cases[] = {
        {"spread, exact", 2000.5, T::Spread, 0, 2599.75, 1300},
        {"left page", 2000, T::LeftPage, 0, 800, 1300},
        {"right page", 2000, T::RightPage, 0, 4400, 1300},
        {"left page, trim", 2000, T::LeftPage, 19, 819, 1300},
        {"right page, trim", 2000, T::RightPage, 19, 4381, 1300},
        {"left page, trim and gutter", 2000, T::LeftPage, -18.5, 781.5, 1300},
        {"right page, trim and gutter", 2000, T::RightPage, -18.5, 4418.5, 1300},
        {"left page raises a negative left", 3602, T::LeftPage, 0, 0, 1300},
        {"right page pulls the right edge in", 3602, T::RightPage, 0, 3598, 1300},
    };
    for (const Case& c : cases) {
        Spread s;
        ZeelGroupPtr g = box(11, 22, c.width, 1000);
        setAllMarks(*g);
        s.ZeelGroups = {g, box(0, 0, 50, 50, false)};
        SelectionCentring::centreGroups(s, g, c.target, W, H, c.shift);
        EXPECT_DOUBLE_EQ(g->left, c.left) << c.name;
        EXPECT_DOUBLE_EQ(g->top, c.top) << c.name;
        if (c.target == T::Spread) {
            EXPECT_FALSE(g->persistMaxPage) << c.name;
            EXPECT_TRUE(g->persistMaxSpread && g->shouldCenterAfterPositioning) << c.name;
        } else {
            EXPECT_FALSE(g->persistMaxSpread || g->shouldCenterToSpreadAfterPositioning) << c.name;
            EXPECT_TRUE(g->persistMaxPage && g->shouldCenterAfterPositioning) << c.name;
        }
    }
}

TEST(SelectionCentring, SeveralGroupsMoveAsOneWholePixelBox)
{
    using T = SelectionCentring::Target;
    struct Case {
        const char* name;
        T target;
        double dx, dy;
    } cases[] = {{"spread", T::Spread, 2400, 1200}, {"left", T::LeftPage, 600, 1200}, {"right", T::RightPage, 4200, 1200}};
    for (const Case& c : cases) {
        Spread s;
        ZeelGroupPtr a = box(100.7, 200.2, 1000, 500);
        ZeelGroupPtr b = box(1500.3, 400.9, 800, 600);
        a->persistMaxPage = true;
        s.ZeelGroups = {a, b, box(9, 9, 10, 10, false)};
        SelectionCentring::centreGroups(s, a, c.target, W, H, 0);
        EXPECT_DOUBLE_EQ(a->left, 100.7 + c.dx) << c.name;
        EXPECT_DOUBLE_EQ(a->top, 200.2 + c.dy) << c.name;
        EXPECT_DOUBLE_EQ(b->left, 1500.3 + c.dx) << c.name;
        EXPECT_DOUBLE_EQ(b->top, 400.9 + c.dy) << c.name;
        EXPECT_TRUE(a->persistMaxPage) << "the box case changes no mark";
        EXPECT_EQ(s.ZeelGroups[2]->left, 9);
    }
}

TEST(SelectionCentring, BoxLimitsAndTruncationTowardZero)
{
    using T = SelectionCentring::Target;
    struct Case {
        const char* name;
        double width, height;
        T target;
        double left, top; // of the first group (at 0, 0; the second lies right beside it)
    } cases[] = {
        {"5000 wide on the left page: raised to 0", 5000, 1000, T::LeftPage, 0, 1300},
        {"5000 wide on the right page: pulled in", 5000, 1000, T::RightPage, 2200, 1300},
        // (3600 − 4001) / 2 = −200.5 is cut to −200, not floored to −201.
        {"4001 high on the spread", 1000, 4001, T::Spread, 3100, -200},
        {"4001 high on the right page: raised to 0, then pulled up", 1000, 4001, T::RightPage, 4900, -401},
    };
    for (const Case& c : cases) {
        Spread s;
        ZeelGroupPtr a = box(0, 0, c.width / 2, c.height);
        ZeelGroupPtr b = box(c.width / 2, 0, c.width / 2, c.height);
        s.ZeelGroups = {a, b};
        SelectionCentring::centreGroups(s, a, c.target, W, H, 0);
        EXPECT_DOUBLE_EQ(a->left, c.left) << c.name;
        EXPECT_DOUBLE_EQ(a->top, c.top) << c.name;
    }
}

TEST(SelectionCentring, TextBoxesAreCutToWholePixels)
{
    using T = SelectionCentring::Target;
    struct Case {
        const char* name;
        qint64 width, height;
        T target;
        double shift;
        qint64 left, top;
    } cases[] = {
        {"trim, left page", 1000, 200, T::LeftPage, 19, 1319, 1700},
        {"trim, right page", 1000, 200, T::RightPage, 19, 4881, 1700},
        {"1001 wide on the spread", 1001, 200, T::Spread, 0, 3099, 1700},
        {"4000 high, left page", 1000, 4000, T::LeftPage, 0, 1300, 0},
        {"4000 high, right page", 1000, 4000, T::RightPage, 0, 4900, -400},
        {"4000 high, spread", 1000, 4000, T::Spread, 0, 3100, -200},
        {"4001 high, spread: cut toward zero", 1000, 4001, T::Spread, 0, 3100, -200},
    };
    for (const Case& c : cases) {
        Spread s;
        s.txt = {text(1, 1, 5, 5, false), text(3, 4, c.width, c.height), text(7, 7, 10, 10)};
        EXPECT_EQ(SelectionCentring::firstSelectedText(s), 1);
        SelectionCentring::centreText(s, 1, c.target, W, H, c.shift);
        EXPECT_EQ(s.txt[1]->left, c.left) << c.name;
        EXPECT_EQ(s.txt[1]->top, c.top) << c.name;
        EXPECT_EQ(s.txt[2]->left, 7) << "only the first selected text box moves";
    }
}

TEST(StepSize, StepsAboutTheCentreWithinTheSpreadsRightAndBottomEdges)
{
    GroupFixtures::AlbumScope album(W, H);
    struct Case {
        const char* name;
        double left, width;
        double factor;
        double expectWidth, expectRight; // expectRight < 0: the centre is kept
    } cases[] = {
        {"up", 1000, 2000, StepSize::kUp, 2200, -1},
        {"down", 1000, 2000, StepSize::kDown, 1800, -1},
        {"up at the right edge grows leftward", 5200, 2000, StepSize::kUp, 2200, W},
        {"as wide as the spread is not made wider", 0, W, StepSize::kUp, W, -1},
    };
    for (const Case& c : cases) {
        Spread s;
        // A flat picture keeps the height well within 100 … H.
        ZeelGroupPtr g = pictureGroup(c.left, 100, c.width, 800, 100);
        g->persistMaxSpread = true;
        const double cx = g->CenterHorizontal();
        const double cy = g->CenterVertical();
        s.ZeelGroups = {g, box(5, 5, 300, 300, false)};
        StepSize::stepSelected(s, c.factor, W, H);
        EXPECT_NEAR(g->width(), c.expectWidth, 1) << c.name;
        if (c.expectRight < 0) {
            EXPECT_NEAR(g->CenterHorizontal(), cx, 0.5) << c.name;
            EXPECT_NEAR(g->CenterVertical(), cy, 0.5) << c.name;
        } else {
            EXPECT_NEAR(g->Right(), c.expectRight, 0.5) << c.name;
        }
        EXPECT_FALSE(g->persistMaxSpread || g->persistMaxPage) << c.name;
        EXPECT_EQ(s.ZeelGroups[1]->width(), 300) << "unselected untouched";
    }
}

TEST(StepSize, HeightStaysWithin100AndThePageHeight)
{
    GroupFixtures::AlbumScope album(W, H);
    Spread s;
    ZeelGroupPtr tall = pictureGroup(100, 0, 3000, 300, 400); // 4000 high at 3000 wide
    ZeelGroupPtr flat = pictureGroup(100, 3000, 4000, 4000, 50); // 50 high at 4000 wide
    s.ZeelGroups = {tall, flat};
    StepSize::stepSelected(s, StepSize::kUp, W, H);
    EXPECT_NEAR(tall->height(), H, 0.5);
    EXPECT_LE(tall->Bottom(), H + 0.5);
    StepSize::stepSelected(s, StepSize::kDown, W, H);
    EXPECT_NEAR(flat->height(), 100, 0.5);
}

TEST(StepSize, UpThenDownLeaves99PerCentAndMarksAPageCentredGroup)
{
    GroupFixtures::AlbumScope album(W, H);
    Spread s;
    ZeelGroupPtr g = pictureGroup(0, 0, 2000, 800, 100);
    // Centred on the left page.
    g->left = (W / 2 - g->width()) / 2;
    g->top = (H - g->height()) / 2;
    ASSERT_TRUE(g->isCentered());
    s.ZeelGroups = {g};
    StepSize::stepSelected(s, StepSize::kUp, W, H);
    StepSize::stepSelected(s, StepSize::kDown, W, H);
    EXPECT_NEAR(g->width(), 1980, 1);
    EXPECT_TRUE(g->shouldCenterAfterPositioning);
}

TEST(Stacking, MovesOneItemAndRefusesOnlyAStepPastEitherEnd)
{
    using M = Stacking::Move;
    using O = Stacking::Outcome;
    struct Case {
        const char* name;
        qsizetype index;
        M move;
        O outcome;
        QString order;
    } cases[] = {
        {"backward", 2, M::Backward, O::Moved, "1324"},
        {"back", 2, M::Back, O::Moved, "3124"},
        {"forward", 2, M::Forward, O::Moved, "1243"},
        {"front", 2, M::Front, O::Moved, "1243"},
        {"front of the front", 3, M::Front, O::Moved, "1234"},
        {"back of the back", 0, M::Back, O::Moved, "1234"},
        {"forward at the front", 3, M::Forward, O::AtLimit, "1234"},
        {"backward at the back", 0, M::Backward, O::AtLimit, "1234"},
        {"an index past the end", 4, M::Front, O::Nothing, "1234"},
        {"no index", -1, M::Back, O::Nothing, "1234"},
    };
    for (const Case& c : cases) {
        QList<QChar> items{QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3'), QLatin1Char('4')};
        EXPECT_EQ(Stacking::move(items, c.index, c.move), c.outcome) << c.name;
        EXPECT_EQ(QString(items.constData(), items.size()), c.order) << c.name;
    }
}

TEST(GroupClipboard, CopyIsDeepAndCutTakesTheGroupsOffHighestFirst)
{
    Spread s;
    ZeelGroupPtr g0 = GroupFixtures::group({{400, 300}}, QStringLiteral("1/0"), 1000);
    ZeelGroupPtr g1 = box(1, 1, 10, 10, false);
    ZeelGroupPtr g2 = GroupFixtures::group({{300, 300}}, QStringLiteral("1/0"), 500);
    g0->selected = g2->selected = true;
    s.ZeelGroups = {g0, g1, g2};
    s.ResetZGIndexes();

    const QList<ZeelGroupPtr> copies = GroupClipboard::copySelected(s);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0]->UniqueId, g0->UniqueId);
    EXPECT_NE(copies[0], g0);
    EXPECT_NE(copies[0]->baseLayer, g0->baseLayer);
    const LayerPtr image = copies[0]->baseLayer->sublayers.value(0);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->origPicture().isNull()) << "the picture travels with the copy";
    EXPECT_FALSE(g0->clonePictures);
    EXPECT_EQ(s.ZeelGroups.size(), 3);

    const QList<ZeelGroupPtr> cut = GroupClipboard::cutSelected(s);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0]->UniqueId, g2->UniqueId) << "highest first";
    EXPECT_EQ(s.ZeelGroups, QList<ZeelGroupPtr>{g1});
    EXPECT_EQ(g1->spreadIndex, 0);
}

TEST(GroupClipboard, PasteGivesFreshIdsOffsetOnlyOnTheSourceSpreadAndSelectsThePasted)
{
    for (const bool offset : {true, false}) {
        Spread s;
        ZeelGroupPtr before = box(0, 0, 10, 10, true);
        s.ZeelGroups = {before};
        ZeelGroupPtr entry = GroupFixtures::group({{400, 300}}, QStringLiteral("1/0"), 1000);
        entry->left = 7000;
        entry->top = 3550;
        entry->selected = true;
        setAllMarks(*entry);
        const QString id = entry->UniqueId;
        entry->baseLayer->sublayers[0]->hasChanged = false;
        GroupClipboard::paste(s, {entry}, offset);
        ASSERT_EQ(s.ZeelGroups.size(), 2);
        EXPECT_EQ(s.ZeelGroups[1], entry);
        EXPECT_EQ(entry->spreadIndex, 1);
        EXPECT_NE(entry->UniqueId, id);
        EXPECT_EQ(entry->UniqueId.size(), 50);
        EXPECT_DOUBLE_EQ(entry->left, offset ? 7100 : 7000) << "not clamped to the spread";
        EXPECT_DOUBLE_EQ(entry->top, offset ? 3650 : 3550);
        EXPECT_EQ(entry->persistMaxPage, !offset);
        EXPECT_EQ(entry->shouldCenterToSpreadAfterPositioning, !offset);
        EXPECT_TRUE(entry->selected);
        EXPECT_FALSE(before->selected);
        EXPECT_TRUE(entry->baseLayer->sublayers[0]->hasChanged);
    }
}

TEST(GroupClipboard, SourceNameIsTheLastSpreadHoldingTheIdentifier)
{
    FolvaneProject album;
    for (int i = 0; i < 3; ++i) {
        SpreadPtr s = Spread::create();
        s->Order = i;
        album.Spreads << s;
    }
    ZeelGroupPtr g = box(0, 0, 1, 1);
    album.Spreads[1]->ZeelGroups = {g};
    EXPECT_EQ(GroupClipboard::sourceName(album, g->UniqueId.toUpper()), "Spread 2");
    album.Spreads[2]->ZeelGroups = {ZeelGroup::create(g.get())};
    EXPECT_EQ(GroupClipboard::sourceName(album, g->UniqueId), "Spread 3");
    EXPECT_EQ(GroupClipboard::sourceName(album, QStringLiteral("nobody")), "");
}

TEST(DeleteSelected, RemovesSelectedGroupsAndTextsKeepingTheOrder)
{
    Spread empty;
    EXPECT_FALSE(DeleteSelected::removeSelected(empty));

    Spread s;
    for (int i = 0; i < 5; ++i)
        s.ZeelGroups << box(i, 0, 10, 10, i == 1 || i == 3);
    s.txt = {text(0, 0, 1, 1, false), text(1, 0, 1, 1, true)};
    EXPECT_TRUE(DeleteSelected::removeSelected(s));
    ASSERT_EQ(s.ZeelGroups.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.ZeelGroups[i]->left, QList<int>({0, 2, 4})[i]);
        EXPECT_EQ(s.ZeelGroups[i]->spreadIndex, i);
    }
    ASSERT_EQ(s.txt.size(), 1);
    EXPECT_EQ(s.txt[0]->left, 0);

    Spread textsOnly;
    textsOnly.txt = {text(0, 0, 1, 1, true)};
    EXPECT_TRUE(DeleteSelected::removeSelected(textsOnly));
    EXPECT_TRUE(textsOnly.txt.isEmpty());
}

TEST(DimensionPaste, TakesTheSourcesSizeAboutTheTruncatedCentre)
{
    GroupFixtures::AlbumScope album(W, H);
    ZeelGroupPtr source = box(0, 0, 400, 300);
    EXPECT_EQ(DimensionPaste::aspectText(*box(0, 0, 3000, 2000)), "Aspect1.5");

    ZeelGroupPtr target = pictureGroup(0, 0, 1001, 400, 300);
    target->left = 1000.5 - target->width() / 2;
    target->top = 600.5 - target->height() / 2;
    target->persistMaxPage = true;
    DimensionPaste::pasteSize(*target, *source, 1);
    EXPECT_DOUBLE_EQ(target->left, 800);
    EXPECT_DOUBLE_EQ(target->top, 450);
    EXPECT_DOUBLE_EQ(target->width(), 400);
    EXPECT_DOUBLE_EQ(target->height(), 300);
    EXPECT_FALSE(target->persistMaxPage);

    // A source resized since the copy lends its present size, and the new
    // box may reach past the spread.
    source->setWidth(9000);
    DimensionPaste::pasteSize(*target, *source, 1);
    EXPECT_DOUBLE_EQ(target->width(), 9000);
    EXPECT_LT(target->left, 0);
}

TEST(ColourBox, OwnGroupAndJoiningAGroup)
{
    GroupFixtures::AlbumScope album(W, H);
    Template style;
    style.borderWidth = 12;
    style.borderColor = Color::rgb(1, 2, 3);
    style.strokeColor = Color::rgb(4, 5, 6);
    const ColorPicturePtr red = ColourBox::newColourPicture(Color::rgb(255, 0, 0));
    EXPECT_EQ(red->width, 1000);
    ZeelGroupPtr own = ColourBox::ownGroup(red, &style, 33);
    EXPECT_EQ(own->LayoutCode, "1/0");
    EXPECT_EQ(own->left, 200);
    EXPECT_EQ(own->top, 200);
    EXPECT_EQ(own->width(), 1000);
    EXPECT_EQ(own->height(), 1000);
    EXPECT_EQ(own->border, 12);
    EXPECT_EQ(own->roundedCorner, 33);
    EXPECT_EQ(own->marginColor, style.borderColor);
    EXPECT_EQ(own->strokeColor, style.strokeColor);
    ASSERT_TRUE(own->t);
    EXPECT_NE(own->t.get(), &style);
    const LayerPtr layer = own->baseLayer->sublayers.value(0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->ImagePath, "THISISACOLORLAYER=color");
    EXPECT_TRUE(ColourBox::isRecolourable(*layer));

    ZeelGroupPtr two = GroupFixtures::group({{400, 300}, {400, 300}}, QStringLiteral("2/0"), 2000);
    ColourBox::addTo(*two, red);
    EXPECT_EQ(two->baseLayer->sublayers.size(), 3);
    EXPECT_EQ(two->LayoutCode, "1|2");

    // Recolouring keeps the crop; a layer without the marker or picture is no box.
    const double cropWidth = layer->pictureCropWidth;
    ColourBox::recolour(*layer, Color::rgb(0, 0, 255));
    EXPECT_EQ(layer->colorpic->bgCol, Color::rgb(0, 0, 255));
    EXPECT_EQ(layer->pictureCropWidth, cropWidth);
    EXPECT_EQ(layer->origPicture().pixelColor(5, 5), QColor(0, 0, 255));
    Layer plain;
    plain.ImagePath = QStringLiteral("/photos/a.jpg");
    plain.colorpic = red;
    EXPECT_FALSE(ColourBox::isRecolourable(plain));
    Layer noPicture;
    noPicture.ImagePath = ColourBox::kPath;
    EXPECT_FALSE(ColourBox::isRecolourable(noPicture));
}

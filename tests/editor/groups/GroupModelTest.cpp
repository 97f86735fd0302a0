// The headless rules of group editing: mirrored layouts, the layout string
// after an item left, and the design candidates (their order, the nearest
// ratio, the thumbnail style, the shrunken render copy and the grid scroll).
#include "../../model/GroupFixtures.h"

#include "editor/groups/DesignCandidates.h"
#include "editor/groups/GroupMirror.h"
#include "editor/groups/LayoutAfterRemoval.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace GroupEditing;

namespace {

QString lettersOf(const MirrorPlan& plan)
{
    QString letters;
    for (const qint64 i : plan.order)
        letters += QChar('P' + int(i));
    return letters;
}

} // namespace

TEST(GroupMirror, ColumnsRowsAndSingleLines)
{
    struct Case {
        const char* layout;
        int count;
        const char* mirrored;
        const char* order; // of P Q R S T
    } cases[] = {
        {"2|1|2", 5, "2|1|2", "STRPQ"},
        {"1|2", 3, "2|1", "QRP"},
        {"1|3", 4, "3|1", "QRSP"},
        {"2/1", 3, "1/2", "RPQ"},
        {"3|0", 3, "3|0", "RQP"},
        {"2/0", 2, "2/0", "QP"},
        {"0|3", 3, "3|0", "RQP"},        // a zero first comes back last
        {"2|0|1", 3, "1|2", "RPQ"},      // a zero inside is dropped
        {"1/2|2", 3, "2|2/1", ""},       // "/" decides: parts "1" and "2|2" (not a number)
    };
    for (const Case& c : cases) {
        const auto plan = planMirror(QString::fromLatin1(c.layout), c.count);
        if (!*c.order) {
            EXPECT_FALSE(plan) << c.layout;
            continue;
        }
        ASSERT_TRUE(plan) << c.layout;
        EXPECT_EQ(plan->layout, QString::fromLatin1(c.mirrored)) << c.layout;
        EXPECT_EQ(lettersOf(*plan), QString::fromLatin1(c.order)) << c.layout;
    }
}

TEST(GroupMirror, StringsTheItemsDoNotFillAreRefused)
{
    for (const char* bad : {"3", "", "2|x", "2|", "1|1", "2|2", "a/b", "-1|4"})
        EXPECT_FALSE(planMirror(QString::fromLatin1(bad), 3)) << bad;
}

TEST(GroupMirror, MirroringTwiceGivesTheFirstOrderBack)
{
    for (const char* layout : {"2|1|2", "1|3", "2/1", "3|0", "1|2|2"}) {
        const QString s = QString::fromLatin1(layout);
        qint64 n = 0;
        for (const qint64 c : LayoutString::counts(s))
            n += c;
        const auto once = planMirror(s, n);
        ASSERT_TRUE(once) << layout;
        const auto twice = planMirror(once->layout, n);
        ASSERT_TRUE(twice) << layout;
        EXPECT_EQ(twice->layout, s);
        QList<qint64> composed;
        for (const qint64 i : twice->order)
            composed << once->order.at(i);
        QList<qint64> identity;
        for (qint64 i = 0; i < n; ++i)
            identity << i;
        EXPECT_EQ(composed, identity) << layout;
    }
}

TEST(LayoutAfterRemoval, SingleLinesShrinkOtherStringsTakeTheDefault)
{
    struct Case {
        const char* before;
        int remaining;
        const char* after;
    } cases[] = {
        {"4|0", 3, "3|0"}, {"3/0", 2, "2/0"}, {"3|0", 2, "2|0"}, {"4/0", 3, "3/0"},
        {"2|0", 1, "1/0"}, {"2/0", 1, "1/0"}, {"2|1|2", 4, "1|3"}, {"3|0", 3, "1|2"},
        {"1|2", 2, "2/0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutAfterRemoval(QString::fromLatin1(c.before), c.remaining), QString::fromLatin1(c.after))
            << c.before << " less one";
}

TEST(DesignCandidates, NearestRatioTakesTheFirstOfTheNearestWithinTen)
{
    const auto of = [](std::initializer_list<QSize> sizes) {
        QList<DesignCandidates::Candidate> list;
        for (const QSize& s : sizes)
            list.append({GroupFixtures::solid(s.width(), s.height(), Qt::red), QString::number(list.size())});
        return list;
    };
    struct Case {
        QList<DesignCandidates::Candidate> candidates;
        double wanted;
        qint64 index;
    } cases[] = {
        {of({{100, 100}, {125, 100}, {175, 100}}), 1.5, 1}, // 0.5, 0.25, 0.25: the first of the two
        {of({{175, 100}, {100, 100}, {140, 100}}), 1.5, 2}, // the nearest although last
        {of({{100, 100}, {200, 100}, {290, 100}}), 20, 0},  // every distance beyond 10
        {of({{100, 100}, {100, 10}}), 20, 1},               // 10 away: exactly 10 is within
        {{}, 1.0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignCandidates::nearestRatio(c.candidates, c.wanted), c.index) << c.wanted;
}

TEST(DesignCandidates, ScrollBringsTheChosenRowIntoView)
{
    // A 338-point grid of 118-point rows shows two rows: one row of lee-way.
    struct Case {
        qint64 scroll, index, expected;
    } cases[] = {{0, 5, 4}, {6, 2, 2}, {3, 3, 3}, {3, 4, 3}, {0, 1, 0}, {4, -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(DesignCandidates::scrolledTo(c.scroll, c.index, 338, 118), c.expected)
            << c.scroll << " " << c.index;
}

TEST(DesignCandidates, ThumbnailStyleDropsFramesAndNarrowsTheGap)
{
    Template style;
    style.borderWidth = 30;
    style.strokeWidth = 4;
    style.insideStrokeWidth = 3;
    style.tabHeight = 9;
    style.roundedCorner = 12;
    style.overallTransparency = 40;
    style.height = 500;
    for (const auto& [margin, gap] : {std::pair{7.0, 2.0}, std::pair{0.0, 0.0}, std::pair{0.4, 0.0}}) {
        style.setMarginWidth(margin);
        const TemplatePtr t = DesignCandidates::thumbnailTemplate(style, 118);
        EXPECT_EQ(t->maxWidth, 108);
        EXPECT_EQ(t->height, 0);
        EXPECT_EQ(t->borderWidth, 0);
        EXPECT_EQ(t->strokeWidth, 0);
        EXPECT_EQ(t->insideStrokeWidth, 0);
        EXPECT_EQ(t->tabHeight, 0);
        EXPECT_EQ(t->roundedCorner, 0);
        EXPECT_EQ(t->overallTransparency, 0);
        EXPECT_EQ(t->marginWidth(), gap) << margin;
    }
    EXPECT_EQ(style.borderWidth, 30) << "the group's own style is untouched";
}

TEST(DesignCandidates, TheRenderCopyHoldsSmallPicturesAndReadsNoFile)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    // 100 wide stays, 101 wide shrinks; a picture let go of keeps only its
    // cropped picture, and an image without any picture reads nothing.
    ZeelGroupPtr g = GroupFixtures::group({{100, 80}, {101, 60}, {2400, 1600}, {300, 200}}, "2|2", 1000);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("blue.jpg"));
    QImage blue(640, 480, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(file));
    const LayerPtr released = g->baseLayer->sublayers[2];
    released->ImagePath = file;
    released->setWholeCrop(); // on the file's basis
    released->p();
    released->freeMPmemory();
    const LayerPtr unloaded = g->baseLayer->sublayers[3];
    unloaded->ImagePath = file;
    unloaded->setWholeCrop();
    unloaded->blowAwayPics();
    unloaded->Width = 300;
    unloaded->Height = 200;
    const QImage ownPicture = g->baseLayer->sublayers[1]->origPicture();

    const ZeelGroupPtr copy = DesignCandidates::renderCopy(*g);
    ASSERT_EQ(copy->baseLayer->sublayers.size(), 4);
    EXPECT_FALSE(g->clonePictures);
    EXPECT_EQ(copy->baseLayer->sublayers[0]->origPicture().size(), QSize(100, 80));
    EXPECT_EQ(copy->baseLayer->sublayers[1]->origPicture().size(), QSize(100, 59));
    for (const LayerPtr& item : copy->baseLayer->sublayers) {
        const QSize s = item->origPicture().size();
        EXPECT_LE(std::max(s.width(), s.height()), 100);
        EXPECT_NE(item->p().pixelColor(0, 0), QColor(Qt::blue)) << "nothing read from the file";
    }
    EXPECT_EQ(g->baseLayer->sublayers[1]->origPicture().size(), ownPicture.size()) << "the group keeps its own";
    EXPECT_TRUE(unloaded->origPicture().isNull());

    // Every rendering sees only the small pictures.
    ModuleImage::getImageLayouts(4);
    copy->t = DesignCandidates::thumbnailTemplate(*g->t, 118);
    int renderings = 0;
    const auto candidates = DesignCandidates::render(*copy, [&](const ZeelGroup& rendered) {
        ++renderings;
        for (const LayerPtr& item : rendered.baseLayer->sublayers)
            EXPECT_LE(std::max(item->origPicture().width(), item->origPicture().height()), 100);
    });
    EXPECT_EQ(renderings, ModuleImage::currentImageLayouts().size());
    ASSERT_FALSE(candidates.isEmpty());
    for (const auto& c : candidates) {
        EXPECT_LE(c.thumbnail.width(), 108) << c.layout.toStdString();
        EXPECT_LE(c.thumbnail.height(), 109) << c.layout.toStdString();
    }
}

// A missing photo in the copy keeps its crop as read, its cell laid out from
// it in every candidate as on the canvas, not from a picture standing in.
TEST(DesignCandidates, AMissingPhotoIsLaidOutFromItsCrop)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    ZeelGroupPtr g = GroupFixtures::group({{400, 300}, {400, 300}, {300, 400}}, "2|1", 1000);
    QTemporaryDir dir;
    const LayerPtr gone = g->baseLayer->sublayers[0];
    gone->ImagePath = dir.filePath(QStringLiteral("turned.jpg"));
    gone->setImageFileFrame(ImageFrame{QSize(4000, 3000), true});
    gone->blowAwayPics();
    gone->pictureCropLeft = 384;
    gone->pictureCropTop = 504;
    gone->pictureCropWidth = 768;
    gone->pictureCropHeight = 324;
    gone->markPhotoMissing();
    gone->Width = 300;
    gone->Height = 100;
    const QSizeF shape = gone->cropShape();

    const ZeelGroupPtr copy = DesignCandidates::renderCopy(*g);
    copy->t = DesignCandidates::thumbnailTemplate(*g->t, 118);
    ModuleImage::detail::setCandidates({QStringLiteral("2|1"), QStringLiteral("1|2")}, QStringLiteral("2|1"));
    // Each rendering is told of before it is drawn: it finds the frames the
    // one before it made.
    int drawn = 0;
    const auto expectCellOfItsCrop = [&](const ZeelGroup& laidOut) {
        const Layer& item = *laidOut.baseLayer->sublayers[0];
        EXPECT_TRUE(item.photoMissing());
        EXPECT_NEAR(item.Width / item.Height, shape.width() / shape.height(), 0.05);
    };
    const auto candidates = DesignCandidates::render(*copy, [&](const ZeelGroup& rendered) {
        if (drawn++ > 0)
            expectCellOfItsCrop(rendered);
    });
    ASSERT_EQ(candidates.size(), 2);
    expectCellOfItsCrop(*copy);
    const Layer& copied = *copy->baseLayer->sublayers[0];
    EXPECT_EQ(copied.pictureCropWidth, 768);
    EXPECT_EQ(copied.pictureCropHeight, 324);
}

TEST(DesignCandidates, CandidatesCycleFromTheCurrentString)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    ZeelGroupPtr g = GroupFixtures::group({{400, 300}, {300, 400}, {400, 300}, {300, 300}, {500, 300}},
                                          "2|1|2", 1000);
    const ZeelGroupPtr copy = DesignCandidates::renderCopy(*g);
    copy->t = DesignCandidates::thumbnailTemplate(*g->t, 118);
    const QStringList five{"1|4", "2|1|2", "2|3", "3|2", "4|1"};
    const auto layoutsFrom = [&](const QString& current) {
        ModuleImage::detail::setCandidates(five, current);
        QStringList layouts;
        for (const auto& c : DesignCandidates::render(*copy))
            layouts << c.layout;
        return layouts;
    };
    EXPECT_EQ(layoutsFrom("2|3"), (QStringList{"2|3", "3|2", "4|1", "1|4", "2|1|2"}));
    EXPECT_EQ(layoutsFrom("1|4"), five);
    // A string not in the list comes first, then the list but its last.
    EXPECT_EQ(layoutsFrom("5|0"), (QStringList{"5|0", "1|4", "2|1|2", "2|3", "3|2"}));
}

namespace {

// The candidates of a group's new render copy from the start of `designs`,
// as a design step makes them; `fresh` draws every one anew.
QList<DesignCandidates::Candidate> candidatesOf(ZeelGroup& g, const QStringList& designs, bool fresh = false)
{
    ModuleImage::detail::setCandidates(designs, designs.first());
    const ZeelGroupPtr copy = DesignCandidates::renderCopy(g);
    copy->t = DesignCandidates::thumbnailTemplate(*g.t, 118);
    if (fresh)
        return DesignCandidates::render(*copy, [](const ZeelGroup&) {});
    return DesignCandidates::render(*copy);
}

void expectSamePixels(const QList<DesignCandidates::Candidate>& a, const QList<DesignCandidates::Candidate>& b,
                      const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].layout, b[i].layout) << what;
        EXPECT_EQ(a[i].thumbnail, b[i].thumbnail) << what << " " << a[i].layout.toStdString();
    }
}

bool sameDrawings(const QList<DesignCandidates::Candidate>& a, const QList<DesignCandidates::Candidate>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].thumbnail.cacheKey() != b[i].thumbnail.cacheKey())
            return false;
    return true;
}

ZeelGroupPtr fourImages()
{
    return GroupFixtures::group({{400, 300, Qt::red}, {300, 400, Qt::blue}, {400, 300, Qt::green},
                                 {300, 300, Qt::yellow}},
                                "2|2", 1000, 0, 10);
}

} // namespace

TEST(DesignCandidates, AGroupsCandidatesAreDrawnOnceWhileWhatTheyShowStands)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    const QStringList designs{"2|2", "1|3", "3|1", "2/2"};
    const ZeelGroupPtr g = fourImages();
    const auto first = candidatesOf(*g, designs);
    ASSERT_EQ(first.size(), designs.size());

    // Applying a design moves every frame of the group: its candidates stay
    // the ones drawn, and they are what drawing them anew gives.
    g->LayoutCode = QStringLiteral("1|3");
    ASSERT_FALSE(g->generateOutput().isNull());
    const auto kept = candidatesOf(*g, designs);
    EXPECT_TRUE(sameDrawings(kept, first));
    expectSamePixels(kept, candidatesOf(*g, designs, true), "after a design step");

    const std::vector<std::pair<const char*, std::function<void(ZeelGroup&)>>> changes = {
        {"picture replaced", [](ZeelGroup& g) { g.baseLayer->sublayers[0]->setP(GroupFixtures::solid(400, 300, Qt::cyan)); }},
        {"crop", [](ZeelGroup& g) {
             const LayerPtr item = g.baseLayer->sublayers[1];
             item->pictureCropTop = 100;
             item->pictureCropHeight = 300;
         }},
        {"margin colour", [](ZeelGroup& g) { g.marginColor = Color::rgb(255, 0, 255); }},
        {"item order", [](ZeelGroup& g) { g.baseLayer->sublayers.move(0, 3); }},
    };
    for (const auto& [what, change] : changes) {
        const ZeelGroupPtr h = fourImages();
        const auto before = candidatesOf(*h, designs);
        change(*h);
        const auto after = candidatesOf(*h, designs);
        EXPECT_FALSE(sameDrawings(after, before)) << what;
        expectSamePixels(after, candidatesOf(*h, designs, true), what);
    }
    // Another candidate list is drawn for itself.
    const QStringList others{"2/2", "2|2"};
    const auto other = candidatesOf(*g, others);
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(other[0].layout, QStringLiteral("2/2"));
    expectSamePixels(other, candidatesOf(*g, others, true), "another list");
}

TEST(DesignCandidates, DrawingsThatDependOnWhereTheFramesStoodAreNotKept)
{
    // Columns of one image each leave two of the four where they stood: the
    // drawing shows them there, so it is made anew from the frames of the day.
    GroupFixtures::AlbumScope album(6000, 3000);
    const QStringList designs{"1|1"};
    const ZeelGroupPtr g = fourImages();
    ASSERT_FALSE(g->generateOutput().isNull());
    const auto first = candidatesOf(*g, designs);
    ASSERT_EQ(first.size(), 1);
    const auto again = candidatesOf(*g, designs);
    EXPECT_FALSE(sameDrawings(again, first));
    g->baseLayer->sublayers[3]->left += 200;
    expectSamePixels(candidatesOf(*g, designs), candidatesOf(*g, designs, true), "a frame moved");
}

TEST(DesignCandidates, SortByRatioRunsFromNarrowToWide)
{
    QList<DesignCandidates::Candidate> list{{GroupFixtures::solid(108, 50, Qt::red), "wide"},
                                            {GroupFixtures::solid(50, 108, Qt::red), "tall"},
                                            {GroupFixtures::solid(108, 108, Qt::red), "square"},
                                            {GroupFixtures::solid(80, 80, Qt::red), "square too"}};
    DesignCandidates::sortByRatio(list);
    QStringList order;
    for (const auto& c : list)
        order << c.layout;
    EXPECT_EQ(order, (QStringList{"tall", "square", "square too", "wide"}));
}

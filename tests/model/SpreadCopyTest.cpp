// The spread record, its snapshot copy and putting a snapshot back.
#include "GroupFixtures.h"

#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <gtest/gtest.h>

namespace {
using GroupFixtures::group;

ZeelGroupPtr twoImageGroup(double left)
{
    ZeelGroupPtr g = group({{400, 300}, {300, 400}}, QStringLiteral("2/0"), 1000);
    g->left = left;
    return g;
}

TextPicturePtr textBox(const QString& text)
{
    auto box = std::make_shared<TextPicture>();
    box->textString = text;
    box->width = 500;
    return box;
}

LayerPtr background(const QString& path)
{
    LayerPtr layer = Layer::create();
    layer->ImagePath = path;
    layer->opaqueness = 30;
    return layer;
}
} // namespace

TEST(SpreadRecord, NewSpreadHasItsInitialValues)
{
    Spread s;
    EXPECT_EQ(s.Name(), QStringLiteral("Spread 1"));
    EXPECT_EQ(s.GalvoSpreadNumber(), -1);
    EXPECT_EQ(s.bgColor, Color::rgb(255, 255, 255));
    EXPECT_EQ(s.commentAGE, -1);
    EXPECT_EQ(s.currentHoveredLayer, -1);
    EXPECT_EQ(s.CurrentStateIndex, 0);
    EXPECT_FALSE(s.needsSynch);
    EXPECT_TRUE(s.ZeelGroups.isEmpty());
    EXPECT_TRUE(s.txt.isEmpty());
    EXPECT_TRUE(s.comments.isEmpty());
    EXPECT_TRUE(s.History.isEmpty());
    EXPECT_FALSE(s.BGimage);
    EXPECT_EQ(s.vqp, nullptr);
}

TEST(SpreadRecord, NameFollowsOrderAndIgnoresAssignments)
{
    Spread s;
    s.Order = 9;
    EXPECT_EQ(s.Name(), QStringLiteral("Spread 10"));
    s.setName(QStringLiteral("Cover"));
    s.Order = 99;
    EXPECT_EQ(s.Name(), QStringLiteral("Spread 100"));
    s.setGalvoSpreadNumber(0);
    EXPECT_EQ(s.GalvoSpreadNumber(), 0);
}

TEST(SpreadCopy, SnapshotHoldsItsOwnDesignAndSharesAlbumTemplatesAndHistory)
{
    FolvaneProject album;
    Spread live;
    live.vqp = &album;
    live.Order = 4;
    live.bgColor = Color::rgb(10, 20, 30);
    live.setGalvoSpreadNumber(77);
    live.commentAGE = 1234;
    live.hasGalvoComments = true;
    live.CurrentStateIndex = 3;
    live.dropZone = QStringLiteral("east coast");
    live.needsSynch = true;
    live.spreadRTScale = 0.5;
    live.buffer = QImage(4, 4, QImage::Format_ARGB32);
    live.BGimage = background(QStringLiteral("/pictures/bg.jpg"));
    live.ZeelGroups = {twoImageGroup(10), twoImageGroup(20), twoImageGroup(30)};
    live.txt = {textBox(QStringLiteral("Hello"))};
    live.txt.first()->selected = true;
    auto note = std::make_shared<comment>();
    note->commentstr = QStringLiteral("brighter please");
    note->date = std::make_shared<QDateTime>(QDateTime::currentDateTime());
    live.comments = {note};

    Spread copy(&live);

    EXPECT_EQ(copy.vqp, &album);
    EXPECT_EQ(copy.Name(), QStringLiteral("Spread 5"));
    EXPECT_EQ(copy.bgColor, live.bgColor);
    EXPECT_EQ(copy.GalvoSpreadNumber(), 77);
    EXPECT_EQ(copy.commentAGE, 1234);
    EXPECT_TRUE(copy.hasGalvoComments);
    EXPECT_EQ(copy.CurrentStateIndex, 3);
    // Working state and the sync flag start afresh.
    EXPECT_TRUE(copy.dropZone.isEmpty());
    EXPECT_FALSE(copy.needsSynch);
    EXPECT_EQ(copy.spreadRTScale, 0);
    EXPECT_TRUE(copy.buffer.isNull());

    // Background, groups, text boxes and comments are new objects.
    ASSERT_TRUE(copy.BGimage);
    EXPECT_NE(copy.BGimage, live.BGimage);
    EXPECT_EQ(copy.BGimage->opaqueness, 30);
    ASSERT_EQ(copy.ZeelGroups.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy.ZeelGroups[i], live.ZeelGroups[i]);
        EXPECT_EQ(copy.ZeelGroups[i]->UniqueId, live.ZeelGroups[i]->UniqueId);
        EXPECT_NE(copy.ZeelGroups[i]->baseLayer, live.ZeelGroups[i]->baseLayer);
        EXPECT_NE(copy.ZeelGroups[i]->baseLayer->sublayers[0], live.ZeelGroups[i]->baseLayer->sublayers[0]);
        // Copied items carry no pictures.
        EXPECT_TRUE(copy.ZeelGroups[i]->baseLayer->sublayers[0]->origPicture().isNull());
        // The style template is the one intended shared object.
        EXPECT_EQ(copy.ZeelGroups[i]->t, live.ZeelGroups[i]->t);
    }
    EXPECT_EQ(copy.ZeelGroups[2]->left, 30);
    copy.ZeelGroups[0]->left = 999;
    EXPECT_EQ(live.ZeelGroups[0]->left, 10);

    ASSERT_EQ(copy.txt.size(), 1);
    EXPECT_NE(copy.txt[0], live.txt[0]);
    EXPECT_EQ(copy.txt[0]->textString, QStringLiteral("Hello"));
    EXPECT_FALSE(copy.txt[0]->selected);

    ASSERT_EQ(copy.comments.size(), 1);
    EXPECT_NE(copy.comments[0], note);
    EXPECT_EQ(copy.comments[0]->commentstr, QStringLiteral("brighter please"));
    EXPECT_EQ(copy.comments[0]->date, note->date);

    // The history list is the live spread's own.
    EXPECT_TRUE(copy.History.sameListAs(live.History));
    live.History.append(std::make_shared<UndoRedoState>());
    EXPECT_EQ(copy.History.size(), 1);
}

TEST(SpreadCopy, SnapshotOfANewSpreadIsANewSpread)
{
    Spread fresh;
    Spread copy(&fresh);
    EXPECT_EQ(copy.Name(), QStringLiteral("Spread 1"));
    EXPECT_EQ(copy.GalvoSpreadNumber(), -1);
    EXPECT_FALSE(copy.BGimage);
    EXPECT_TRUE(copy.ZeelGroups.isEmpty());
}

TEST(SpreadCopy, HistoryIsNotKeptAliveByItsOwnSnapshots)
{
    std::weak_ptr<Spread> snapshotWatch;
    {
        auto live = Spread::create();
        auto state = std::make_shared<UndoRedoState>();
        state->spreadState = Spread::create(live.get());
        snapshotWatch = state->spreadState;
        live->History.append(state);
    }
    EXPECT_TRUE(snapshotWatch.expired());
}

TEST(SpreadCopy, CopyValuesReplacesTheDesignAndKeepsProofingState)
{
    Spread snapshot;
    snapshot.Order = 2;
    snapshot.CurrentStateIndex = 1;
    snapshot.bgColor = Color::rgb(1, 2, 3);
    snapshot.setGalvoSpreadNumber(5);
    snapshot.ZeelGroups = {twoImageGroup(1), twoImageGroup(2)};

    Spread live;
    live.setGalvoSpreadNumber(42);
    live.needsSynch = true;
    live.commentAGE = 99;
    live.comments = {std::make_shared<comment>()};
    live.dropZone = QStringLiteral("prairies");
    live.BGimage = background(QStringLiteral("/pictures/first-background.jpg"));
    for (int i = 0; i < 5; ++i)
        live.ZeelGroups.append(twoImageGroup(100 + i));
    live.txt = {textBox(QStringLiteral("a")), textBox(QStringLiteral("b"))};

    live.copyValues(&snapshot);

    ASSERT_EQ(live.ZeelGroups.size(), 2);
    EXPECT_EQ(live.ZeelGroups[0]->UniqueId, snapshot.ZeelGroups[0]->UniqueId);
    EXPECT_EQ(live.ZeelGroups[1]->UniqueId, snapshot.ZeelGroups[1]->UniqueId);
    EXPECT_NE(live.ZeelGroups[0], snapshot.ZeelGroups[0]);
    EXPECT_TRUE(live.txt.isEmpty());
    EXPECT_EQ(live.bgColor, Color::rgb(1, 2, 3));
    EXPECT_EQ(live.Order, 2);
    EXPECT_EQ(live.CurrentStateIndex, 1);
    EXPECT_TRUE(live.dropZone.isEmpty());
    // A snapshot without background takes the live one away.
    EXPECT_FALSE(live.BGimage);
    // Proofing number, comments and sync flag stay the live spread's.
    EXPECT_EQ(live.GalvoSpreadNumber(), 42);
    EXPECT_EQ(live.comments.size(), 1);
    EXPECT_EQ(live.commentAGE, 99);
    EXPECT_TRUE(live.needsSynch);

    // The snapshot stays as it was and can be restored again.
    live.ZeelGroups[0]->left = 555;
    EXPECT_EQ(snapshot.ZeelGroups[0]->left, 1);

    const int before = live.ZeelGroups.size();
    live.copyValues(nullptr);
    EXPECT_EQ(live.ZeelGroups.size(), before);
}

TEST(SpreadCopy, AMissingGroupStopsTheCopy)
{
    Spread source;
    source.ZeelGroups = {twoImageGroup(1), nullptr};
    EXPECT_THROW(Spread copy(&source), NilObjectException);
}

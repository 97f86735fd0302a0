// Files dropped on an existing group replace or join its images.
#include "DropFixture.h"

#include "model/LayoutStrings.h"

#include "editor/drops/GroupDrop.h"

struct GroupCase {
    const char* name;
    int image;        // the image under the drop point; -1: the group's margin
    bool upperHalf;
    QStringList drop; // "new<n>" a new image, "bad" an unreadable file
    QStringList after;
    bool recorded;    // one "Add item to spread" undo state
};

class GroupDropTest : public DropFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupDropTest, ReplacesOrAddsAtTheDropPoint)
{
    const GroupCase c = GetParam();
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("old"), 3), 100, 100, 800);
    group->margin = 0;
    const QString layoutBefore = group->LayoutCode;
    QStringList files;
    for (const QString& name : c.drop)
        files.append(name == QLatin1String("bad") ? unreadable(QStringLiteral("bad.jpg"))
                                                  : image(name + QStringLiteral(".jpg"), 40, 60));
    const QPoint at = c.image >= 0 ? onImage(*group, c.image, c.upperHalf)
                                   : QPoint(static_cast<int>(group->runTimeLeft() + group->runTimeWidth()),
                                            static_cast<int>(group->runTimeTop() + group->runTimeHeight()));
    const auto data = filesDrag(files);
    dragAndDrop(at, *data);

    EXPECT_EQ(pathsOf(*group), c.after);
    const qint64 count = group->baseLayer->sublayers.size();
    EXPECT_EQ(group->LayoutCode,
              c.drop.size() == 1 && c.upperHalf ? layoutBefore
                                                : (c.recorded ? ModuleImage::getDefaultLayoutString(count) : layoutBefore));
    EXPECT_EQ(undoLabels(), c.recorded ? QStringList{QStringLiteral("Add item to spread")} : QStringList{});
    EXPECT_EQ(spread->ZeelGroups.size(), 1) << "no new group";
    EXPECT_EQ(panel->currentZG, group);
    EXPECT_FALSE(group->dragHoverAddImage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupDropTest,
    ::testing::Values(
        GroupCase{"OneOnUpperHalfReplaces", 1, true, {"new0"}, {"old0.jpg", "new0.jpg", "old2.jpg"}, true},
        GroupCase{"OneOnLowerHalfJoins", 1, false, {"new0"}, {"old0.jpg", "old1.jpg", "old2.jpg", "new0.jpg"}, true},
        GroupCase{"SeveralOnUpperHalfTakeItsPlace", 0, true, {"new0", "new1"},
                  {"old1.jpg", "old2.jpg", "new0.jpg", "new1.jpg"}, true},
        GroupCase{"SeveralOnLowerHalfJoin", 0, false, {"new0", "new1"},
                  {"old0.jpg", "old1.jpg", "old2.jpg", "new0.jpg", "new1.jpg"}, true},
        GroupCase{"SeveralOnTheEdgeJoin", -1, false, {"new0", "new1"},
                  {"old0.jpg", "old1.jpg", "old2.jpg", "new0.jpg", "new1.jpg"}, true},
        GroupCase{"AnUnreadableOneAmongSeveralIsSkipped", 2, true, {"bad", "new0"},
                  {"old0.jpg", "old1.jpg", "new0.jpg"}, true},
        GroupCase{"OneUnreadableChangesNothing", 1, true, {"bad"}, {"old0.jpg", "old1.jpg", "old2.jpg"}, false},
        GroupCase{"SeveralUnreadableRemoveNothing", 1, true, {"bad", "bad"},
                  {"old0.jpg", "old1.jpg", "old2.jpg"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropFixture, AGroupThatFillsTheSpreadShowsTheBackgroundTipAndStaysFilled)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("bg"), 1), 0, 0, W);
    group->setWidth(W);
    group->setHeight(H);
    const auto data = filesDrag({image(QStringLiteral("more.jpg"))});
    dragAndDrop(onImage(*group, 0, false), *data);
    ASSERT_EQ(host.tips.size(), 1);
    EXPECT_EQ(host.tips.first().heading, QStringLiteral("Spread Background Image?"));
    EXPECT_EQ(host.tips.first().arrow, QStringLiteral("NE"));
    EXPECT_EQ(host.tips.first().tip, 11);
    EXPECT_FALSE(group->persistbleedspread);
    EXPECT_EQ(group->baseLayer->sublayers.size(), 2);
}

TEST(GroupDropCrop, AChangedCropKeepsItsShapeAnUnchangedOneTakesTheWholePicture)
{
    struct Case {
        double cropWidth, cropHeight; // of a 300 × 200 picture
        double width, height, top;    // the crop after a 1280 × 960 picture replaced it
    };
    for (const Case c : {Case{300, 150, 1280, 640, 160}, Case{150, 100, 1280, 960, 0}}) {
        ZeelGroup group;
        group.t = std::make_shared<Template>();
        group.addImage(QImage(300, 200, QImage::Format_RGB32), QStringLiteral("/a.jpg"), QStringLiteral("Medium"),
                       nullptr, nullptr);
        const LayerPtr image = group.baseLayer->sublayers.at(0);
        image->pictureCropWidth = c.cropWidth;
        image->pictureCropHeight = c.cropHeight;
        group.setRunTimeScale(1);
        group.setRunTimeWidth(group.width());
        group.setRunTimeHeight(group.height());
        const QPoint upper(static_cast<int>(image->left + image->Width / 2),
                           static_cast<int>(image->top + image->Height / 4));
        const QHash<QString, DroppedPhotos::Photo> pictures{
            {QStringLiteral("/n.jpg"), DroppedPhotos::Photo{QImage(1280, 960, QImage::Format_RGB32), ImageFrame()}}};
        ASSERT_FALSE(GroupDrop::apply(group, {QStringLiteral("/n.jpg")}, pictures, upper, 10000).isEmpty());
        EXPECT_EQ(image->ImagePath, QStringLiteral("/n.jpg"));
        EXPECT_DOUBLE_EQ(image->pictureCropWidth, c.width) << c.cropWidth;
        EXPECT_DOUBLE_EQ(image->pictureCropHeight, c.height) << c.cropWidth;
        EXPECT_DOUBLE_EQ(image->pictureCropTop, c.top) << c.cropWidth;
    }
}

// A photo dropped on a missing one takes its cell and its crop's shape, and
// shows as itself.
TEST(GroupDropCrop, APhotoDroppedOnAMissingOneTakesItsCellAndTheShapeOfItsCrop)
{
    ZeelGroup group;
    group.t = std::make_shared<Template>();
    group.addImage(QImage(300, 200, QImage::Format_RGB32), QStringLiteral("/gone.jpg"), QStringLiteral("Medium"),
                   nullptr, nullptr);
    const LayerPtr image = group.baseLayer->sublayers.at(0);
    image->pictureCropWidth = 300;
    image->pictureCropHeight = 150;
    image->markPhotoMissing();
    group.setRunTimeScale(1);
    group.setRunTimeWidth(group.width());
    group.setRunTimeHeight(group.height());
    const QPoint upper(static_cast<int>(image->left + image->Width / 2),
                       static_cast<int>(image->top + image->Height / 4));
    const QHash<QString, DroppedPhotos::Photo> pictures{
            {QStringLiteral("/n.jpg"), DroppedPhotos::Photo{QImage(1280, 960, QImage::Format_RGB32), ImageFrame()}}};
    ASSERT_FALSE(GroupDrop::apply(group, {QStringLiteral("/n.jpg")}, pictures, upper, 10000).isEmpty());
    EXPECT_FALSE(image->photoMissing());
    EXPECT_EQ(image->ImagePath, QStringLiteral("/n.jpg"));
    EXPECT_EQ(image->origPicture().size(), QSize(1280, 960));
    EXPECT_DOUBLE_EQ(image->pictureCropWidth, 1280);
    EXPECT_DOUBLE_EQ(image->pictureCropHeight, 640);
}

// A photo replaced in place is cut anew from the new file: the relayout that
// follows the replacement rebuilds the cropped picture (and so leaves the
// image's change flag cleared).
TEST_F(DropFixture, AReplacedImageShowsTheNewPhotograph)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("old"), 3), 100, 100, 800);
    const LayerPtr image = group->baseLayer->sublayers.at(1);
    const QColor before = image->p().pixelColor(2, 2);
    const QString file = this->image(QStringLiteral("new0.jpg"), 40, 60);
    const QColor fresh = QImage(file).pixelColor(2, 2);
    ASSERT_NE(before, fresh);
    const auto data = filesDrag({file});
    dragAndDrop(onImage(*group, 1, true), *data);
    ASSERT_EQ(group->baseLayer->sublayers.at(1), image);
    EXPECT_EQ(image->ImagePath, file);
    const QImage shown = image->p();
    EXPECT_EQ(shown.pixelColor(2, 2), fresh);
    EXPECT_EQ(shown.size(), image->origPicture().size()) << "the whole new picture, as its crop was not changed";
}

// Several photos join a group one after another, the group laid out after
// each from where the one before left it: a panorama group held to its
// least height by a second panorama keeps the width that gave it, and the
// 4:3 photo after it is laid out at that width (laid out once for both, the
// group would stand about 1050 × 100). (A portrait there would leave the
// panorama beside it in a cell under 10 pixels high, which a drop does not
// keep.)
TEST_F(DropFixture, SeveralPhotosJoinAGroupOneAfterAnother)
{
    const ZeelGroupPtr group = addGroup({image(QStringLiteral("wide.jpg"), 1000, 100)}, 0, 100, 1000);
    ASSERT_DOUBLE_EQ(group->width(), 1000);
    ASSERT_DOUBLE_EQ(group->height(), 100);
    const auto data = filesDrag({image(QStringLiteral("wider.jpg"), 1000, 100), image(QStringLiteral("small.jpg"), 120, 90)});
    dragAndDrop(onImage(*group, 0, false), *data);
    ASSERT_EQ(pathsOf(*group), (QStringList{QStringLiteral("wide.jpg"), QStringLiteral("wider.jpg"), QStringLiteral("small.jpg")}));
    EXPECT_EQ(group->LayoutCode, QStringLiteral("1|2"));
    EXPECT_NEAR(group->width(), 2000, 0.001);
    EXPECT_NEAR(group->height(), 2000 / (10 + 1 / (0.1 + 0.75)), 0.001);
}

// Photos that go while their album is open: only a photo that shows a
// picture of itself is looked at; each file gone is marked missing on every
// spread with its crop as read, and named once.
#include "editor/pictures/PhotosGone.h"
#include "model/FolvaneProject.h"
#include "model/PictureSource.h"
#include "model/Template.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
LayerPtr photo(const QString& path, bool shown)
{
    LayerPtr item = Layer::create();
    item->ImagePath = path;
    item->setImagefilewidth(6400);
    item->setImagefileheight(4000);
    item->pictureCropLeft = 320;
    item->pictureCropTop = 200;
    item->pictureCropWidth = 640;
    item->pictureCropHeight = 400;
    if (shown) {
        QImage picture(1600, 1000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        item->setPwithoutshanking(picture);
    }
    return item;
}

std::shared_ptr<Spread> spreadOf(const LayerList& items)
{
    auto spread = std::make_shared<Spread>();
    auto group = std::make_shared<ZeelGroup>();
    group->t = std::make_shared<Template>();
    group->baseLayer = Layer::create();
    group->baseLayer->sublayers = items;
    spread->ZeelGroups = {group};
    return spread;
}

class GoneFiles {
public:
    explicit GoneFiles(QSet<QString> gone)
    {
        PictureSource::installGoneCheck([this, gone](const QString& path) {
            ++asked;
            return gone.contains(path);
        });
    }
    ~GoneFiles() { PictureSource::restoreDefaults(); }
    int asked = 0;
};
} // namespace

TEST(PhotosGone, AFileGoneIsMarkedMissingOnEverySpreadWithItsCropAsRead)
{
    GoneFiles files({QStringLiteral("/shoot/gone.jpg")});
    const LayerPtr shownHere = photo(QStringLiteral("/shoot/gone.jpg"), true);
    const LayerPtr kept = photo(QStringLiteral("/shoot/kept.jpg"), true);
    const LayerPtr elsewhere = photo(QStringLiteral("/shoot/GONE.jpg"), false); // the same file, any case
    const auto here = spreadOf({shownHere, kept});
    const auto there = spreadOf({elsewhere});

    const QStringList gone = PhotosGone::markGone({here, there}, here.get());
    EXPECT_EQ(gone, QStringList{QStringLiteral("/shoot/gone.jpg")});
    for (const LayerPtr& item : {shownHere, elsewhere}) {
        EXPECT_TRUE(item->photoMissing());
        EXPECT_EQ(item->pictureCropLeft, 320);
        EXPECT_EQ(item->pictureCropWidth, 640);
        EXPECT_EQ(item->pictureCropHeight, 400);
    }
    EXPECT_FALSE(kept->photoMissing());
    EXPECT_EQ(kept->pictureCropWidth, 640) << "a photo still there keeps its crop";
    EXPECT_EQ(kept->cropOnPicture().width(), 800) << "and its picture, cut at it";
    EXPECT_TRUE(PhotosGone::notice(PhotosGone::placesOf(gone, {}, {here, there}))
                    .startsWith(QStringLiteral("File not found: /shoot/gone.jpg\n")));

    // Found once: looking again asks nothing of the files marked.
    files.asked = 0;
    EXPECT_TRUE(PhotosGone::markGone({here, there}, nullptr).isEmpty());
    EXPECT_EQ(files.asked, 1) << "only the photo still shown is looked at";
}

TEST(PhotosGone, APhotoWithoutAPictureYetIsLeftToItsLoadAndNothingIsGoneWithoutACheck)
{
    {
        GoneFiles files({QStringLiteral("/shoot/a.jpg")});
        const LayerPtr unshown = photo(QStringLiteral("/shoot/a.jpg"), false);
        EXPECT_TRUE(PhotosGone::markGone({spreadOf({unshown})}, nullptr).isEmpty());
        EXPECT_EQ(files.asked, 0);
        EXPECT_FALSE(unshown->photoMissing());
    }
    // The model's and the editor's tests make their photos up: with no check
    // installed, none is ever gone.
    const LayerPtr madeUp = photo(QStringLiteral("/no/such/folder/a.jpg"), true);
    EXPECT_TRUE(PhotosGone::markGone({spreadOf({madeUp})}, nullptr).isEmpty());
    EXPECT_FALSE(madeUp->photoMissing());
}

// An album whose photos are all gone (its drive not plugged in) is looked
// over once however long it is: the paths folded to be compared grow with its
// photos, not with its photos times its spreads, both at its opening (every
// photo looked for, each one gone marked on every spread, the message's
// places) and at a redraw that finds the photos shown gone.
TEST(PhotosGone, AnAlbumWithEveryPhotoGoneIsLookedOverOnceWhateverItsLength)
{
    struct Way {
        const char* name;
        bool shown;
    };
    for (const Way way : {Way{"at the opening", false}, Way{"at a redraw", true}}) {
        // One small picture shared by every photo shown.
        QImage shownPicture(160, 100, QImage::Format_RGB32);
        shownPicture.fill(Qt::darkCyan);
        const auto item = [&](const QString& path) {
            LayerPtr made = photo(path, false);
            if (way.shown)
                made->setPwithoutshanking(shownPicture);
            return made;
        };
        double foldsAPhoto[2] = {};
        int size = 0;
        for (const int spreads : {8, 64}) {
            FolvaneProject album;
            QSet<QString> paths;
            LayerList items;
            for (int s = 0; s < spreads; ++s) {
                LayerList placed;
                for (int g = 0; g < 4; ++g)
                    placed << item(QStringLiteral("/shoot/p%1-%2.jpg").arg(s).arg(g));
                album.Spreads << spreadOf(placed);
                album.Spreads.last()->BGimage = item(QStringLiteral("/shoot/back%1.jpg").arg(s));
                items << placed << album.Spreads.last()->BGimage;
            }
            for (const LayerPtr& placed : std::as_const(items)) {
                paths.insert(placed->ImagePath);
                album.Images << placed->ImagePath;
            }
            GoneFiles files(paths);
            const quint64 before = PhotosGone::pathsFolded();
            QStringList gone;
            if (way.shown) {
                gone = PhotosGone::markGone(album.Spreads, nullptr);
            } else {
                gone = PhotosGone::goneOf(album);
                PhotosGone::markMissing(album.Spreads, gone);
            }
            EXPECT_FALSE(PhotosGone::notice(PhotosGone::placesOf(gone, album.Images, album.Spreads)).isEmpty());
            const quint64 folded = PhotosGone::pathsFolded() - before;

            ASSERT_EQ(gone.size(), items.size()) << way.name;
            for (const LayerPtr& marked : std::as_const(items))
                EXPECT_TRUE(marked->photoMissing()) << way.name << " " << marked->ImagePath.toStdString();
            foldsAPhoto[size++] = double(folded) / double(items.size());
        }
        EXPECT_LE(foldsAPhoto[0], 10) << way.name;
        EXPECT_EQ(foldsAPhoto[1], foldsAPhoto[0]) << way.name << ": 8 times the spreads, " << foldsAPhoto[1] / foldsAPhoto[0]
                                                   << " times the folds a photo";
    }
}

TEST(PhotosGone, ManyFilesGoneAreNamedInOneMessage)
{
    QStringList gone;
    for (int i = 0; i < 12; ++i)
        gone << QStringLiteral("/shoot/p%1.jpg").arg(i);
    const QString text = PhotosGone::notice(PhotosGone::placesOf(gone, gone, {}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("12 photos not found:\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("/shoot/p0.jpg")));
    EXPECT_TRUE(text.contains(QStringLiteral("/shoot/p9.jpg")));
    EXPECT_FALSE(text.contains(QStringLiteral("/shoot/p10.jpg")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nand 2 more\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Relink Image")));
}

// The way back the message gives is one that works for the photos named:
// the strip's menu only when the strip holds every one, the canvas menu for
// photos only on spreads (an album written by another program may list none
// of them), and only putting the file back for a spread's background image,
// which Relink Image does not reach.
TEST(PhotosGone, TheMessageTellsTheRelinkWayThatReachesThePhotosNamed)
{
    const QString inStrip = QStringLiteral("/shoot/strip.jpg");
    const QString placed = QStringLiteral("/shoot/placed.jpg");
    const QString both = QStringLiteral("/shoot/both.jpg");
    const QString background = QStringLiteral("/shoot/back.jpg");
    const QString stripAndBackground = QStringLiteral("/shoot/strip-back.jpg");
    const QString placedAndBackground = QStringLiteral("/shoot/placed-back.jpg");
    const QStringList images{inStrip, QStringLiteral("/SHOOT/BOTH.JPG"), stripAndBackground}; // any case
    const auto spread = spreadOf({photo(placed, false), photo(both, false), photo(placedAndBackground, false)});
    spread->BGimage = photo(background, false);
    // A photo that is a spread's background too, in the strip or a group.
    const auto other = spreadOf({});
    other->BGimage = photo(stripAndBackground, false);
    const auto third = spreadOf({});
    third->BGimage = photo(placedAndBackground, false);

    const QString stripOne = QStringLiteral("It shows as missing until it is relinked: right-click it in the image "
                                            "strip or on the spread and choose Relink Image, or put the file back and "
                                            "open the album again.");
    const QString stripMany = QStringLiteral("They show as missing until they are relinked: right-click each in the "
                                             "image strip or on the spread and choose Relink Image, or put the files "
                                             "back and open the album again.");
    const QString spreadOne = QStringLiteral("It shows as missing until it is relinked: right-click it on its spread "
                                             "and choose Relink Image, or put the file back and open the album again.");
    const QString spreadMany = QStringLiteral("They show as missing until they are relinked: right-click each on its "
                                              "spread and choose Relink Image, or put the files back and open the "
                                              "album again.");
    const QString whereShown = QStringLiteral("They show as missing until they are relinked: right-click each where "
                                              "it shows, on its spread or in the image strip, and choose Relink "
                                              "Image, or put the files back and open the album again.");
    const QString backgroundOne = QStringLiteral("It is a spread's background image, which Relink Image does not "
                                                 "reach: it shows as missing until the file is put back and the album "
                                                 "opened again.");
    const QString backgroundMany = QStringLiteral("They are spreads' background images, which Relink Image does not "
                                                  "reach: they show as missing until the files are put back and the "
                                                  "album opened again.");
    const QString backgroundToo = QStringLiteral("Relink Image does not reach a spread's background image: put its "
                                                 "file back and open the album again.");
    struct Case {
        const char* name;
        QStringList gone;
        QString way;
    };
    const Case cases[] = {
        {"one in the strip, on no spread", {inStrip}, stripOne},
        {"one in the strip and on a spread", {both}, stripOne},
        {"one only on a spread", {placed}, spreadOne},
        {"one only a background", {background}, backgroundOne},
        {"many, all in the strip", {inStrip, both}, stripMany},
        {"many, none in the strip, all on spreads", {placed, placed.toUpper()}, spreadMany},
        {"many, on spreads, some in the strip", {placed, both}, spreadMany},
        {"many, some only in the strip, some only on spreads", {inStrip, placed}, whereShown},
        {"many, all backgrounds", {background, background.toUpper()}, backgroundMany},
        {"many, in the strip and a background", {inStrip, background}, stripMany + "\n" + backgroundToo},
        {"many, on a spread and a background", {placed, background}, spreadMany + "\n" + backgroundToo},
        {"one in the strip and a background", {stripAndBackground}, stripOne + "\n" + backgroundToo},
        {"one on a spread and a background", {placedAndBackground}, spreadOne + "\n" + backgroundToo},
        {"many, in the strip and backgrounds too", {inStrip, stripAndBackground}, stripMany + "\n" + backgroundToo},
    };
    for (const Case& c : cases) {
        const QString text = PhotosGone::notice(PhotosGone::placesOf(c.gone, images, {spread, other, third}));
        EXPECT_TRUE(text.startsWith(c.gone.size() == 1 ? QStringLiteral("File not found: ") + c.gone.first() + "\n"
                                                       : QStringLiteral("%1 photos not found:\n").arg(c.gone.size())))
            << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1Char('\n') + c.way)) << c.name << ": " << text.toStdString();
    }
}

// A photo whose file is there but cannot give its picture is named by its
// cause, never as not found, with what mends that cause.
TEST(PhotosGone, APhotoThereThatGivesNoPictureIsNamedByItsCauseAndItsMend)
{
    const QString locked = QStringLiteral("/shoot/locked.jpg");
    const QString png = QStringLiteral("/shoot/png.jpg");
    const QString gone = QStringLiteral("/shoot/gone.jpg");
    const QStringList images{locked, png, gone};
    const QString one = PhotosGone::notice(PhotosGone::placesOf({{locked, PhotoFault::NoPermission}}, images, {}));
    EXPECT_TRUE(one.startsWith(QStringLiteral("No permission to read: /shoot/locked.jpg\n"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("give back the permission to read it"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("not found"))) << one.toStdString();

    const QString several = PhotosGone::notice(PhotosGone::placesOf(
        {{locked, PhotoFault::NoPermission}, {png, PhotoFault::OtherKind}, {gone, PhotoFault::Missing}}, images, {}));
    EXPECT_TRUE(several.startsWith(QStringLiteral("3 photos do not give their picture:\n"
                                                  "/shoot/locked.jpg (no permission to read it)\n"
                                                  "/shoot/png.jpg (not a JPEG file)\n"
                                                  "/shoot/gone.jpg (not found)\n")))
        << several.toStdString();
    EXPECT_TRUE(several.contains(QStringLiteral("put the JPEG file back in its place"))) << several.toStdString();
}

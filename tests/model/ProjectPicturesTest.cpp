// What the album's file holds does not depend on the pictures its photos
// happen to hold: a reduced decode, a full one, either first, or the few
// pixels a tiny photo's strip picture has, each cut and its group drawn,
// and the album writes every crop and zoom as it read them.
#include "ProjectFixtures.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ProjectFixtures;

namespace {

QImage gradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + 200 * x / size.width(), 60 + 180 * y / size.height(), 120));
    return picture;
}

// A decode reduced by `by`, each side rounded up as the decoder rounds it.
QImage reduced(const QImage& full, int by)
{
    return full.scaled((full.width() + by - 1) / by, (full.height() + by - 1) / by, Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

// Every layer element the album writes (the groups' items and the
// background), as written.
QStringList layerElements(FolvaneProject& album)
{
    QStringList elements;
    const QString bytes = QString::fromUtf8(album.MapProjectToXML());
    const QRegularExpression layer(QStringLiteral("<layer [^>]*>"));
    for (auto match = layer.globalMatch(bytes); match.hasNext();)
        elements << match.next().captured(0);
    return elements;
}

} // namespace

// A photo whose crop has no height (its zoom as the file gave it), one whose
// zoom was written a hair off its crop's (as another tool writes it), an
// 8 x 8 photo whose strip picture is a single pixel, and a background.
TEST(ProjectPictures, EveryCropAndZoomIsWrittenAsReadWhateverPictureEachPhotoHolds)
{
    QTemporaryDir dir;
    struct Photo {
        QString name;
        QSize size;
    };
    const QList<Photo> photos{{QStringLiteral("wide.jpg"), {601, 401}},
                              {QStringLiteral("tall.jpg"), {401, 601}},
                              {QStringLiteral("tiny.jpg"), {8, 8}},
                              {QStringLiteral("background.jpg"), {1200, 600}}};
    QHash<QString, QImage> full;
    for (const Photo& photo : photos) {
        const QString path = dir.filePath(photo.name);
        full.insert(path, gradient(photo.size));
        ASSERT_TRUE(full.value(path).save(path, "JPG", 95));
    }
    const auto path = [&](int i) { return dir.filePath(photos[i].name).toHtmlEscaped(); };
    const QByteArray xml =
        QStringLiteral(
            "<?xml version=\"1.0\"?><root><album appVersion=\"214\" width=\"1200\" height=\"600\">"
            "<spread order=\"0\"><zeelgroup border=\"0\" height=\"220\" layoutCode=\"1|1|1\" left=\"40\" margin=\"0\" "
            "spreadIndex=\"0\" top=\"80\" UniqueId=\"g\" width=\"700\">"
            "<layer pictureCropLeft=\"85.3\" pictureCropTop=\"64\" pictureCropWidth=\"682.4\" zoomValue=\"60\" "
            "pictureImagePath=\"%1\"/>"
            "<layer pictureCropHeight=\"640.5\" pictureCropLeft=\"0\" pictureCropTop=\"100.25\" "
            "pictureCropWidth=\"854\" zoomValue=\"100.0097\" pictureImagePath=\"%2\"/>"
            "<layer pictureCropHeight=\"840.45\" pictureCropLeft=\"100\" pictureCropTop=\"219.77\" "
            "pictureCropWidth=\"1000\" zoomValue=\"78.125\" pictureImagePath=\"%3\"/>"
            "</zeelgroup><BGimage><layer pictureImagePath=\"%4\" opacity=\"0\" pictureCropHeight=\"639.75\" "
            "pictureCropLeft=\"0\" pictureCropTop=\"0.25\" pictureCropWidth=\"1280\"/></BGimage></spread>"
            "</album></root>")
            .arg(path(0), path(1), path(2), path(3))
            .toUtf8();

    for (const bool fullFirst : {false, true}) {
        SCOPED_TRACE(fullFirst ? "full picture first" : "reduced picture first");
        auto album = readXml(dir, xml);
        ASSERT_EQ(album->Spreads.size(), 1);
        Spread& spread = *album->Spreads[0];
        ASSERT_EQ(spread.ZeelGroups.size(), 1);
        const QStringList read = layerElements(*album);
        ASSERT_EQ(read.size(), 4);
        EXPECT_TRUE(read[0].contains(QLatin1String("zoomValue=\"60\""))) << read[0].toStdString();
        EXPECT_TRUE(read[1].contains(QLatin1String("zoomValue=\"100.0097\""))) << read[1].toStdString();
        EXPECT_TRUE(read[2].contains(QLatin1String("pictureCropHeight=\"840.45\""))) << read[2].toStdString();

        LayerList items = spread.ZeelGroups[0]->baseLayer->sublayers;
        items << spread.BGimage;
        for (int step = 0; step < 2; ++step) {
            const int by = (step == 0) == fullFirst ? 1 : 8;
            for (const LayerPtr& item : items) {
                item->setPwithoutshanking(reduced(full.value(item->ImagePath), by));
                item->hasChanged = true;
                item->p();
            }
            spread.ZeelGroups[0]->DrawPreviewPictureFrame(by == 1 ? 700 : 350, by == 1 ? 220 : 110, true);
            EXPECT_EQ(layerElements(*album).join(QLatin1Char('\n')).toStdString(),
                      read.join(QLatin1Char('\n')).toStdString())
                << "after the " << (by == 1 ? "full" : "reduced") << " pictures";
        }
    }
}

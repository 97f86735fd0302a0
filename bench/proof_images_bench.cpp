// The proofing upload's per-spread work: prepareSpreadProofImages (the
// images at display size, the caption PNG and the spread JPEG at most
// 2048 x 1024, both read back as Base64) on a 30-spread album of four
// 3000 x 2000 JPEG files a spread, made at run time, against the floor
// measured in the same run: the same display-size loads, one design-time
// render at 2048 x 1024 and one JPEG encode. Target: at most 2 times the
// floor (the step also makes the file-name PNG). Run by hand:
//   proof_images_bench [spreads]
#include "app/WorkFolder.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "imaging/pipeline/JpegExport.h"
#include "proofing/SpreadUploadPictures.h"
#include "render/DesignTimePicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString writePhoto(const QString& folder, int index)
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 3000, 2000);
    gradient.setColorAt(0, QColor::fromHsv((index * 53) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53 + 140) % 360, 160, 80));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 12));
    for (int x = 0; x < 3000; x += 150)
        painter.drawLine(x, 0, 3000 - x, 2000);
    painter.end();
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(index);
    image.save(path, "JPEG", 90);
    return path;
}

SpreadPtr spreadOf(FolvaneProject& album, const QStringList& paths, int order)
{
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    spread->Order = order;
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->margin = 40;
    group->setWidth(album.Width());
    group->setHeight(album.Height());
    group->LayoutCode = QStringLiteral("2|2");
    group->baseLayer = Layer::create();
    for (const QString& path : paths) {
        LayerPtr layer = Layer::create();
        layer->ImagePath = path;
        group->baseLayer->sublayers.append(layer);
    }
    group->loadFullsizeTemplate();
    spread->ZeelGroups << group;
    return spread;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int spreads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir photos;
    QTemporaryDir out;

    FolvaneProject album;
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;
    std::printf("writing %d spreads of four 3000 x 2000 photographs...\n", spreads);
    for (int s = 0; s < spreads; ++s) {
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths << writePhoto(photos.path(), s * 4 + i);
        album.Spreads << spreadOf(album, paths, s);
    }

    double floor = 0, ours = 0;
    WorkFolder pictures(QStringLiteral("folvane-proof-bench-"));
    for (int s = 0; s < spreads; ++s) {
        Spread& spread = *album.Spreads[s];
        double start = now();
        spread.prepareForDisplay(false);
        const QImage picture = SpreadRender::getDesignTimePicture(spread, 2048, 1024, true, -1);
        ModuleImage::exportJpegVQ(picture, out.filePath(QStringLiteral("floor")), album.DPI, 92, true);
        spread.restoreForRuntime(false, true);
        floor += now() - start;

        start = now();
        const SpreadProofImages images =
            SpreadUploadPictures::prepareSpreadProofImages(spread, pictures, QStringLiteral("bench"), s, album.DPI);
        ours += now() - start;
        if (!images.ok())
            std::printf("spread %d failed\n", s + 1);
    }
    std::printf("prepareSpreadProofImages: %.3f s a spread   floor: %.3f s a spread   ratio %.2f (target <= 2.00)\n",
                ours / spreads, floor / spreads, ours / floor);
    return 0;
}

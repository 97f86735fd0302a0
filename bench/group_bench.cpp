// Times the layout and the rendering of a 12-image group at 7200 x 3600
// (print size) and at editor size; then of groups of 200, 1,000 and 5,000
// photos, there ("Medium" pictures) and missing (each of its own crop), with
// the time a photo: what a group costs grows with its photos, no faster.
// Run by hand:
//   group_bench [repetitions]
#include "model/LayoutStrings.h"
#include "model/ZeelGroup.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

QImage photo(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    return image;
}

ZeelGroupPtr styledGroup()
{
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->border = 60;
    group->margin = 30;
    group->roundedCorner = 40;
    group->insideStrokeWidth = 6;
    group->strokeColor = Color::rgb(255, 255, 255);
    group->transparentMargin = false;
    group->marginColor = Color::rgb(240, 240, 235);
    group->setWidth(7200);
    group->setHeight(3600);
    group->baseLayer = Layer::create();
    return group;
}

ZeelGroupPtr twelveImageGroup()
{
    ZeelGroupPtr group = styledGroup();
    group->LayoutCode = QStringLiteral("3|3|3|3");
    for (int i = 0; i < 12; ++i) {
        // "Medium" pictures: longer side 1280, landscape and portrait mixed
        const bool portrait = i % 3 == 1;
        LayerPtr layer = Layer::create();
        layer->setP(photo(portrait ? 853 : 1280, portrait ? 1280 : 853, i));
        layer->ImagePath = QStringLiteral("/bench/photo%1.jpg").arg(i);
        group->baseLayer->sublayers.append(layer);
    }
    group->loadFullsizeTemplate();
    return group;
}

// A group of n photos: "Medium" pictures, or missing photos each of its own
// crop on the basis.
ZeelGroupPtr largeGroup(qsizetype n, bool missing)
{
    ZeelGroupPtr group = styledGroup();
    group->LayoutCode = ModuleImage::getDefaultLayoutString(n);
    const QImage landscape = photo(1280, 853, 1);
    const QImage portrait = photo(853, 1280, 2);
    for (qsizetype i = 0; i < n; ++i) {
        LayerPtr layer = Layer::create();
        layer->ImagePath = QStringLiteral("/bench/gone/photo%1.jpg").arg(i);
        if (missing) {
            layer->pictureCropWidth = double(600 + (i * 7) % 680);
            layer->pictureCropHeight = double(500 + (i * 13) % 700);
            layer->markPhotoMissing();
        } else {
            layer->setP(i % 3 == 1 ? portrait : landscape);
        }
        group->baseLayer->sublayers.append(layer);
    }
    group->loadFullsizeTemplate();
    return group;
}

template <typename Work>
double medianMilliseconds(int repetitions, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    ZeelGroupPtr group = twelveImageGroup();

    const double layout = medianMilliseconds(repetitions * 20, [&] { group->getOutputSizes(true); });
    std::printf("layout (getOutputSizes), 12 images:        %9.3f ms\n", layout);

    struct Size { const char* name; qint64 w, h; };
    for (const Size& size : {Size{"print 7200 x 3600", 7200, 3600}, Size{"editor 1200 x 600", 1200, 600}}) {
        QImage picture;
        const double render = medianMilliseconds(repetitions, [&] {
            picture = group->DrawPreviewPictureFrame(size.w, size.h, true);
        });
        std::printf("layout + render, %-22s %9.3f ms  (%d x %d)\n", size.name, render, picture.width(),
                    picture.height());
    }

    for (const qsizetype items : {qsizetype(200), qsizetype(1000), qsizetype(5000)}) {
        const double n = double(items);
        for (const bool missing : {false, true}) {
            ZeelGroupPtr large = largeGroup(items, missing);
            const char* what = missing ? "missing photos" : "photos";
            const double largeLayout = medianMilliseconds(repetitions, [&] { large->getOutputSizes(true); });
            std::printf("layout, %.0f %-15s %9.3f ms  (%.1f us a photo)\n", n, what, largeLayout,
                        largeLayout * 1000 / n);
            for (const Size& size : {Size{"print 7200 x 3600", 7200, 3600}, Size{"editor 1200 x 600", 1200, 600}}) {
                const double render
                    = medianMilliseconds(repetitions, [&] { large->DrawPreviewPictureFrame(size.w, size.h, true); });
                std::printf("layout + render, %.0f %s, %-18s %9.3f ms  (%.1f us a photo)\n", n, what, size.name,
                            render, render * 1000 / n);
            }
        }
    }
    return 0;
}

// Times the image pipeline against bare libjpeg-turbo on the same data in the
// same run: loading a 6000 x 4000 JPEG at "Full", "Medium" and "Small", and
// exporting a 7200 x 3600 picture at quality 99. "Full" is measured against a
// bare decode into the same kind of buffer as the program's (BareJpeg::
// decodePicture), with the plain-buffer floor beside it.
//   imaging_bench [repetitions]
#include "imaging/pipeline/JpegEncoder.h"
#include "imaging/pipeline/JpegExport.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include "BareJpeg.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {
using Clock = std::chrono::steady_clock;

double elapsed(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best time of each, the two taking turns so that a busy machine weighs
// on both alike.
std::pair<double, double> bestOfEach(int repetitions, const std::function<void()>& ours, const std::function<void()>& bare)
{
    ours(); // warm the caches and the page cache
    bare();
    double bestOurs = 1e300, bestBare = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        bestOurs = std::min(bestOurs, elapsed(ours));
        bestBare = std::min(bestBare, elapsed(bare));
    }
    return {bestOurs, bestBare};
}

// Something like a photograph: smooth gradients with fine noise.
QImage photoLike(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255 / width) + noise(random);
            const int g = (y * 255 / height) + noise(random);
            const int b = ((x + y) % 512 < 256 ? (x + y) % 256 : 255 - (x + y) % 256) + noise(random);
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return picture;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}


// The plain encode with the export's settings: quality, 4:4:4, JFIF density
// and the ICC profile, written to a file.
void bareEncode(const QImage& picture, const QString& path, int quality, const QByteArray& icc)
{
    std::FILE* out = std::fopen(path.toLocal8Bit().constData(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = 300;
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

void report(const char* what, double ours, double bare, double target)
{
    const double ratio = ours / bare;
    std::printf("%-24s %9.1f ms   bare %9.1f ms   ratio %5.2f   target <= %.2f  %s\n", what, ours, bare, ratio, target,
                ratio <= target ? "ok" : "OVER");
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;

    const QString source = dir.filePath(QStringLiteral("source.jpg"));
    {
        JpegEncoder::Settings settings;
        settings.quality = 90;
        JpegEncoder::writeFile(photoLike(6000, 4000), source, settings);
    }
    std::printf("6000 x 4000 source: %.1f MB, best of %d runs\n", readAll(source).size() / 1e6, repetitions);

    const struct {
        const char* size;
        int denominator;
        double target;
    } levels[] = {{"Full", 1, 1.15}, {"Medium", 4, 1.3}, {"Small", 8, 1.3}};
    for (const auto& level : levels) {
        const QString size = QString::fromLatin1(level.size);
        const bool full = level.denominator == 1;
        // "Full" keeps the decoded picture itself: its bare decode writes into
        // the same kind of buffer (a Format_RGB32 picture in the program's
        // picture memory). The smaller sizes are scaled after the decode, so
        // theirs is the plain decode.
        const auto [ours, bare] = bestOfEach(
            repetitions, [&] { ModuleImage::loadJPEG(source, size, true); },
            [&] {
                if (full)
                    BareJpeg::decodePicture(source);
                else
                    BareJpeg::decode(source, level.denominator);
            });
        report(qPrintable(QStringLiteral("load \"%1\"").arg(size)), ours, bare, level.target);
        if (full) {
            // The old floor for one turn: the bare decode into a plain buffer.
            const auto [again, plain] = bestOfEach(
                repetitions, [&] { ModuleImage::loadJPEG(source, size, true); }, [&] { BareJpeg::decode(source, 1); });
            report("load \"Full\" (plain floor)", again, plain, level.target);
        }
    }

    const QImage spread = photoLike(7200, 3600);
    const QByteArray icc = ResourceProfiles::sRGB();
    const QString exported = dir.filePath(QStringLiteral("export.jpg"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.jpg"));
    const auto [ours, bare] = bestOfEach(
        repetitions, [&] { ModuleImage::exportJpegVQ(spread, exported, 300, 99, true); },
        [&] { bareEncode(spread, bareFile, 99, icc); });
    report("export 7200 x 3600 q99", ours, bare, 1.15);
    return 0;
}

// Times a whole zeel run against the bare library work it cannot avoid.
// An album of N spreads at 7200 x 3600 (one group of six 6000 x 4000 JPEGs
// with an embedded sRGB profile, written at bench time, in three columns of
// two: the cells the floor and vips fill), output sharpening on and Adobe RGB
// (1998) as the working profile, is zeeled to JPEG files and to one PDF,
// exactly as the output thread does it: render copies, full-size loading,
// rendering, sharpening, export, PDF pages.
//
// The floor is measured in the same run, right before each mode: per spread
// six bare decodes (libjpeg-turbo), one colour transform of the spread
// (Little CMS, sRGB to Adobe RGB), one unsharp mask of the spread
// (one GraphicsMagick call) and one quality-99 encode to a file.
// The fair floor decodes each photo at the largest DCT reduction whose cut
// still covers its cell at print size, and puts every large picture in
// memory allocated as the program allocates it (app/PictureMemory); the old
// floor (full decodes into ordinary 4 KB pages) is printed beside it.
// The floor is the work itself, done once on one thread. The run is then
// made on each number of cores asked (the process held to that many, the
// quietest at the time, as taskset would, and the program told so): for each
// it prints seconds per
// spread, the ratio to the fair floor shared out over those cores (target
// <= 1.25), the cores kept busy (processor time of all threads ÷ wall;
// target >= 12 on 15 cores), the peak resident memory (target <= 1.5 GB) and
// the load average before and after (the machine may be shared: read the
// figures against it).
// When the `vips` command is there (bench/zeel_vips.sh installs
// libvips-tools and runs this bench), the same six photos are also composed
// into one spread by vips on the same cores (shrink-on-load thumbnails cut
// to the cells, converted to Adobe RGB after the shrink, joined, sharpened,
// saved at Q99) and the run's time per spread is printed against it
// (target <= 0.3).
//   zeel_bench [spreads] [rounds] [modes: any of s, p, f = jpeg spreads,
//   jpeg pages, pdf; default "sf"] [cores: counts separated by commas, e.g.
//   2,8,15; default all the process may use]
#include "imaging/pipeline/JpegExport.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "imaging/pipeline/PrintDecodeScale.h"
#include "imaging/pipeline/ResourceProfiles.h"
#include "imaging/pipeline/UnsharpMask.h"
#include "app/AppContext.h"
#include "app/PictureMemory.h"
#include "app/SideBySide.h"
#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "output/SpreadZeelAlbum.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"
#include "prefs/Preferences.h"
#include "render/RenderSetup.h"
#include "render/SpreadPicture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include "BareJpeg.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <lcms2.h>
#include <magick/api.h>
#include <malloc.h>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSpreadWidth = 7200;
constexpr int kSpreadHeight = 3600;
constexpr int kPhotos = 6;
// The basic sharpening the bench turns on (radius 4, sigma 1).
constexpr int kSharpenAmount = 20;
constexpr double kSharpenRadius = 4.0;
constexpr double kSharpenSigma = 1.0;
constexpr double kSharpenAmountPerStep = 3.75 / 100.0;

// Processor time of the whole process (all threads, user and system).
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The part of it spent in the system (page faults of new memory, mostly).
double systemSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

// The page faults so far: each one new memory the system had to hand over.
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A memory line of /proc/self/status ("VmHWM:", "VmRSS:") in MB.
long statusMegabytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// The resident high-water mark in MB since the last reset.
long peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// The resident memory now, in MB.
long residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QString writePhoto(const QString& folder, int index)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor::fromHsv((index * 53) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53 + 140) % 360, 160, 80));
    painter.fillRect(image.rect(), gradient);
    // Some detail, so the files compress like photographs rather than flats.
    for (int i = 0; i < 3000; ++i)
        painter.fillRect((i * 977 + index * 131) % 5950, (i * 613 + index * 71) % 3950, 40 + i % 50, 30 + i % 40,
                         QColor::fromHsv((i * 7 + index * 40) % 360, 120 + i % 100, 90 + i % 160));
    painter.end();
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(index);
    // A camera-like file: 4:2:0, with its sRGB profile embedded.
    ModuleImage::exportJpegVQ(image, path, 300, 89, true);
    return path;
}

// ---- the floor: bare library work ----

// The cell each photo of the floor's spread prints into (see floorSpread).
const QSize kFloorCell(2320, 1720);

// How the floor allocates a large picture: as the program does, or as a plain
// QImage (the old floor).
QImage newPicture(QSize size, bool programMemory)
{
    return programMemory ? PictureMemory::newZeroedPicture(size.width(), size.height(), QImage::Format_RGB32)
                         : QImage(size, QImage::Format_RGB32);
}

// The centred crop of a whole photo that fills the cell, in photo pixels.
QRectF coverCrop(QSize photo, QSize cell)
{
    const double scale = std::max(double(cell.width()) / photo.width(), double(cell.height()) / photo.height());
    const double width = std::min<double>(photo.width(), cell.width() / scale);
    const double height = std::min<double>(photo.height(), cell.height() / scale);
    return QRectF((photo.width() - width) / 2, (photo.height() - height) / 2, width, height);
}

// The reduction each photo may be decoded at for its floor cell.
std::vector<int> floorDenominators(const QStringList& photos)
{
    std::vector<int> denominators;
    for (const QString& photo : photos) {
        const QSize stored = BareJpeg::storedSize(photo);
        denominators.push_back(PrintDecodeScale::denominatorFor(stored, false, coverCrop(stored, kFloorCell), kFloorCell));
    }
    return denominators;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

QImage bareTransform(const QImage& spread, bool programMemory)
{
    const QByteArray srgb = ResourceProfiles::sRGB();
    const QByteArray adobe = ResourceProfiles::adobeRGB1998();
    cmsHPROFILE in = cmsOpenProfileFromMem(srgb.constData(), cmsUInt32Number(srgb.size()));
    cmsHPROFILE out = cmsOpenProfileFromMem(adobe.constData(), cmsUInt32Number(adobe.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(in, TYPE_BGRA_8, out, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    QImage result = newPicture(spread.size(), programMemory);
    cmsDoTransformLineStride(transform, spread.constBits(), result.bits(), cmsUInt32Number(spread.width()),
                             cmsUInt32Number(spread.height()), cmsUInt32Number(spread.bytesPerLine()),
                             cmsUInt32Number(result.bytesPerLine()), 0, 0);
    cmsDeleteTransform(transform);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return result;
}

// One library call over the whole picture, on one thread like the rest of
// the floor.
QImage bareUnsharp(const QImage& spread, bool programMemory)
{
    UnsharpMask::apply(QImage(8, 8, QImage::Format_RGB32), 1, 1, 1, 0); // the library set up once
    SetMagickResourceLimit(ThreadsResource, 1);
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* source = ConstituteImage(spread.width(), spread.height(), "BGRP", CharPixel, spread.constBits(), &exception);
    Image* sharpened = UnsharpMaskImage(source, kSharpenRadius, kSharpenSigma, kSharpenAmount * kSharpenAmountPerStep,
                                        0.0, &exception);
    QImage result = newPicture(spread.size(), programMemory);
    DispatchImage(sharpened, 0, 0, spread.width(), spread.height(), "BGRP", CharPixel, result.bits(), &exception);
    DestroyImage(sharpened);
    DestroyImage(source);
    DestroyExceptionInfo(&exception);
    return result;
}

void bareEncode(const QImage& spread, const QString& path)
{
    const QByteArray icc = ResourceProfiles::adobeRGB1998();
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(spread.width());
    cinfo.image_height = JDIMENSION(spread.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 99, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(spread.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// A spread-sized picture with photo-like content for the floor's per-spread work.
QImage floorSpread(const QStringList& photos)
{
    QImage spread(kSpreadWidth, kSpreadHeight, QImage::Format_RGB32);
    spread.fill(QColor(245, 245, 240));
    QPainter painter(&spread);
    for (int i = 0; i < photos.size(); ++i) {
        const QImage photo = ModuleImage::loadJPEG(photos[i], QStringLiteral("Medium"), true).picture();
        painter.drawImage(QRect((i % 3) * 2400 + 40, (i / 3) * 1800 + 40, 2320, 1720), photo);
    }
    return spread;
}

// One spread of floor work. The fair floor decodes each photo at its
// reduction into program memory; the old floor decodes at full size into a
// plain buffer.
void floorSpreadWork(const QStringList& photos, const std::vector<int>* denominators, const QImage& spread,
                     const QString& folder, double* parts = nullptr)
{
    const bool fair = denominators != nullptr;
    QImage converted, sharpened;
    const double decode = seconds([&] {
        for (int i = 0; i < photos.size(); ++i) {
            if (fair)
                BareJpeg::decodePicture(photos[i], (*denominators)[size_t(i)]);
            else
                BareJpeg::decode(photos[i], 1, JCS_EXT_BGRX);
        }
    });
    const double transform = seconds([&] { converted = bareTransform(spread, fair); });
    const double sharpen = seconds([&] { sharpened = bareUnsharp(converted, fair); });
    const double encode = seconds([&] { bareEncode(sharpened, folder + QStringLiteral("/floor.jpg")); });
    if (parts) {
        parts[0] += decode;
        parts[1] += transform;
        parts[2] += sharpen;
        parts[3] += encode;
    }
}

struct Floor {
    double wall = 0;
    double processor = 0;
};

// The floor of `spreads` spreads. Every spread's floor work is the same, so
// with ZEEL_BENCH_FLOOR_SPREADS=n only n of them are measured and the times
// scaled (a long album's floor would otherwise take longer than its run).
Floor measureFloor(int spreads, const QStringList& photos, const std::vector<int>* denominators, const QImage& spread,
                   const QString& folder)
{
    const bool showParts = qEnvironmentVariableIsSet("ZEEL_BENCH_PARTS");
    const int asked = qEnvironmentVariableIntValue("ZEEL_BENCH_FLOOR_SPREADS");
    const int measured = asked > 0 ? std::min(asked, spreads) : spreads;
    double parts[4] = {0, 0, 0, 0};
    Floor floor;
    const double processorStart = processorSeconds();
    for (int s = 0; s < measured; ++s)
        floor.wall += seconds([&] { floorSpreadWork(photos, denominators, spread, folder, showParts ? parts : nullptr); });
    floor.processor = processorSeconds() - processorStart;
    floor.wall *= double(spreads) / measured;
    floor.processor *= double(spreads) / measured;
    if (showParts)
        std::printf("%s floor parts: decodes %.3f  transform %.3f  unsharp %.3f  encode %.3f s/spread\n",
                    denominators ? "fair" : "old ", parts[0] / measured, parts[1] / measured, parts[2] / measured,
                    parts[3] / measured);
    return floor;
}

// ---- the album ----

QList<SpreadPtr> makeAlbum(FolvaneProject& album, int spreads, const QStringList& photos)
{
    std::vector<QImage> working;
    for (const QString& photo : photos)
        working.push_back(ModuleImage::loadJPEG(photo, QStringLiteral("Medium"), true).picture());
    QList<SpreadPtr> list;
    for (int s = 0; s < spreads; ++s) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        spread->Order = s;
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->margin = 40;
        group->border = 80;
        group->transparentMargin = false;
        group->marginColor = Color::rgb(245, 245, 240);
        group->setWidth(kSpreadWidth);
        group->setHeight(kSpreadHeight);
        group->LayoutCode = QStringLiteral("2|2|2");
        group->baseLayer = Layer::create();
        for (int i = 0; i < photos.size(); ++i) {
            const int k = (i + s) % int(photos.size());
            LayerPtr layer = Layer::create();
            layer->ImagePath = photos[k];
            layer->setP(working[size_t(k)]);
            group->baseLayer->sublayers.append(layer);
        }
        group->loadFullsizeTemplate();
        spread->ZeelGroups << group;
        // As in the editor: the spread was drawn once at the canvas's size,
        // then the photographer moved on to the next.
        SpreadRender::getPicture(*spread, 1600, 800, true, -1, 0, false);
        spread->leaveScreen();
        list << spread;
    }
    return list;
}

// Where the run is, for the memory trace: the spread and its stage.
enum Stage { Loading, Rendering, Writing, kStages };
const char* const kStageNames[kStages] = {"loading", "rendering", "writing"};
std::atomic<int> traceSpread{-1};
std::atomic<int> traceStage{Loading};

// The process's threads that are running or ready to run now: the work
// there is to share out over the cores, whatever else the machine runs.
int runnableThreads()
{
    int runnable = 0;
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.read(512);
        // The state follows the command's closing parenthesis.
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'R')
            ++runnable;
    }
    return runnable;
}

// With ZEEL_BENCH_TRACE set, samples the resident memory and the bytes of
// large pictures every three milliseconds while the run lasts and prints, for
// each spread, the most of each and the stage the resident peak fell in:
// memory that grows from spread to spread shows as a rising column, memory
// in flight as the stage of the peak. It also counts the run's threads that
// are running or ready to (less the sampler itself) and prints their mean
// in each stage: how many cores the run could keep busy on an idle machine,
// which the processor time of a run on a shared machine cannot tell.
class MemoryTrace {
public:
    explicit MemoryTrace(int spreads) : m_rows(size_t(spreads))
    {
        if (!qEnvironmentVariableIsSet("ZEEL_BENCH_TRACE"))
            return;
        m_thread = std::thread([this] {
            const long page = sysconf(_SC_PAGESIZE);
            while (!m_stop.load()) {
                std::FILE* statm = std::fopen("/proc/self/statm", "r");
                long size = 0, resident = 0;
                if (statm) {
                    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
                        resident = 0;
                    std::fclose(statm);
                }
                const int spread = traceSpread.load();
                if (spread >= 0 && size_t(spread) < m_rows.size()) {
                    Row& row = m_rows[size_t(spread)];
                    const long megabytes = resident * page / (1024 * 1024);
                    if (megabytes > row.resident) {
                        row.resident = megabytes;
                        row.stage = traceStage.load();
                    }
                    row.pictures = std::max(row.pictures, long(PictureMemory::liveBytes() >> 20));
                    const int stage = traceStage.load();
                    m_runnable[stage] += std::max(0, runnableThreads() - 1);
                    ++m_samples[stage];
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    }
    ~MemoryTrace() { stop(); }
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_thread.join();
        std::printf("    memory per spread (MB resident at its peak / large pictures / stage):");
        for (size_t i = 0; i < m_rows.size(); ++i)
            std::printf("%s%zu:%ld/%ld/%s", i % 6 == 0 ? "\n      " : "  ", i + 1, m_rows[i].resident,
                        m_rows[i].pictures, kStageNames[m_rows[i].stage]);
        std::printf("\n    threads running or ready, mean over the stage:");
        double all = 0, samples = 0;
        for (int stage = 0; stage < kStages; ++stage) {
            std::printf("  %s %.2f", kStageNames[stage], m_samples[stage] ? m_runnable[stage] / m_samples[stage] : 0.0);
            all += m_runnable[stage];
            samples += m_samples[stage];
        }
        std::printf("  (whole run %.2f)\n", samples > 0 ? all / samples : 0.0);
    }

private:
    struct Row {
        long resident = 0;
        long pictures = 0;
        int stage = Loading;
    };
    std::vector<Row> m_rows;
    double m_runnable[kStages] = {0, 0, 0};
    double m_samples[kStages] = {0, 0, 0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The run's album with a stopwatch on each stage: loading at full size,
// rendering, and (the rest of the run) writing the files.
class TimedAlbum : public ZeelAlbum {
public:
    explicit TimedAlbum(std::unique_ptr<ZeelAlbum> inner) : m_inner(std::move(inner)) {}
    int spreadCount() const override { return m_inner->spreadCount(); }
    QString spreadName(int index) const override { return m_inner->spreadName(index); }
    void prepareForZeel(int index, QStringList& warnings) override
    {
        traceSpread = index;
        traceStage = Loading;
        prepare += seconds([&] { m_inner->prepareForZeel(index, warnings); });
    }
    QImage renderSpread(int index, int width, int height) override
    {
        traceStage = Rendering;
        QImage picture;
        render += seconds([&] { picture = m_inner->renderSpread(index, width, height); });
        traceStage = Writing;
        return picture;
    }
    void restoreForRuntime(int index) override
    {
        restore += seconds([&] { m_inner->restoreForRuntime(index); });
    }
    void loadAhead(int index) override { m_inner->loadAhead(index); }
    void dropLoadAhead() override { m_inner->dropLoadAhead(); }
    double prepare = 0, render = 0, restore = 0;

private:
    std::unique_ptr<ZeelAlbum> m_inner;
};

// ---- the vips comparison ----

// Seconds vips takes to compose the six photos into one spread as the zeel
// does, or a negative number when vips is not installed or fails.
double vipsSpreadSeconds(const QStringList& photos, const QString& folder)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty() || photos.size() != kPhotos)
        return -1;
    const QString adobe = QDir(folder).filePath(QStringLiteral("AdobeRGB1998.icc"));
    {
        QFile file(adobe);
        if (!file.open(QIODevice::WriteOnly) || file.write(ResourceProfiles::adobeRGB1998()) <= 0)
            return -1;
    }
    const QDir work(folder);
    QList<QStringList> steps;
    QStringList cells;
    for (int i = 0; i < kPhotos; ++i) {
        const QString cell = work.filePath(QStringLiteral("vcell%1.v").arg(i));
        cells << cell;
        steps << QStringList{QStringLiteral("thumbnail"), photos[i], cell, QString::number(kFloorCell.width()),
                             QStringLiteral("--height"), QString::number(kFloorCell.height()),
                             QStringLiteral("--crop"), QStringLiteral("centre"), QStringLiteral("--export-profile"),
                             adobe};
    }
    const int gap = 40;
    steps << QStringList{QStringLiteral("arrayjoin"), cells.join(QLatin1Char(' ')), work.filePath(QStringLiteral("vgrid.v")),
                         QStringLiteral("--across"), QStringLiteral("3"), QStringLiteral("--shim"), QString::number(gap)};
    steps << QStringList{QStringLiteral("embed"), work.filePath(QStringLiteral("vgrid.v")),
                         work.filePath(QStringLiteral("vspread.v")), QString::number(gap), QString::number(gap),
                         QString::number(kSpreadWidth), QString::number(kSpreadHeight), QStringLiteral("--extend"),
                         QStringLiteral("white")};
    steps << QStringList{QStringLiteral("sharpen"), work.filePath(QStringLiteral("vspread.v")),
                         work.filePath(QStringLiteral("vsharp.v")), QStringLiteral("--sigma"),
                         QString::number(kSharpenSigma)};
    steps << QStringList{QStringLiteral("jpegsave"), work.filePath(QStringLiteral("vsharp.v")),
                         work.filePath(QStringLiteral("vspread.jpg")), QStringLiteral("--Q"), QStringLiteral("99"),
                         QStringLiteral("--profile"), adobe};
    bool ok = true;
    const double wall = seconds([&] {
        for (const QStringList& step : std::as_const(steps)) {
            if (!ok)
                return;
            QProcess process;
            process.start(vips, step);
            ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
            if (!ok)
                std::printf("vips %s failed: %s\n", qPrintable(step.first()),
                            process.readAllStandardError().left(300).constData());
        }
    });
    for (const QString& name : work.entryList({QStringLiteral("v*.v"), QStringLiteral("vspread.jpg")}, QDir::Files))
        QFile::remove(work.filePath(name));
    return ok ? wall : -1;
}

struct Mode {
    char key;
    const char* name;
    const char* stored;
    bool pdf;
};

// The cores the process may run on when the bench starts.
std::vector<int> allowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cores.push_back(cpu);
    return cores;
}

// Each core's idle time so far, from /proc/stat, by core number.
std::vector<long long> idleTimes()
{
    std::vector<long long> idle;
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return idle;
    for (const QByteArray& line : stat.readAll().split('\n')) {
        if (!line.startsWith("cpu") || line.size() < 4 || line.at(3) == ' ')
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        const int cpu = fields.value(0).mid(3).toInt();
        if (cpu >= int(idle.size()))
            idle.resize(size_t(cpu) + 1, 0);
        // idle and iowait
        idle[size_t(cpu)] = fields.value(4).toLongLong() + fields.value(5).toLongLong();
    }
    return idle;
}

// The `count` cores of those given that were idle the longest over the last
// half second: on a shared machine the others' work sits on some cores more
// than on others.
std::vector<int> quietestCores(const std::vector<int>& allowed, int count)
{
    const std::vector<long long> before = idleTimes();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<long long> after = idleTimes();
    std::vector<int> cores = allowed;
    auto idleOf = [&](int cpu) {
        return size_t(cpu) < before.size() && size_t(cpu) < after.size() ? after[size_t(cpu)] - before[size_t(cpu)] : 0;
    };
    std::stable_sort(cores.begin(), cores.end(), [&](int a, int b) { return idleOf(a) > idleOf(b); });
    cores.resize(std::min(cores.size(), size_t(std::max(1, count))));
    return cores;
}

// Holds the whole process (every thread now and the ones it starts later,
// vips included) to `count` of the cores it was given (the quietest now), as
// taskset would, and tells the program the number so that it shares its work
// out over as many.
void useCores(const std::vector<int>& allowed, int count)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : count >= int(allowed.size()) ? allowed : quietestCores(allowed, count))
        CPU_SET(cpu, &set);
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(pid_t(task.toInt()), sizeof set, &set);
    SideBySide::setLimit(count);
    JpegPrefetch::setPoolSize(count);
}

// "2,8,15" as the core counts asked, each held to the cores there are.
std::vector<int> coreCounts(const QString& text, int available)
{
    std::vector<int> counts;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = part.trimmed().toInt();
        if (n > 0)
            counts.push_back(std::min(n, available));
    }
    if (counts.empty())
        counts.push_back(available);
    return counts;
}
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int spreads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const QString modeKeys = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("sf");
    const std::vector<int> allowed = allowedCores();
    const int available = std::max(1, int(allowed.size()));
    const std::vector<int> counts = coreCounts(argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString(), available);

    Preferences prefs;
    prefs.setValue(QStringLiteral("ColorProfile"), QStringLiteral("Adobe RGB (1998)"));
    prefs.setValue(QStringLiteral("sharpenBasic"), QStringLiteral("true"));
    prefs.setValue(QStringLiteral("sharpenAmountv2"), kSharpenAmount);
    appContext().prefs = &prefs;
    RenderSetup::installImagePipeline();

    QTemporaryDir dir;
    QStringList photos;
    for (int i = 0; i < kPhotos; ++i)
        photos << writePhoto(dir.path(), i);

    FolvaneProject album;
    album.setWidth(kSpreadWidth);
    album.setHeight(kSpreadHeight);
    album.DPI = 300;

    const Mode modes[] = {{'s', "jpeg spreads", "spreads", false},
                          {'p', "jpeg pages", "pages", false},
                          {'f', "pdf spreads", "spreads", true}};
    const std::vector<int> denominators = floorDenominators(photos);
    std::printf("%d spreads of %d x %d, %d photos of 6000 x 4000 each, sharpening on, Adobe RGB\n", spreads,
                kSpreadWidth, kSpreadHeight, kPhotos);
    std::printf("fair floor decodes at 1/%d for cells of %d x %d; load average at start %s (%d cores)\n",
                denominators.empty() ? 1 : denominators.front(), kFloorCell.width(), kFloorCell.height(),
                qPrintable(loadAverage()), available);
    int runNumber = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const Mode& mode : modes) {
            if (!modeKeys.contains(QLatin1Char(mode.key)))
                continue;
            // The floor is one thread's work: measured once, with every core
            // free to the machine. Its spread picture is the bench's own: it
            // is gone before the album is made, so the run's peak is the
            // program's.
            useCores(allowed, available);
            QImage floorPicture = floorSpread(photos);
            const Floor oldFloor = measureFloor(spreads, photos, nullptr, floorPicture, dir.path());
            const Floor fairFloor = measureFloor(spreads, photos, &denominators, floorPicture, dir.path());
            floorPicture = QImage();
            const double floor = fairFloor.wall;
            const double floorProcessor = fairFloor.processor;
            std::printf("%s: fair floor %.3f s/spread (processor %.3f), old floor %.3f s/spread, one thread\n",
                        mode.name, floor / spreads, floorProcessor / spreads, oldFloor.wall / spreads);

            for (const int cores : counts) {
                useCores(allowed, cores);
                // What the run before let go goes back to the system first,
                // so each run's peak is its own.
                malloc_trim(0);
                ZeelJob job;
                job.storedMode = mode.stored;
                job.pdf = mode.pdf;
                job.safeName = QStringLiteral("Bench");
                job.zeelFolder = QDir(dir.path()).filePath(QStringLiteral("run%1/Bench Zeeled!").arg(++runNumber));
                job.desktopZeelFolder = job.zeelFolder;
                job.width = kSpreadWidth;
                job.height = kSpreadHeight;
                job.dpi = album.DPI;
                job.colorProfile = QStringLiteral("Adobe RGB (1998)");
                const long beforeAlbum = residentMegabytes();
                const QList<SpreadPtr> list = makeAlbum(album, spreads, photos);
                const long openAlbum = residentMegabytes();
                TimedAlbum timed(std::make_unique<SpreadZeelAlbum>(list));
                ZeelProgress progress;
                ZeelRun run(job, timed, progress);
                resetPeak();
                PictureMemory::resetPeakLiveBytes();
                const QString loadBefore = loadAverage();
                MemoryTrace trace(spreads);
                const double runProcessorStart = processorSeconds();
                const double runSystemStart = systemSeconds();
                const long runFaultsStart = pageFaults();
                const double total = seconds([&] { run.processList(); });
                const double runProcessor = processorSeconds() - runProcessorStart;
                const double runSystem = systemSeconds() - runSystemStart;
                const long runFaults = pageFaults() - runFaultsStart;
                const long peak = peakMegabytes();
                trace.stop();
                traceSpread = -1;
                const QStringList warnings = progress.allWarnings();
                const double perSpread = total / spreads;
                const double share = floor / spreads / cores;
                std::printf("%-13s %2d cores: %6.3f s/spread   fair floor ÷ %d %6.3f   ratio %.2f (target <= 1.25)   "
                            "cores busy %.2f   peak %ld MB   load %s → %s%s\n",
                            mode.name, cores, perSpread, cores, share, perSpread / share, runProcessor / total, peak,
                            qPrintable(loadBefore), qPrintable(loadAverage()), warnings.isEmpty() ? "" : "   WARNINGS:");
                std::printf("    of which loading %.3f, rendering %.3f, writing %.3f s/spread; processor time %.3f "
                            "s/spread, %.3f of it in the system (%ld page faults a spread; fair floor %.3f, ratio "
                            "%.2f); ratio to the whole fair floor %.2f, to the old one %.2f\n",
                            timed.prepare / spreads, timed.render / spreads,
                            (total - timed.prepare - timed.render) / spreads, runProcessor / spreads,
                            runSystem / spreads, runFaults / spreads, floorProcessor / spreads, runProcessor / floorProcessor,
                            total / floor, total / oldFloor.wall);
                std::printf("    open album %ld MB resident (%ld MB before it was made); large pictures at most "
                            "%lld MB at once\n",
                            openAlbum, beforeAlbum, static_cast<long long>(PictureMemory::peakLiveBytes() >> 20));
                const double vips = vipsSpreadSeconds(photos, dir.path());
                if (vips > 0)
                    std::printf("    vips on %d cores composing the same six photos into one spread: %.3f s; run ÷ "
                                "vips %.2f (target <= 0.30)\n",
                                cores, vips, perSpread / vips);
                for (const QString& line : warnings)
                    std::printf("    %s\n", qPrintable(line));
                // With ZEEL_BENCH_SUMS set, each print's digest: a change
                // meant to leave the prints as they were is checked against
                // the run before it.
                if (qEnvironmentVariableIsSet("ZEEL_BENCH_SUMS")) {
                    QDirIterator files(job.zeelFolder, QDir::Files, QDirIterator::Subdirectories);
                    QStringList sums;
                    while (files.hasNext()) {
                        const QString path = files.next();
                        QFile file(path);
                        QCryptographicHash digest(QCryptographicHash::Md5);
                        if (file.open(QIODevice::ReadOnly) && digest.addData(&file))
                            sums << QStringLiteral("%1  %2").arg(QString::fromLatin1(digest.result().toHex()),
                                                                 QDir(job.zeelFolder).relativeFilePath(path));
                    }
                    sums.sort();
                    for (const QString& sum : std::as_const(sums))
                        std::printf("    print %s\n", qPrintable(sum));
                }
                std::fflush(stdout);
            }
        }
    }
    useCores(allowed, available);
    SideBySide::setLimit(0);
    JpegPrefetch::setPoolSize(0);
    return 0;
}

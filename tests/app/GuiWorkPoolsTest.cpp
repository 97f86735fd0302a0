// The GUI thread never waits for the shared pool that other threads fill:
// its work side by side runs on a pool of its own, and its smooth scaling of
// a large picture is done where it is asked, not shared out to Qt's pool.
#include "app/FormatConversion.h"
#include "app/HandOff.h"
#include "app/PaintInBands.h"
#include "app/SideBySide.h"
#include "app/SmoothScaling.h"
#include "support/SharedPoolHeld.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

QImage gradient(int width, int height, QImage::Format format)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient across(0, 0, width, height);
    across.setColorAt(0, QColor(250, 20, 90));
    across.setColorAt(1, QColor(10, 200, 240, 160));
    painter.fillRect(picture.rect(), across);
    painter.end();
    return picture.convertToFormat(format);
}

int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

} // namespace

// The pieces the GUI thread shares out run beside it while every thread of
// the shared pool is taken: the second piece starts while the first (the
// GUI thread's own) waits for it, on a thread of no shared pool.
TEST(GuiWorkPools, TheGuiThreadsWorkSideBySideRunsOnAPoolOfItsOwn)
{
    SharedPoolHeld held;
    std::mutex lock;
    std::condition_variable changed;
    std::set<QThread*> threads;
    bool inSharedPool = false;
    bool gui = true;
    SideBySide::forEach(2, [&](int) {
        std::unique_lock<std::mutex> locked(lock);
        threads.insert(QThread::currentThread());
        inSharedPool = inSharedPool || QThreadPool::globalInstance()->contains(QThread::currentThread());
        gui = gui && SideBySide::forTheGuiThread();
        changed.notify_all();
        changed.wait_for(locked, 30s, [&] { return threads.size() == 2; });
    });
    EXPECT_FALSE(held.released());
    EXPECT_EQ(threads.size(), 2u) << "the second piece ran only once the first had given up waiting";
    EXPECT_FALSE(inSharedPool);
    EXPECT_TRUE(gui) << "a piece of the GUI thread's work is that work wherever it runs";
}

// A large picture scaled smoothly on the GUI thread is scaled there, while
// Qt's own scaling would share it out to the shared pool and wait for it; off
// the GUI thread it is Qt's scaling.
TEST(GuiWorkPools, TheGuiThreadScalesALargePictureWithoutTheSharedPool)
{
    const QImage large = gradient(900, 600, QImage::Format_ARGB32_Premultiplied);
    QImage onGui;
    {
        SharedPoolHeld held;
        onGui = SmoothScaling::scaled(large, 300, 200);
        EXPECT_FALSE(held.released());
    }
    EXPECT_EQ(onGui, SmoothScaling::areaAveraged(large, QSize(300, 200)));
    QImage offGui;
    std::thread worker([&] { offGui = SmoothScaling::scaled(large, 300, 200); });
    worker.join();
    EXPECT_EQ(offGui, large.scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The average over the area each pixel covers: exact where pixels fall
// whole into one, in the source's own format, and within a step or two of
// Qt's smooth scaling elsewhere.
TEST(GuiWorkPools, TheAreaAverageIsQtsSmoothScalingsQuality)
{
    QImage blocks(4, 4, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(90, 90, 90)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            blocks.setPixel(x, y, colours[(y / 2) * 2 + x / 2]);
    const QImage halved = SmoothScaling::areaAveraged(blocks, QSize(2, 2));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(halved.pixel(i % 2, i / 2), colours[i]) << i;

    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32,
                                        QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        const QImage source = gradient(777, 513, format);
        for (const QSize size : {QSize(320, 211), QSize(100, 67), QSize(777, 100), QSize(5, 3)}) {
            const QImage ours = SmoothScaling::areaAveraged(source, size);
            ASSERT_EQ(ours.size(), size);
            EXPECT_EQ(ours.format(), format);
            EXPECT_LE(largestDifference(ours, source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                      3)
                << size.width() << " x " << size.height();
        }
    }
}

// A large picture converted on the GUI thread (an opaque or unpremultiplied
// picture to the premultiplied form its drawing takes) is converted there,
// with Qt's own pixels, while Qt's conversion would share it out to the
// shared pool and wait for it; in place too.
TEST(GuiWorkPools, TheGuiThreadConvertsALargePictureWithoutTheSharedPool)
{
    const struct {
        QImage::Format from;
        QImage::Format to;
    } cases[] = {
        {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32},
        {QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.from)) + " to " + std::to_string(int(c.to)));
        // Rows that do not fall evenly into the bands.
        const QImage large = gradient(901, 613, c.from);
        QImage copy;
        QImage inPlace = large.copy();
        {
            SharedPoolHeld held;
            EXPECT_TRUE(held.ranWithoutThePool([&] {
                copy = FormatConversion::converted(large, c.to);
                FormatConversion::convert(inPlace, c.to);
            }));
        }
        const QImage qts = large.convertToFormat(c.to);
        EXPECT_EQ(copy.format(), c.to);
        EXPECT_EQ(copy, qts);
        EXPECT_EQ(inPlace.format(), c.to);
        EXPECT_EQ(inPlace, qts);
    }
}

// A picture drawn scaled, a translucent fill and an antialiased shape, each
// of hundreds of rows, painted in bands while every thread of the shared
// pool is taken, by a plain painter and by one that scales its rows up
// (more rows of the picture for each of the area's): nothing waits for the
// pool, and the pixels are those of one painter over the whole area.
TEST(GuiWorkPools, TheGuiThreadPaintsInBandsWithoutTheSharedPool)
{
    const QImage picture = gradient(640, 427, QImage::Format_ARGB32_Premultiplied);
    const QRect area(3, 5, 300, 301);
    const auto paintOn = [&](QPainter& g) {
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(QRect(10, 12, 280, 187), picture);
        g.fillRect(area.adjusted(4, 4, -4, -4), QColor(255, 255, 255, 90));
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(60, 179, 113));
        g.drawEllipse(QRectF(150.5, 20.25, 140, 250));
    };
    for (const double scale : {1.0, 2.5}) {
        SCOPED_TRACE(scale);
        const int side = int(320 * scale);
        QImage banded(side, side, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::black);
        {
            SharedPoolHeld held;
            EXPECT_TRUE(held.ranWithoutThePool([&] {
                QPainter g(&banded);
                g.scale(scale, scale);
                PaintInBands::paint(g, area, [&] { paintOn(g); });
            }));
        }
        QImage whole(banded.size(), banded.format());
        whole.fill(Qt::black);
        QPainter g(&whole);
        g.scale(scale, scale);
        g.setClipRect(area);
        paintOn(g);
        g.end();
        EXPECT_EQ(banded, whole);
    }
}

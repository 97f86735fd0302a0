// Pictures drawn onto a large one in bands of rows side by side give the
// pixels one painter gives drawing them in turn, on any number of cores.
#include "app/BandedDrawing.h"
#include "app/SideBySide.h"
#include "support/SharedPoolHeld.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
QImage noisy(QSize size, QImage::Format format, quint32 seed, bool translucent)
{
    QImage picture(size, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(int(random.bounded(256)), (x * 255) / size.width(), (y * 255) / size.height(),
                            translucent ? int(random.bounded(256)) : 255);
    }
    return picture.convertToFormat(format);
}
} // namespace

TEST(BandedDrawing, GivesThePixelsOfOnePainterOnAnyNumberOfCores)
{
    struct Case {
        const char* name;
        QImage::Format target;
        double opacity;
    } cases[] = {
        {"opaque group onto a spread", QImage::Format_ARGB32_Premultiplied, 1.0},
        {"translucent group", QImage::Format_ARGB32_Premultiplied, 0.65},
        {"onto an opaque picture", QImage::Format_RGB32, 1.0},
    };
    const QImage ground = noisy({1500, 1100}, QImage::Format_ARGB32_Premultiplied, 7, true);
    // Overlapping, reaching off every side, opaque and premultiplied, one
    // missing: each drawn over the ones before.
    const QList<BandedDrawing::Placed> pictures = {
        {{20, 30}, noisy({700, 500}, QImage::Format_RGB32, 1, false)},
        {{600, 400}, noisy({800, 640}, QImage::Format_ARGB32_Premultiplied, 2, true)},
        {{-50, 900}, noisy({300, 400}, QImage::Format_RGB32, 3, false)},
        {{1300, -20}, noisy({400, 90}, QImage::Format_ARGB32_Premultiplied, 4, true)},
        {{10, 10}, QImage()},
    };
    for (const Case& c : cases) {
        QImage expected = ground.convertToFormat(c.target).copy();
        QImage stretched = expected.copy();
        {
            QPainter painter(&expected);
            painter.setOpacity(c.opacity);
            QPainter rects(&stretched);
            rects.setRenderHint(QPainter::SmoothPixmapTransform);
            rects.setOpacity(c.opacity);
            for (const BandedDrawing::Placed& placed : pictures) {
                if (placed.picture.isNull())
                    continue;
                painter.drawImage(placed.at, placed.picture);
                // As a spread's group was drawn (never at part opacity): a
                // rectangle of its own size.
                rects.drawImage(QRectF(placed.at, placed.picture.size()), placed.picture,
                                QRectF(placed.picture.rect()));
            }
        }
        if (c.opacity == 1.0) {
            ASSERT_TRUE(stretched == expected) << c.name;
        }
        for (int cores : {1, 8}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << cores << " cores");
            SideBySide::setLimit(cores);
            QImage banded = ground.convertToFormat(c.target).copy();
            const uchar* before = banded.constBits();
            BandedDrawing::draw(banded, pictures, c.opacity);
            EXPECT_EQ(banded.constBits(), before) << "drawn in the target's own memory";
            EXPECT_TRUE(banded == expected);
        }
    }
    SideBySide::setLimit(0);
}

// A picture scaled into a large one in bands: the pixels of one painter's
// smooth scaling, down and up, whole or a part of the source.
TEST(BandedDrawing, ScalesAsOnePainterDoesOnAnyNumberOfCores)
{
    const QImage photo = noisy({1500, 1000}, QImage::Format_RGB32, 11, false);
    struct Case {
        const char* name;
        QImage::Format target;
        QSize size;
        QRectF into;
        QRectF from;
    } cases[] = {
        {"down into a frame", QImage::Format_RGB32, {1100, 800}, {0, 0, 1100, 800}, {60.5, 0, 1100 * 1000 / 800.0, 1000}},
        {"up into a frame", QImage::Format_ARGB32_Premultiplied, {2000, 1300}, {0, 0, 2000, 1300}, {0, 100, 1500, 975}},
        {"unscaled part", QImage::Format_RGB32, {900, 700}, {0, 0, 900, 700}, {300, 200, 900, 700}},
    };
    for (const Case& c : cases) {
        QImage expected(c.size, c.target);
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, c.into.size() != c.from.size());
            painter.drawImage(c.into, photo, c.from);
        }
        for (int cores : {1, 8}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << cores << " cores");
            SideBySide::setLimit(cores);
            QImage banded(c.size, c.target);
            banded.fill(Qt::black);
            BandedDrawing::drawScaled(banded, photo, c.into, c.from);
            EXPECT_TRUE(banded == expected);
        }
    }
    SideBySide::setLimit(0);
}

// On the GUI thread, with every thread of Qt's shared pool taken: a large
// and a small target, pictures placed and a photo scaled, are drawn without
// waiting for that pool, with the pixels of one painter.
TEST(BandedDrawing, OnTheGuiThreadWaitsForNoSharedPool)
{
    const QImage photo = noisy({1500, 1000}, QImage::Format_RGB32, 13, false);
    const QImage sticker = noisy({300, 240}, QImage::Format_ARGB32_Premultiplied, 17, true);
    for (const QSize size : {QSize(1100, 800), QSize(400, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QRectF into(0, 0, size.width(), size.height());
        const QRectF from(20, 10, 1400, 900);
        const QList<BandedDrawing::Placed> placed{{QPoint(15, 20), sticker, {}, 0}, {QPoint(50, 40), sticker, {}, 0}};
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(into, photo, from);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            for (const BandedDrawing::Placed& p : placed)
                painter.drawImage(p.at, p.picture);
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::black);
        {
            SharedPoolHeld held;
            EXPECT_TRUE(held.ranWithoutThePool([&] {
                BandedDrawing::drawScaled(banded, photo, into, from);
                BandedDrawing::draw(banded, placed);
            }));
        }
        EXPECT_TRUE(banded == expected);
    }
}

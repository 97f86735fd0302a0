// The bubble window outline for each arrow code at display scales 1 and 2,
// read back pixel by pixel: the outline's size, the body's rounded corner
// and middle, the arrow near its tip, and the key colour just beside it.
#include "editor/colours/BubbleOutline.h"

#include <gtest/gtest.h>

namespace {

const QRgb kKey = QColor(234, 234, 234).rgb();
const QRgb kBack = QColor(217, 217, 217).rgb();

struct OutlineCase {
    const char* code;
    double scale;
    QSize size;
    QPoint body;    // the body's top-left corner
    QPoint arrow;   // a point inside the arrow, outside the body
    QPoint outside; // beside the arrow: key colour
};

// A 125 × 110 window, arcs 20, arrow 6.
const OutlineCase kCases[] = {
    {"NM", 1, {125, 110}, {0, 5}, {65, 4}, {59, 1}},
    {"NW", 1, {125, 110}, {0, 5}, {26, 4}, {20, 1}},
    {"NE", 1, {125, 110}, {0, 6}, {99, 4}, {93, 1}},
    {"EN", 1, {131, 104}, {0, 0}, {127, 6}, {129, 0}},
    {"ES", 1, {131, 104}, {0, 0}, {127, 98}, {129, 92}},
    {"SE", 1, {125, 110}, {0, 0}, {119, 106}, {113, 108}},
    {"SW", 1, {125, 110}, {0, 0}, {6, 106}, {0, 108}},
    {"WS", 1, {131, 104}, {6, 0}, {4, 98}, {1, 92}},
    {"WN", 1, {131, 104}, {6, 0}, {4, 6}, {1, 0}},
    {"NM", 2, {250, 220}, {0, 11}, {131, 8}, {119, 1}},
    {"NW", 2, {250, 220}, {0, 11}, {52, 8}, {40, 1}},
    {"NE", 2, {250, 220}, {0, 12}, {198, 8}, {186, 1}},
    {"EN", 2, {262, 208}, {0, 0}, {254, 12}, {260, 0}},
    {"ES", 2, {262, 208}, {0, 0}, {254, 196}, {260, 184}},
    {"SE", 2, {250, 220}, {0, 0}, {238, 212}, {226, 218}},
    {"SW", 2, {250, 220}, {0, 0}, {12, 212}, {0, 218}},
    {"WS", 2, {262, 208}, {12, 0}, {4, 196}, {1, 184}},
    {"WN", 2, {262, 208}, {12, 0}, {4, 12}, {1, 0}},
};

BubbleOutlineShape window(qint64 w, qint64 h, double scale)
{
    BubbleOutlineShape shape;
    shape.width = w;
    shape.height = h;
    shape.scale = scale;
    return shape;
}

QRgb at(const QImage& image, QPoint p)
{
    return image.pixel(p) | 0xFF000000u;
}

} // namespace

TEST(BubbleOutline, EveryArrowCodeAtBothScales)
{
    for (const OutlineCase& c : kCases) {
        const QString what = QStringLiteral("%1 at %2").arg(QLatin1String(c.code)).arg(c.scale);
        const QImage outline = makeVQshape(window(125, 110, c.scale), QLatin1String(c.code));
        ASSERT_EQ(outline.size(), c.size) << what.toStdString();
        const int w = int(125 * c.scale), hb = int(104 * c.scale);
        EXPECT_EQ(at(outline, c.body), kKey) << what.toStdString() << ": the corner is rounded";
        EXPECT_EQ(at(outline, c.body + QPoint(w / 2, hb / 2)), kBack) << what.toStdString();
        EXPECT_EQ(at(outline, c.body + QPoint(int(12 * c.scale), hb - 1)), kBack)
            << what.toStdString() << ": the body's last row";
        EXPECT_EQ(at(outline, c.arrow), kBack) << what.toStdString() << ": the arrow";
        EXPECT_EQ(at(outline, c.outside), kKey) << what.toStdString() << ": beside the arrow";
    }
}

TEST(BubbleOutline, TheWindowsOwnExamples)
{
    // The spread strip's window at scale 1 and 2: the body one row above
    // the arrow's base, the tip half an arrow right of the middle.
    QImage strip = makeVQshape(window(730, 476, 1), QStringLiteral("NM"));
    ASSERT_EQ(strip.size(), QSize(730, 476));
    EXPECT_EQ(at(strip, {368, 1}), kBack);
    EXPECT_EQ(at(strip, {362, 1}), kKey);
    EXPECT_EQ(at(strip, {365, 475}), kKey) << "the bottom row stays in the key colour";
    strip = makeVQshape(window(730, 476, 2), QStringLiteral("NM"));
    ASSERT_EQ(strip.size(), QSize(1460, 952));
    EXPECT_EQ(at(strip, {736, 2}), kBack);
    EXPECT_EQ(at(strip, {730, 950}), kBack) << "body from row 11, 940 high";
    EXPECT_EQ(at(strip, {730, 951}), kKey);

    // The margin window's "NE": the body reaches the outline's last row.
    const QImage margin = makeVQshape(window(125, 110, 1), QStringLiteral("NE"));
    EXPECT_EQ(at(margin, {62, 109}), kBack);
    // The background window's "NM" at 125 × 112: its last row is key.
    const QImage background = makeVQshape(window(125, 112, 1), QStringLiteral("NM"));
    ASSERT_EQ(background.size(), QSize(125, 112));
    EXPECT_EQ(at(background, {62, 110}), kBack);
    EXPECT_EQ(at(background, {62, 111}), kKey);
}

TEST(BubbleOutline, CodesIgnoreCaseAndUnknownOnesGiveNoOutline)
{
    EXPECT_EQ(makeVQshape(window(125, 110, 1), QStringLiteral("nm")),
              makeVQshape(window(125, 110, 1), QStringLiteral("NM")));
    EXPECT_TRUE(makeVQshape(window(125, 110, 1), QStringLiteral("XX")).isNull());
    EXPECT_TRUE(makeVQshape(window(125, 110, 1), QString()).isNull());
    // A body of no height leaves the arrow alone in its strip.
    const QImage flat = makeVQshape(window(125, 6, 1), QStringLiteral("NM"));
    ASSERT_EQ(flat.size(), QSize(125, 6));
    EXPECT_EQ(at(flat, {65, 4}), kBack);
    EXPECT_EQ(at(flat, {5, 4}), kKey);
}

TEST(BubbleOutline, SizesFollowTheScale)
{
    const BubbleOutlineSizes s = bubbleOutlineSizes(window(125, 112, 1.5));
    EXPECT_EQ(s.A, 9);
    EXPECT_EQ(s.W, 187); // 187.5 cut
    EXPECT_EQ(s.Hb, 159); // 159 exactly
    EXPECT_DOUBLE_EQ(s.R, 30.0);
    EXPECT_EQ(s.K, 30);
    EXPECT_EQ(bubbleOutlineSizes(window(125, 112, 1.25)).A, 8) << "7.5 rounds away from zero";
}

// A window centred on the one it was opened from, kept on the screen.
#include "ui/WindowCentring.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowCentring, CentredOnTheWindowAndKeptInsideTheScreen)
{
    const QRect screen(0, 25, 1920, 1055);
    struct Case {
        QRect over;
        QSize frame;
        QRect area;
        QPoint corner;
        const char* why;
    };
    const Case cases[] = {
        {QRect(100, 100, 1280, 768), QSize(600, 215), screen, QPoint(440, 376), "centred"},
        {QRect(-900, 100, 1280, 768), QSize(600, 215), screen, QPoint(0, 376), "a window half off the left edge"},
        {QRect(1500, 700, 1280, 768), QSize(600, 469), screen, QPoint(1320, 611), "half off the bottom right"},
        {QRect(0, 0, 400, 300), QSize(2000, 1200), screen, QPoint(0, 25), "larger than the screen: its corner on it"},
        {QRect(-900, 100, 1280, 768), QSize(600, 215), QRect(), QPoint(-560, 376), "no screen known"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowCentring::centredOn(c.over, c.frame, c.area), c.corner) << c.why;
}

// A window that keeps the header of the one it was opened from in sight:
// centred across it, starting below the header, still on the screen.
TEST(WindowCentring, CentredBelowAHeaderAndKeptInsideTheScreen)
{
    const QRect screen(0, 25, 1920, 1055);
    struct Case {
        QRect over;
        int top;
        QSize frame;
        QPoint corner;
        const char* why;
    };
    const Case cases[] = {
        {QRect(320, 168, 1280, 768), 249, QSize(895, 730), QPoint(512, 249), "below the header"},
        {QRect(0, 25, 1920, 1055), 106, QSize(895, 730), QPoint(512, 106), "a maximised window"},
        {QRect(320, 400, 1280, 768), 481, QSize(895, 730), QPoint(512, 350), "too low: rises to stay on the screen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowCentring::centredBelow(c.over, c.top, c.frame, screen), c.corner) << c.why;
}

} // namespace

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
// its whole frame, title bar included, centred across it, starting below the
// header, still on the screen. What comes back is where its client area goes.
TEST(WindowCentring, CentredBelowAHeaderTitleBarIncludedAndKeptInsideTheScreen)
{
    const QRect screen(0, 25, 1920, 1055);
    const QSize client(895, 700);
    const QMargins none;
    const QMargins titleBar(1, 20, 1, 1); // as a window manager frames it
    struct Case {
        QRect over;
        int top;
        QMargins frame;
        QPoint corner;
        const char* why;
    };
    const Case cases[] = {
        {QRect(320, 168, 1280, 768), 249, none, QPoint(512, 249), "no frame: the client area below the header"},
        {QRect(320, 168, 1280, 768), 281, titleBar, QPoint(512, 301), "the title bar below the header, not over it"},
        {QRect(0, 25, 1920, 1055), 106, titleBar, QPoint(512, 126), "a maximised window"},
        {QRect(320, 400, 1280, 768), 481, titleBar, QPoint(512, 379),
         "too low: the frame's bottom on the screen's, its title bar over the header"},
        {QRect(1500, 168, 1280, 768), 281, titleBar, QPoint(1024, 301),
         "half off the right edge: the frame's right border on the screen"},
        {QRect(-900, 168, 1280, 768), 281, titleBar, QPoint(1, 301),
         "half off the left edge: the frame's left border on the screen"},
        {QRect(0, 25, 1920, 1055), 25, QMargins(4, 30, 4, 4), QPoint(512, 55),
         "a header at the screen's top: the thick title bar below it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowCentring::centredBelow(c.over, c.top, client, c.frame, screen), c.corner) << c.why;
}

} // namespace

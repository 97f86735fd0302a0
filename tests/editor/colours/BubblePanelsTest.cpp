// The bubble panels: the bubble painted over the host's content (pixels
// read back), and the background bubble hiding itself when its chooser
// asks or its window is deactivated, while the plain bubble stays.
#include "editor/EditorCanvas.h"
#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
// Grey 217 at alpha 238 over red.
const QRgb kBubbleOnRed = qRgb(219, 203, 203);

QImage painted(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(kRed);
    QPainter g(&image);
    paintSpeechBubble(g, w, h);
    return image;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
           && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

} // namespace

TEST(BubblePanels, TheBubbleIsTranslucentGreyWithTheArrowRightOfTheMiddle)
{
    struct Case {
        int w, h;
        int apex; // the arrow's apex on the top edge
    };
    for (const Case c : {Case{125, 105, 65}, Case{124, 112, 65}, Case{253, 186, 129}, Case{710, 520, 358}}) {
        const QImage image = painted(c.w, c.h);
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
        EXPECT_TRUE(near(image.pixel(c.apex, 2), kBubbleOnRed)) << what;
        EXPECT_EQ(image.pixel(c.apex - 6, 2), kRed) << what << ": left of the arrow";
        EXPECT_EQ(image.pixel(c.apex + 6, 2), kRed) << what << ": right of the arrow";
        EXPECT_TRUE(near(image.pixel(c.w / 2, c.h / 2), kBubbleOnRed)) << what;
        EXPECT_TRUE(near(image.pixel(15, 6), kBubbleOnRed)) << what << ": the body starts on row 6";
        EXPECT_EQ(image.pixel(0, 6), kRed) << what << ": a rounded corner";
        EXPECT_EQ(image.pixel(c.w - 1, c.h - 1), kRed) << what;
        EXPECT_TRUE(near(image.pixel(c.w - 1, c.h / 2), kBubbleOnRed)) << what << ": no outline";
    }
}

TEST(BubblePanels, APanelPaintsTheBubbleOverItsWholeSizeAndLeavesTheRest)
{
    QWidget host;
    host.resize(400, 300);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(kRed));
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    auto* generic = new CCBubbleWindowGeneric(&host);
    generic->setGeometry(10, 10, 253, 186);
    const QImage shot = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(near(shot.pixel(10 + 129, 10 + 2), kBubbleOnRed));
    EXPECT_EQ(shot.pixel(10 + 120, 10 + 2), kRed | 0xFF000000u);
    EXPECT_TRUE(near(shot.pixel(10 + 126, 10 + 150), kBubbleOnRed));
    EXPECT_EQ(generic->CanvasBubble()->geometry(), QRect(0, 0, 253, 186)) << "the canvas follows the panel";

    // The background bubble grows around its chooser, which keeps its place.
    auto* background = new CCBubbleWindowBGColor(&host);
    EXPECT_EQ(background->size(), QSize(125, 105));
    background->resize(200, 160);
    host.show();
    EXPECT_EQ(background->CCBGColor1()->geometry(), QRect(0, 5, 125, 100));
    EXPECT_EQ(background->CanvasBubble()->size(), QSize(200, 160));
}

TEST(BubblePanels, TheBackgroundBubbleHidesOnHideParentAndDeactivationTheGenericOneStays)
{
    QWidget window;
    window.resize(400, 300);
    auto* generic = new CCBubbleWindowGeneric(&window);
    auto* bubble = new CCBubbleWindowBGColor(&window);
    int hidden = 0;
    QObject::connect(bubble, &CCBubbleWindowBGColor::hidden, [&] { ++hidden; });
    window.show();

    emit bubble->CCBGColor1()->ButtonClicked(QStringLiteral("ZSButtonPictureWhite"));
    EXPECT_TRUE(bubble->isVisible());
    emit bubble->CCBGColor1()->hideParent();
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_EQ(hidden, 1);

    bubble->show();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window, &deactivate);
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_TRUE(generic->isVisible());
    EXPECT_EQ(hidden, 2);

    // The pointer leaving it is its host's business.
    bubble->show();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bubble, &leave);
    EXPECT_TRUE(bubble->isVisible());
}

// The editor's Color row: the swatches show the spread's background and the
// group's margin colour; clicking them opens and closes the bubbles under
// them; the buttons the background bubble greys come back however it
// hides; each bubble goes as a menu does, and opening one closes the other;
// the tip's counter; and closing the editor closes only the bubble windows
// that are open.
#include "ColourFixture.h"

#include "editor/colours/BubbleWindows.h"
#include "model/Spread.h"
#include "widgets/PictureResources.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

// The middle of the margin outline, or of the background's left page.
QRgb sampleOf(QWidget* swatch, QPoint at = QPoint(16, 19))
{
    return swatch->grab().toImage().pixel(at) | 0xFF000000u;
}

const QPoint kLeftPage(8, 19);

// Records the show, paint and close events of the bubble windows, by name.
class WindowWatcher : public QObject {
public:
    WindowWatcher() { qApp->installEventFilter(this); }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = dynamic_cast<BubbleWindow*>(watched);
        if (window) {
            if (event->type() == QEvent::Close)
                log << QStringLiteral("close ") + window->objectName();
            else if (event->type() == QEvent::Show || event->type() == QEvent::Paint)
                log << QStringLiteral("shown ") + window->objectName();
        }
        return false;
    }
    QStringList log;
};

QList<BubbleWindow*> bubbleWindows()
{
    QList<BubbleWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = dynamic_cast<BubbleWindow*>(w); b && !b->isClosed())
            found << b;
    return found;
}

} // namespace

TEST_F(ColourFixture, TheSwatchesShowTheBackgroundAndTheMarginColour)
{
    spread().bgColor = Color{0, 0, 255, 0};
    EXPECT_EQ(sampleOf(panel->CanvasBGColor(), kLeftPage), qRgb(0, 0, 255));
    choose(group);
    EXPECT_EQ(sampleOf(panel->CanvasMarginColor()), qRgb(255, 0, 0));

    // No colour shows the no-colour picture; without a group the default.
    group->marginColor = Color{0, 0, 0, 255};
    const QImage noColour = panel->CanvasMarginColor()->grab().toImage();
    EXPECT_EQ(noColour.pixel(6, 12) | 0xFF000000u, qRgb(255, 255, 255)) << "the picture's white";
    panel->currentZG.reset();
    prefs->setValue(QStringLiteral("marginColorDefault"), QStringLiteral("&h0000FF00"));
    EXPECT_EQ(sampleOf(panel->CanvasMarginColor()), qRgb(0, 255, 0));

    // Each swatch carries the arrow that says it opens a chooser.
    const QImage arrow = PictureResources::picture(QStringLiteral("downarrow"));
    const QImage shot = panel->CanvasBGColor()->grab().toImage();
    const int top = (panel->CanvasBGColor()->height() - arrow.height()) / 2;
    EXPECT_EQ(shot.pixel(40 + arrow.width() / 2, top + 1) | 0xFF000000u, qRgb(0x66, 0x66, 0x66));
}

TEST_F(ColourFixture, TheSwatchesFollowAnotherSpread)
{
    album.Spreads.at(1)->bgColor = Color{0, 0, 0, 0};
    QApplication::processEvents();
    log.clear();
    panel->loadFolvaneProjectCurrentSpread(1, false);
    QApplication::processEvents();
    EXPECT_TRUE(log.contains(QStringLiteral("repaint CanvasBGColor")));
    EXPECT_TRUE(log.contains(QStringLiteral("repaint CanvasMarginColor")));
    EXPECT_EQ(sampleOf(panel->CanvasBGColor(), kLeftPage), qRgb(0, 0, 0));
}

TEST_F(ColourFixture, TheBackgroundSwatchOpensAndClosesItsBubbleUnderIt)
{
    CCBubbleWindowBGColor* bubble = panel->CCBubbleWindowBGColor1();
    spread().bgColor = Color{1, 2, 3, 0};
    click(panel->CanvasBGColor());
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->CCBGColor1()->ccs.data(), panel.get());
    EXPECT_EQ(bubble->CCBGColor1()->oldBGColor, (Color{1, 2, 3, 0}));
    const QPoint swatch = panel->CanvasBGColor()->mapTo(panel.get(), QPoint());
    const int arrowWidth = PictureResources::picture(QStringLiteral("downarrow")).width();
    EXPECT_EQ(bubble->pos(), QPoint(swatch.x() - 63 + 38 + (arrowWidth + 1) / 2,
                                    swatch.y() + panel->CanvasBGColor()->height()));
    click(panel->CanvasBGColor());
    EXPECT_FALSE(bubble->isVisible());

    // Without a spread the swatch does nothing.
    panel->currentSpread.reset();
    click(panel->CanvasBGColor());
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(ColourFixture, TheMarginSwatchOpensTheChooserOnItsBubble)
{
    CCMarginColor* chooser = panel->CCMarginColor1();
    CCBubbleWindowGeneric* bubble = panel->CCBubbleWindowGeneric1();
    // Opening the spread made its bottom group current; with none current
    // the swatch only beeps.
    panel->currentZG.reset();
    click(panel->CanvasMarginColor());
    EXPECT_EQ(beeps, 1) << "no group: a beep";
    EXPECT_FALSE(chooser->isVisible());

    choose(group);
    click(panel->CanvasMarginColor());
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->ccs.data(), panel.get());
    const QPoint swatch = panel->CanvasMarginColor()->mapTo(panel.get(), QPoint());
    const int bottom = swatch.y() + panel->CanvasMarginColor()->height();
    EXPECT_EQ(chooser->y(), bottom + 5);
    EXPECT_EQ(bubble->geometry(), QRect(chooser->x(), bottom, chooser->width(), chooser->height() + 5));
    const QObjectList order = panel->children();
    EXPECT_LT(order.indexOf(bubble), order.indexOf(chooser)) << "the chooser lies on the bubble";

    click(panel->CanvasMarginColor());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(bubble->isVisible());

    click(panel->CanvasMarginColor());
    emit chooser->MouseExit();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(bubble->isVisible());
}

// Like a menu, each bubble goes on Escape and on a click elsewhere, and
// opening one closes the other rather than opening on top of it.
TEST_F(ColourFixture, EachBubbleGoesOnEscapeAClickElsewhereAndTheOtherOpening)
{
    CCBubbleWindowBGColor* background = panel->CCBubbleWindowBGColor1();
    CCMarginColor* margin = panel->CCMarginColor1();
    CCBubbleWindowGeneric* backdrop = panel->CCBubbleWindowGeneric1();
    choose(group);
    const auto backgroundOpen = [&] { return background->isVisible(); };
    const auto marginOpen = [&] { return margin->isVisible() && backdrop->isVisible(); };
    const struct Bubble {
        const char* name;
        std::function<void()> open;
        std::function<bool()> isOpen;
        // Opens the other bubble, and whether it is open.
        std::function<void()> openOther;
        std::function<bool()> otherOpen;
    } bubbles[] = {
        {"background, from its swatch", [&] { click(panel->CanvasBGColor()); }, backgroundOpen,
         [&] { click(panel->CanvasMarginColor()); }, marginOpen},
        {"background, from the colour selector", [&] { panel->WQColorSelectorSpreadBackground_Action(); },
         backgroundOpen, [&] { click(panel->CanvasMarginColor()); }, marginOpen},
        {"margin", [&] { click(panel->CanvasMarginColor()); }, marginOpen, [&] { click(panel->CanvasBGColor()); },
         backgroundOpen},
    };
    for (const Bubble& bubble : bubbles) {
        SCOPED_TRACE(bubble.name);
        bubble.open();
        ASSERT_TRUE(bubble.isOpen());
        QTest::keyClick(panel.get(), Qt::Key_Escape);
        EXPECT_FALSE(bubble.isOpen()) << "Escape left it open";

        bubble.open();
        ASSERT_TRUE(bubble.isOpen());
        // A click on the panel far from the bubble and its swatch.
        QTest::mouseClick(panel.get(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(bubble.isOpen()) << "a click elsewhere left it open";

        bubble.open();
        ASSERT_TRUE(bubble.isOpen());
        bubble.openOther();
        EXPECT_TRUE(bubble.otherOpen());
        EXPECT_FALSE(bubble.isOpen()) << "the other bubble opened on top of it";
        QTest::keyClick(panel.get(), Qt::Key_Escape);
        EXPECT_FALSE(bubble.otherOpen());
    }
}

TEST_F(ColourFixture, TheGreyedButtonsComeBackHoweverTheBubbleHides)
{
    CCBubbleWindowBGColor* bubble = panel->CCBubbleWindowBGColor1();
    answerColour(std::nullopt);
    const QList<std::pair<const char*, std::function<void()>>> ways = {
        {"the chooser's hideParent", [&] { click(bubble->CCBGColor1()->ZSButtonPictureOther()); }},
        {"deactivation",
         [&] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(panel->window(), &deactivate);
         }},
        {"the pointer leaving", [&] { emit bubble->MouseExit(); }},
        {"a second click", [&] { panel->WQColorSelectorSpreadBackground_Action(); }},
        {"the swatch", [&] { click(panel->CanvasBGColor()); }},
        {"the editor closing", [&] { panel->closewindows(); }},
    };
    for (const auto& [way, hide] : ways) {
        panel->WQColorSelectorSpreadBackground_Action();
        ASSERT_TRUE(bubble->isVisible()) << way;
        EXPECT_EQ(bubble->CCBGColor1()->ccs.data(), panel.get());
        EXPECT_FALSE(panel->WQButtonText()->isEnabled()) << way;
        EXPECT_FALSE(panel->WQButtonIconColorBox()->isEnabled()) << way;
        hide();
        EXPECT_FALSE(bubble->isVisible()) << way;
        EXPECT_TRUE(panel->WQButtonText()->isEnabled()) << way;
        EXPECT_TRUE(panel->WQButtonIconColorBox()->isEnabled()) << way;
    }
}

TEST_F(ColourFixture, TheTipComesOnTheSecondChangeInTheSameAlbum)
{
    struct Case {
        const char* count;
        const char* keptAlbum;
        bool shown;
        int countAfter;
    };
    const Case cases[] = {
        {"", "", false, 1},
        {"1", "Wedding", true, 2},
        {"1", "Portraits", false, 1}, // another album starts again
        {"2", "Wedding", false, 3},
        {"5", "Wedding", false, 6},
        {"1.5", "Wedding", true, 2},  // 2.5 with its fraction dropped
        {"abc", "Wedding", false, 1}, // no leading number starts again
        {"1", "WEDDING", true, 2},    // album names compared ignoring case
    };
    for (const Case& c : cases) {
        prefs->setValue(QStringLiteral("BackgroundColor"), QLatin1String(c.count));
        prefs->setValue(QStringLiteral("BGColorPrevAlbum"), QLatin1String(c.keptAlbum));
        loggingHost.tips.clear();
        panel->BGColorShowTip();
        EXPECT_EQ(loggingHost.tips.size(), c.shown ? 1 : 0) << c.count << " " << c.keptAlbum;
        EXPECT_EQ(tipCount(), c.countAfter) << c.count << " " << c.keptAlbum;
        EXPECT_EQ(prefs->getValue(QStringLiteral("BGColorPrevAlbum")).toString(), QStringLiteral("Wedding"));
    }
    loggingHost.tips.clear();
    prefs->setValue(QStringLiteral("BackgroundColor"), 1);
    prefs->setValue(QStringLiteral("BGColorPrevAlbum"), QStringLiteral("Wedding"));
    panel->BGColorShowTip();
    ASSERT_EQ(loggingHost.tips.size(), 1);
    EXPECT_EQ(loggingHost.tips.first().heading, QStringLiteral("Background Colour"));
    EXPECT_EQ(loggingHost.tips.first().text, QStringLiteral("If you'd like to change the background colour of all "
                                                            "spreads go to Settings > Design Default Options"));
    EXPECT_EQ(loggingHost.tips.first().arrow, QStringLiteral("NE"));
    EXPECT_EQ(loggingHost.tips.first().tip, 9) << "recorded once shown, never offered twice";
}

TEST_F(ColourFixture, ClosingTheEditorTouchesOnlyOpenBubbleWindowsAndTheOutputPaneClosesItsTwo)
{
    ASSERT_TRUE(bubbleWindows().isEmpty());
    const qsizetype states = spread().History.size();
    WindowWatcher watcher;
    panel->Event_Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(watcher.log.isEmpty()) << "no window made, shown or closed";
    EXPECT_TRUE(bubbleWindows().isEmpty());
    EXPECT_EQ(album.Spreads.first()->History.size(), states);

    // Open ones close, in the editor's order; the closed one is never
    // touched again, and a later close makes nothing.
    BubbleWindows::customWinBubbleMarginColor();
    BubbleWindows::CustomWinBubbleSpreads();
    watcher.log.clear();
    panel->closewindows();
    EXPECT_EQ(watcher.log, (QStringList{"close CustomWinBubbleSpreads", "close customWinBubbleMarginColor"}));
    EXPECT_TRUE(bubbleWindows().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    watcher.log.clear();
    panel->closewindows();
    EXPECT_TRUE(watcher.log.isEmpty());
    EXPECT_TRUE(bubbleWindows().isEmpty());

    // The Output pane's close: its margin window, then its background window.
    watcher.log.clear();
    BubbleWindows::closeOutputPaneWindows();
    EXPECT_EQ(watcher.log, (QStringList{"close customWinBubbleMarginColorPrefs", "close customWinBubbleBGcolorPrefs"}));
    EXPECT_TRUE(bubbleWindows().isEmpty());
}

// The bubble pop-up windows: one instance per class until it is closed,
// set up into a shaped, visible bubble that hides when the pointer leaves
// or (but for the spread strip's) when deactivated; the settings windows'
// handlers turning a press into the Output pane's default colour.
#include "editor/colours/BubbleWindows.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/colours/OutputColourDefaults.h"
#include "support/ScriptedAnswers.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FakePane : public OutputColourDefaults {
public:
    Color backgroundColorDefault() const override { return background; }
    void setBackgroundColorDefault(const Color& c) override { background = c; }
    Color marginColorDEfault() const override { return margin; }
    void setMarginColorDEfault(const Color& c) override { margin = c; }
    void refreshBackgroundSwatch() override { log << QStringLiteral("swatch"); }
    void promptBGChange(const Color& previous) override { log << QStringLiteral("prompt ") + name(previous); }
    void promptMarginColorChange(const Color& previous) override
    {
        log << QStringLiteral("prompt ") + name(previous);
    }
    static QString name(const Color& c)
    {
        return QStringLiteral("%1,%2,%3,%4").arg(c.alpha).arg(c.red).arg(c.green).arg(c.blue);
    }
    Color background{255, 255, 255, 0};
    Color margin{0, 0, 0, 0};
    QStringList log;
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(BubbleWindows, OneInstanceUntilClosedAndMadeHidden)
{
    customWinBubbleMarginColor* first = BubbleWindows::customWinBubbleMarginColor();
    EXPECT_EQ(BubbleWindows::customWinBubbleMarginColor(), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->winShape.isNull());
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::FramelessWindowHint));
    first->close();
    customWinBubbleMarginColor* second = BubbleWindows::customWinBubbleMarginColor();
    EXPECT_NE(second, first) << "a closed window is not handed out again";
    second->close();
    settle();
}

TEST(BubbleWindows, SetupShapesAndShowsAndThePointerOrDeactivationHides)
{
    struct Case {
        BubbleWindow* window;
        QSize size;
        bool hidesOnDeactivate;
    };
    const Case cases[] = {
        {BubbleWindows::CustomWinBubbleSpreads(), {730, 476}, false},
        {BubbleWindows::customWinBubbleBGcolor(), {125, 112}, true},
        {BubbleWindows::customWinBubbleMarginColor(), {125, 110}, true},
        {BubbleWindows::customWinBubbleBGcolorPrefs(), {125, 112}, true},
        {BubbleWindows::customWinBubbleMarginColorPrefs(), {125, 110}, true},
    };
    for (const Case& c : cases) {
        const std::string what = c.window->objectName().toStdString();
        c.window->setup();
        ASSERT_TRUE(c.window->isVisible()) << what;
        EXPECT_EQ(c.window->size(), c.size) << what;
        EXPECT_EQ(c.window->winShape.size(), c.size * c.window->devicePixelRatioF()) << what;
        const QRegion mask = c.window->mask();
        EXPECT_FALSE(mask.contains(QPoint(0, 0))) << what << ": outside the bubble";
        EXPECT_TRUE(mask.contains(QPoint(c.size.width() / 2, c.size.height() / 2))) << what;

        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(c.window, &deactivate);
        EXPECT_EQ(c.window->isVisible(), !c.hidesOnDeactivate) << what;
        c.window->show();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.window, &leave);
        EXPECT_FALSE(c.window->isVisible()) << what;
        EXPECT_FALSE(c.window->isClosed()) << what << ": hidden, still open";
        c.window->close();
    }
    settle();
}

TEST(BubbleWindows, BackgroundWindowTakesTheSpreadColourAndClosesWithoutAnOutline)
{
    customWinBubbleBGcolor* window = BubbleWindows::customWinBubbleBGcolor();
    window->setup();
    EXPECT_EQ(window->CCBGColor1()->oldBGColor, (Color{0, 0, 0, 0})) << "no editor: stays black";
    emit window->CCBGColor1()->hideParent();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->CCBGColor1()->ccs.isNull()) << "report-only";

    // A height equal to the arrow leaves no body: no outline, the window closes.
    window->arrowSize = 112;
    window->setup();
    EXPECT_FALSE(window->winShape.isNull()) << "the earlier outline is kept";
    window->winShape = QImage();
    window->setup();
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->isVisible());
    settle();

    // Any arrow code the windows do not use gives no outline either.
    customWinBubbleMarginColor* margin = BubbleWindows::customWinBubbleMarginColor();
    margin->makeVQshape(0, 0, QStringLiteral("QQ"));
    EXPECT_TRUE(margin->winShape.isNull());
    margin->makeVQshape(0, 0, QStringLiteral("ne"));
    EXPECT_EQ(margin->winShape.size(), QSize(125, 110) * margin->devicePixelRatioF());
    const QImage kept = margin->winShape;
    margin->ShapeForm(QImage(5, 5, QImage::Format_ARGB32), Qt::red);
    EXPECT_EQ(margin->winShape, kept);
    margin->close();
    settle();
}

TEST(BubbleWindows, SettingsBackgroundWindowSetsThePanesDefault)
{
    customWinBubbleBGcolorPrefs* window = BubbleWindows::customWinBubbleBGcolorPrefs();
    window->setup();
    EXPECT_TRUE(window->CCBGColor1()->ZSButtonPictureImage()->isHidden());
    FakePane pane;
    ScriptedAnswers answers;
    CCBGColor* chooser = window->CCBGColor1();

    // Not linked to a pane: a press changes nothing.
    QTest::mouseClick(chooser->ZSButtonPictureBlack(), Qt::LeftButton);
    EXPECT_TRUE(pane.log.isEmpty());

    chooser->ccpo = &pane;
    QTest::mouseClick(chooser->ZSButtonPictureBlack(), Qt::LeftButton);
    EXPECT_EQ(pane.background, (Color{0, 0, 0, 0}));
    EXPECT_EQ(pane.log, (QStringList{"swatch", "prompt 0,255,255,255"}));
    EXPECT_TRUE(window->isVisible()) << "black leaves the window shown";

    struct Case {
        const char* name;
        std::optional<QColor> picked;
        Color after;
    };
    const Case cases[] = {
        {"zsbuttonpicturewhite", {}, {255, 255, 255, 0}},
        {"ZSButtonPictureOther", QColor(1, 2, 3), {1, 2, 3, 0}},
        {"ZSButtonPictureOther", std::nullopt, {1, 2, 3, 0}},
        {"ZSButtonPictureImage", {}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        pane.log.clear();
        const Color before = pane.background;
        if (QLatin1String(c.name) == QLatin1String("ZSButtonPictureOther"))
            answers.push(Answer{c.picked.has_value(), 0, {}, c.picked.value_or(QColor())});
        window->CCBGColor1_ButtonClicked(chooser, QLatin1String(c.name));
        EXPECT_EQ(pane.background, c.after) << c.name;
        EXPECT_EQ(pane.log, (QStringList{"swatch", "prompt " + FakePane::name(before)})) << c.name;
    }
    EXPECT_EQ(answers.asked().size(), 2);
    EXPECT_TRUE(answers.asked().first().text.isEmpty());
    EXPECT_EQ(answers.asked().first().colour, QColor(Qt::white)) << "starts from the current default";
    window->close();
    settle();
}

TEST(BubbleWindows, SettingsMarginWindowSetsThePanesDefault)
{
    customWinBubbleMarginColorPrefs* window = BubbleWindows::customWinBubbleMarginColorPrefs();
    FakePane pane;
    ScriptedAnswers answers;
    CCMarginColor* chooser = window->CCMarginColor1();
    window->CCMarginColor1_buttonClicked(chooser, QStringLiteral("ZSButtonPictureTrans"));
    EXPECT_TRUE(pane.log.isEmpty()) << "not linked to a pane";

    chooser->ccpo = &pane;
    struct Case {
        const char* name;
        std::optional<QColor> picked;
        Color after;
    };
    const Case cases[] = {
        {"ZSButtonPictureTrans", {}, {255, 255, 255, 255}},
        {"ZSButtonPictureBlack", {}, {0, 0, 0, 0}},
        {"ZSBUTTONPICTUREWHITE", {}, {255, 255, 255, 0}},
        {"ZSButtonPictureOther", std::nullopt, {255, 255, 255, 0}},
        {"ZSButtonPictureOther", QColor(9, 8, 7), {9, 8, 7, 0}},
        {"Elsewhere", {}, {9, 8, 7, 0}},
    };
    for (const Case& c : cases) {
        pane.log.clear();
        const Color before = pane.margin;
        if (QLatin1String(c.name) == QLatin1String("ZSButtonPictureOther"))
            answers.push(Answer{c.picked.has_value(), 0, {}, c.picked.value_or(QColor())});
        window->CCMarginColor1_buttonClicked(chooser, QLatin1String(c.name));
        EXPECT_EQ(pane.margin, c.after) << c.name;
        EXPECT_EQ(pane.log, QStringList{"prompt " + FakePane::name(before)}) << c.name;
    }
    // A real press goes through the same handler.
    pane.log.clear();
    QTest::mouseClick(chooser->ZSButtonPictureBlack(), Qt::LeftButton);
    EXPECT_EQ(pane.margin, (Color{0, 0, 0, 0}));
    EXPECT_EQ(pane.log.size(), 1);
    window->close();
    settle();
}

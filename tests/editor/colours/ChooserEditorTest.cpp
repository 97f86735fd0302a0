// The two choosers in the editor's own bubbles, clicked for real: what they
// write into the spread or the current group, the order of their steps,
// the undo labels and counts, the redraws and the tip; the picker answered
// or cancelled; the background dialog with and without a spread.
#include "ColourFixture.h"

#include "editor/colours/BackgroundDialogOpener.h"
#include "model/Spread.h"
#include "widgets/ZSButtonPicture.h"

namespace {

const Color kBlack{0, 0, 0, 0};
const Color kWhite{255, 255, 255, 0};

} // namespace

class BackgroundChooser : public ColourFixture {
protected:
    void SetUp() override
    {
        ColourFixture::SetUp();
        // Opened from the swatch, as the photographer does.
        click(panel->CanvasBGColor());
        ASSERT_TRUE(panel->CCBubbleWindowBGColor1()->isVisible());
        chooser = panel->CCBubbleWindowBGColor1()->CCBGColor1();
        QObject::connect(chooser, &CCBGColor::ButtonClicked,
                         [this](const QString& name) { log.append(QStringLiteral("clicked ") + name); });
        QObject::connect(chooser, &CCBGColor::hideParent, [this] { log.append(QStringLiteral("hideParent")); });
        clearLog();
        statesBefore = spread().History.size();
        redrawsBefore = panel->drawPreviewCount();
    }
    qsizetype newStates() const { return panel->currentSpread->History.size() - statesBefore; }
    int redraws() const { return panel->drawPreviewCount() - redrawsBefore; }

    CCBGColor* chooser = nullptr;
    qsizetype statesBefore = 0;
    int redrawsBefore = 0;
};

TEST_F(BackgroundChooser, BlackAndWhiteWriteTheColourThenSwatchUndoRedrawHideAndTip)
{
    struct Case {
        const char* button;
        Color before, old, after;
        const char* label;
        bool tip;
    };
    const Case cases[] = {
        {"ZSButtonPictureBlack", kWhite, kWhite, kBlack, "Changing background color to black", true},
        {"ZSButtonPictureWhite", kWhite, kWhite, kWhite, "Changing background color to white", false},
        // The tip compares with the colour at opening, not the one before the click.
        {"ZSButtonPictureWhite", kWhite, kBlack, kWhite, "Changing background color to white", true},
    };
    for (const Case& c : cases) {
        spread().bgColor = c.before;
        chooser->oldBGColor = c.old;
        panel->CCBubbleWindowBGColor1()->show();
        clearLog();
        const int tips = tipCount();
        const qsizetype states = spread().History.size();
        const int redrawn = panel->drawPreviewCount();
        click(chooser->findChild<ZSButtonPicture*>(QLatin1String(c.button)));

        QStringList expected{QStringLiteral("clicked ") + QLatin1String(c.button),
                             QStringLiteral("repaint CanvasBGColor"), QStringLiteral("undo ") + QLatin1String(c.label),
                             QStringLiteral("hideParent")};
        EXPECT_EQ(log.mid(0, 4), expected) << c.button;
        EXPECT_EQ(spread().bgColor, c.after);
        EXPECT_TRUE(spread().BGimage) << "the background image stays";
        EXPECT_EQ(spread().History.size(), states + 1);
        EXPECT_EQ(spread().History.at(spread().History.lastIndex())->Description, QLatin1String(c.label));
        EXPECT_EQ(panel->drawPreviewCount(), redrawn + 1);
        EXPECT_EQ(tipCount(), tips + (c.tip ? 1 : 0)) << c.button;
        EXPECT_FALSE(panel->CCBubbleWindowBGColor1()->isVisible());
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(BackgroundChooser, OtherHidesFirstThenAsksWithAnEmptyPromptFromTheSpreadsColour)
{
    spread().bgColor = Color{10, 20, 30, 0};
    answerColour(QColor(200, 100, 50));
    click(chooser->ZSButtonPictureOther());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked().first().kind, Question::Kind::Colour);
    EXPECT_TRUE(answers.asked().first().text.isEmpty());
    EXPECT_EQ(answers.asked().first().colour, QColor(10, 20, 30));
    EXPECT_EQ(log.mid(0, 4), (QStringList{"clicked ZSButtonPictureOther", "hideParent", "repaint CanvasBGColor",
                                          "undo Changing background color"}));
    EXPECT_EQ(spread().bgColor, (Color{200, 100, 50, 0}));
    EXPECT_TRUE(spread().BGimage);
    EXPECT_EQ(newStates(), 1);
    EXPECT_EQ(redraws(), 1);
    EXPECT_EQ(tipCount(), 1) << "differs from the white at opening";
    EXPECT_FALSE(panel->CCBubbleWindowBGColor1()->isVisible());

    // The same colour confirmed still records and redraws.
    answerColour(QColor(200, 100, 50));
    panel->CCBubbleWindowBGColor1()->show();
    click(chooser->ZSButtonPictureOther());
    EXPECT_EQ(newStates(), 2);
    EXPECT_EQ(redraws(), 2);
}

TEST_F(BackgroundChooser, OtherCancelledChangesAndRecordsNothing)
{
    answerColour(std::nullopt);
    click(chooser->ZSButtonPictureOther());
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureOther", "hideParent"}));
    EXPECT_EQ(spread().bgColor, kWhite);
    EXPECT_EQ(newStates(), 0);
    EXPECT_EQ(redraws(), 0);
    EXPECT_FALSE(panel->CCBubbleWindowBGColor1()->isVisible());
}

TEST_F(BackgroundChooser, ImageOpensTheDialogOnTheSpreadAndDoesNothingAfter)
{
    QList<Spread*> opened;
    BackgroundDialogOpener::install([&](ccZeel& editor, const std::shared_ptr<Spread>& s) {
        EXPECT_EQ(&editor, panel.get());
        opened << s.get();
        log.append(QStringLiteral("dialog"));
    });
    click(chooser->ZSButtonPictureImage());
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureImage", "hideParent", "dialog"}));
    EXPECT_EQ(opened, QList<Spread*>{panel->currentSpread.get()});
    EXPECT_EQ(newStates(), 0);
    EXPECT_EQ(redraws(), 0);

    // Until the dialog exists, the click beeps.
    BackgroundDialogOpener::install({});
    clearLog();
    click(chooser->ZSButtonPictureImage());
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureImage", "hideParent", "beep"}));
}

TEST_F(BackgroundChooser, WithoutASpreadItOnlyReports)
{
    bool opened = false;
    BackgroundDialogOpener::install([&](ccZeel&, const std::shared_ptr<Spread>&) { opened = true; });
    SpreadPtr kept = panel->currentSpread;
    panel->currentSpread.reset();
    answerColour(QColor(Qt::red));
    const QList<std::pair<ZSButtonPicture*, QStringList>> cases = {
        {chooser->ZSButtonPictureBlack(), {"clicked ZSButtonPictureBlack"}},
        {chooser->ZSButtonPictureWhite(), {"clicked ZSButtonPictureWhite"}},
        {chooser->ZSButtonPictureOther(), {"clicked ZSButtonPictureOther", "hideParent"}},
        {chooser->ZSButtonPictureImage(), {"clicked ZSButtonPictureImage", "hideParent", "beep"}},
    };
    for (const auto& [button, expected] : cases) {
        clearLog();
        click(button);
        EXPECT_EQ(log, expected) << button->objectName().toStdString();
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(answers.asked().isEmpty()) << "no picker without a spread";
    EXPECT_EQ(kept->bgColor, kWhite);
    EXPECT_EQ(kept->History.size(), statesBefore);
}

TEST_F(BackgroundChooser, AChooserWhoseEditorHasGoneActsReportOnly)
{
    int systemBeeps = 0;
    chooser->setParent(nullptr); // outlives the editor
    std::unique_ptr<CCBGColor> kept(chooser);
    chooser->systemBeep = [&] { ++systemBeeps; };
    panel.reset();
    EXPECT_TRUE(chooser->ccs.isNull());
    clearLog();
    click(chooser->ZSButtonPictureImage());
    click(chooser->ZSButtonPictureWhite());
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureImage", "hideParent", "clicked ZSButtonPictureWhite"}));
    EXPECT_EQ(systemBeeps, 1);
}

class MarginChooser : public ColourFixture {
protected:
    void SetUp() override
    {
        ColourFixture::SetUp();
        choose(group);
        click(panel->CanvasMarginColor());
        chooser = panel->CCMarginColor1();
        ASSERT_TRUE(chooser->isVisible());
        QObject::connect(chooser, &CCMarginColor::buttonClicked,
                         [this](const QString& name) { log.append(QStringLiteral("clicked ") + name); });
        QObject::connect(chooser, &CCMarginColor::hideParent, [this] { log.append(QStringLiteral("hideParent")); });
        clearLog();
        statesBefore = spread().History.size();
        redrawsBefore = panel->drawPreviewCount();
    }
    CCMarginColor* chooser = nullptr;
    qsizetype statesBefore = 0;
    int redrawsBefore = 0;
};

TEST_F(MarginChooser, FixedColoursWriteTheGroupThenSwatchUndoRedrawAndHide)
{
    struct Case {
        ZSButtonPicture* button;
        Color colour;
        bool transparent;
        const char* label;
    };
    const Case cases[] = {
        {chooser->ZSButtonPictureTrans(), {0, 0, 0, 255}, true, "Changing margin to no color"},
        {chooser->ZSButtonPictureBlack(), kBlack, false, "Changing margin color to black"},
        {chooser->ZSButtonPictureWhite(), kWhite, false, "Changing margin color to white"},
        {chooser->ZSButtonPictureWhite(), kWhite, false, "Changing margin color to white"}, // again: still recorded
    };
    int n = 0;
    for (const Case& c : cases) {
        chooser->show();
        panel->CCBubbleWindowGeneric1()->show();
        clearLog();
        click(c.button);
        ++n;
        EXPECT_EQ(log, (QStringList{QStringLiteral("clicked ") + c.button->objectName(),
                                    QStringLiteral("repaint CanvasMarginColor"),
                                    QStringLiteral("undo ") + QLatin1String(c.label), QStringLiteral("hideParent")}));
        EXPECT_EQ(group->marginColor, c.colour);
        EXPECT_EQ(group->transparentMargin, c.transparent);
        EXPECT_EQ(spread().History.size(), statesBefore + n);
        EXPECT_EQ(panel->drawPreviewCount(), redrawsBefore + n);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_FALSE(panel->CCBubbleWindowGeneric1()->isVisible());
    }
    EXPECT_EQ(otherGroup->marginColor, (Color{255, 0, 0, 0})) << "only the current group changes";
    EXPECT_FALSE(otherGroup->transparentMargin);
}

TEST_F(MarginChooser, OtherAfterNoColourStartsFromBlackAndClearsTheFlag)
{
    click(chooser->ZSButtonPictureTrans());
    chooser->show();
    clearLog();
    answerColour(QColor(0, 128, 255));
    click(chooser->ZSButtonPictureOther());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.asked().first().text.isEmpty());
    EXPECT_EQ(answers.asked().first().colour, QColor(Qt::black));
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureOther", "hideParent", "undo Changing margin color",
                                "repaint CanvasMarginColor"}));
    EXPECT_EQ(group->marginColor, (Color{0, 128, 255, 0}));
    EXPECT_FALSE(group->transparentMargin);
    EXPECT_EQ(spread().History.size(), statesBefore + 2);

    // Cancel: nothing changes, nothing is recorded.
    chooser->show();
    clearLog();
    answerColour(std::nullopt);
    click(chooser->ZSButtonPictureOther());
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureOther", "hideParent"}));
    EXPECT_EQ(group->marginColor, (Color{0, 128, 255, 0}));
    EXPECT_EQ(spread().History.size(), statesBefore + 2);
    EXPECT_EQ(panel->drawPreviewCount(), redrawsBefore + 2);
}

TEST_F(MarginChooser, WithoutAGroupAPressOnlyReports)
{
    panel->currentZG.reset();
    answerColour(QColor(Qt::red));
    for (ZSButtonPicture* b : {chooser->ZSButtonPictureTrans(), chooser->ZSButtonPictureBlack(),
                               chooser->ZSButtonPictureWhite()}) {
        clearLog();
        click(b);
        EXPECT_EQ(log, QStringList{QStringLiteral("clicked ") + b->objectName()});
        EXPECT_TRUE(chooser->isVisible()) << "stays shown";
    }
    clearLog();
    click(chooser->ZSButtonPictureOther());
    EXPECT_EQ(log, (QStringList{"clicked ZSButtonPictureOther", "hideParent"}));
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(group->marginColor, (Color{255, 0, 0, 0}));
    EXPECT_EQ(spread().History.size(), statesBefore);
}

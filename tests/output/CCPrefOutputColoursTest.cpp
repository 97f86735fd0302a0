// The Output pane's default background and margin colours: the swatches,
// their choosers in the bubble under them, what each chooser button sets,
// and the question whether the new default applies to the open album (two
// spreads of tiny JPEGs, open in a real editor): Yes records one undo state
// per changed spread, which Undo takes back, and renews the strip.
#include "output/prefs/CCPrefOutput.h"
#include "output/prefs/OutputPaneLinks.h"

#include "../editor/EditorTestSupport.h"
#include "PhotoSpreads.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/UndoEditorLink.h"
#include "model/Spread.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

const Color kRed{255, 0, 0, 0};
const Color kWhite{255, 255, 255, 0};
const Color kBlack{0, 0, 0, 0};
const Color kNoColour{255, 255, 255, 255};

const QString kBGQuestion = QStringLiteral("Would you like apply to all spreads in the current album?\n"
                                           "If not only newly created spreads will use your new background color.");
const QString kMarginQuestion = QStringLiteral("Would you like apply to all images in the current album?\n"
                                               "If not only newly added images will use your new margin color.");

class ColourDefaults : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        album.setWidth(2400);
        album.setHeight(1200);
        album.DPI = 300;
        album.Name = QStringLiteral("Wedding");
        for (int i = 0; i < 2; ++i) {
            SpreadPtr s = PhotoSpreads::spreadOf(
                album, dir.path(), {{QStringLiteral("p%1.jpg").arg(i), {60, 40}, 1, {0, 0, 1280, 853}, {}}}, 600);
            s->Order = i;
            s->bgColor = kWhite;
            s->ZeelGroups.first()->marginColor = kRed;
            s->ZeelGroups.first()->transparentMargin = false;
            album.Spreads << s;
        }
        savedProject = appContext().currentProject;
        appContext().currentProject = [this] { return albumOpen ? &album : nullptr; };
        savedClear = appContext().clearSavedFlag;
        appContext().clearSavedFlag = [this] { ++changedMarks; };
        albumHost.album = &album;
        OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{2400, 1200, 0, 300}); });
        auto undo = std::make_shared<UndoEditor>();
        undo->currentGroup = [this] { return panel->currentZG; };
        undo->setCurrentGroup = [this](const ZeelGroupPtr& g) { panel->currentZG = g; };
        UndoEditorLink::install(undo);
        panel->resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&albumHost);
        panel->loadFolvaneProjectCurrentSpread(0, false);
        panel->loadFolvaneProjectSpreads(0);
        strip()->ccs = panel.get();
        strip()->CellBrowser1.resize(695, 438);
        settle();
        outputPaneLinks().editor = [this]() -> ccZeel* { return panel.get(); };

        pane = std::make_unique<CCPrefOutput>();
        pane->backgroundColorDefault = kWhite;
        pane->marginColorDEfault = kRed;
        pane->CCBGColor1()->systemBeep = [this] { ++beeps; };
        pane->resize(695, 454);
        pane->show();
        pane->ZSButtonIconDesign()->setState(QStringLiteral("down"));
        emit pane->ZSButtonIconDesign()->Action();
        QApplication::processEvents();
        changedMarks = 0;
    }
    void TearDown() override
    {
        pane.reset();
        outputPaneLinks().editor = {};
        UndoEditorLink::install(nullptr);
        OpenAlbum::install({});
        appContext().currentProject = savedProject;
        appContext().clearSavedFlag = savedClear;
        EditorFixture::TearDown();
    }

    CCSpreadSelector* strip() const { return panel->CCSpreadSelector1(); }
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (strip()->thumbnails().pending() > 0 && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }
    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    static QRect inPane(const QWidget* w, const QWidget* pane) { return QRect(w->mapTo(pane, QPoint()), w->size()); }
    QStringList labels(int spread) const
    {
        QStringList out;
        const Spread& s = *album.Spreads[spread];
        for (qsizetype i = 0; i < s.History.size(); ++i)
            out << s.History.at(i)->Description;
        return out;
    }
    void clickBGButton(ZSButtonPicture* (CCBGColor::*button)() const)
    {
        if (!pane->CCBGColor1()->isVisible())
            click(pane->CanvasBGColor());
        click((pane->CCBGColor1()->*button)());
    }
    void clickMarginButton(ZSButtonPicture* (CCMarginColor::*button)() const)
    {
        if (!pane->CCMarginColor1()->isVisible())
            click(pane->CanvasMarginColor());
        click((pane->CCMarginColor1()->*button)());
    }

    QTemporaryDir dir;
    FolvaneProject album;
    AlbumEditorHost albumHost;
    bool albumOpen = true;
    int changedMarks = 0;
    int beeps = 0;
    std::function<FolvaneProject*()> savedProject;
    std::function<void()> savedClear;
    ScriptedAnswers answers;
    std::unique_ptr<CCPrefOutput> pane;
};

TEST_F(ColourDefaults, ASwatchOpensItsChooserUnderItsArrowAndClosesIt)
{
    CCBGColor* bg = pane->CCBGColor1();
    CCMarginColor* margin = pane->CCMarginColor1();
    CCBubbleWindowGeneric* bubble = pane->CCBubbleWindowGeneric1();
    const int arrowHalf = (PictureResources::picture(QStringLiteral("downarrow")).width() + 1) / 2;
    // The Design page is seen 445 points higher than it was built.
    const int swatchTop = 461 - 445;

    click(pane->CanvasBGColor());
    ASSERT_TRUE(bg->isVisible());
    const int bgLeft = 483 - 63 + 38 + arrowHalf;
    EXPECT_EQ(inPane(bg, pane.get()), QRect(bgLeft, swatchTop + 23 + 20, 125, 100));
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(inPane(bubble, pane.get()), QRect(bgLeft, swatchTop + 23, 125, 130));
    EXPECT_TRUE(pane->CanvasBGColor()->hasFocus());

    // The second chooser opens beside the first; the bubble follows it.
    click(pane->CanvasMarginColor());
    const int marginLeft = 621 - 63 + 38 + arrowHalf;
    EXPECT_TRUE(bg->isVisible());
    EXPECT_TRUE(margin->isVisible());
    EXPECT_EQ(inPane(margin, pane.get()), QRect(marginLeft, swatchTop + 43, 125, 80));
    EXPECT_EQ(inPane(bubble, pane.get()), QRect(marginLeft, swatchTop + 23, 125, 110));

    // Leaving the first closes it, and the bubble with it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bg, &leave);
    EXPECT_FALSE(bg->isVisible());
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_TRUE(margin->isVisible());

    // A second release on the swatch closes its chooser.
    click(pane->CanvasMarginColor());
    EXPECT_FALSE(margin->isVisible());
    click(pane->CanvasMarginColor());
    EXPECT_TRUE(margin->isVisible());
    EXPECT_TRUE(bubble->isVisible());
    click(pane->CanvasMarginColor());
    EXPECT_FALSE(margin->isVisible());
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ColourDefaults, ChooserButtonsSetTheDefaultsAndAskOnlyAfterAChange)
{
    albumOpen = false; // the question only
    struct Case {
        const char* name;
        std::function<void()> press;
        std::optional<QColor> picked; // the picker's answer, when it opens
        Color bg;
        Color margin;
        bool asked;
        bool chooserStaysOpen;
    };
    const Case cases[] = {
        {"bg black", [&] { clickBGButton(&CCBGColor::ZSButtonPictureBlack); }, {}, kBlack, kRed, true, true},
        {"bg black again", [&] { clickBGButton(&CCBGColor::ZSButtonPictureBlack); }, {}, kBlack, kRed, false, true},
        {"bg white", [&] { clickBGButton(&CCBGColor::ZSButtonPictureWhite); }, {}, kWhite, kRed, true, true},
        {"bg transparent", [&] { pane->CCBGColor1()->ZSButtonPictureTrans_Action(pane->CCBGColor1()->ZSButtonPictureTrans()); },
         {}, kWhite, kRed, false, true},
        {"bg image", [&] { clickBGButton(&CCBGColor::ZSButtonPictureImage); }, {}, kWhite, kRed, false, false},
        {"bg other", [&] { clickBGButton(&CCBGColor::ZSButtonPictureOther); }, QColor(1, 2, 3), Color{1, 2, 3, 0},
         kRed, true, false},
        {"bg other cancelled", [&] { clickBGButton(&CCBGColor::ZSButtonPictureOther); }, QColor(), Color{1, 2, 3, 0},
         kRed, false, false},
        {"margin none", [&] { clickMarginButton(&CCMarginColor::ZSButtonPictureTrans); }, {}, Color{1, 2, 3, 0},
         kNoColour, true, true},
        {"margin black", [&] { clickMarginButton(&CCMarginColor::ZSButtonPictureBlack); }, {}, Color{1, 2, 3, 0},
         kBlack, true, true},
        {"margin white", [&] { clickMarginButton(&CCMarginColor::ZSButtonPictureWhite); }, {}, Color{1, 2, 3, 0},
         kWhite, true, true},
        {"margin other", [&] { clickMarginButton(&CCMarginColor::ZSButtonPictureOther); }, QColor(9, 8, 7),
         Color{1, 2, 3, 0}, Color{9, 8, 7, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        const int beepsBefore = beeps;
        if (c.picked)
            c.picked->isValid() ? answers.pushColour(*c.picked) : answers.push(Answer{});
        c.press();
        EXPECT_EQ(pane->backgroundColorDefault, c.bg);
        EXPECT_EQ(pane->marginColorDEfault, c.margin);
        QStringList expected;
        if (c.picked)
            expected << QString();
        if (c.asked)
            expected << (QString::fromLatin1(c.name).startsWith("bg") ? kBGQuestion : kMarginQuestion);
        EXPECT_EQ(answers.askedTexts(), expected);
        QWidget* chooser = QString::fromLatin1(c.name).startsWith("bg") ? static_cast<QWidget*>(pane->CCBGColor1())
                                                                         : pane->CCMarginColor1();
        EXPECT_EQ(chooser->isVisible(), c.chooserStaysOpen);
        EXPECT_EQ(beeps - beepsBefore, QString::fromLatin1(c.name) == "bg image" ? 1 : 0);
    }
    for (const SpreadPtr& s : album.Spreads)
        EXPECT_EQ(s->bgColor, kWhite) << "no album: nothing applied";
}

TEST_F(ColourDefaults, TheMarginSwatchDrawsItsColourOrMarksNoColour)
{
    // (1, 1) lies on the figure's frame, (5, 5) inside its top image.
    QImage seen(pane->CanvasMarginColor()->size(), QImage::Format_ARGB32_Premultiplied);
    auto paintWith = [&](const Color& colour) {
        pane->marginColorDEfault = colour;
        seen.fill(Qt::transparent);
        QPainter g(&seen);
        pane->CanvasMarginColor_Paint(g);
    };
    const QColor light = widgetEnvironment().theme.dayModeBackgroundLight;
    paintWith(kRed);
    EXPECT_EQ(seen.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(seen.pixelColor(5, 5), light);
    paintWith(kNoColour);
    EXPECT_EQ(seen.pixelColor(5, 5), QColor(Qt::white)) << "the no-colour mark over the figure";
    // Partly transparent is a colour: drawn, and no mark.
    paintWith(Color{0, 0, 255, 128});
    EXPECT_GT(seen.pixelColor(1, 1).blue(), seen.pixelColor(1, 1).red());
    EXPECT_EQ(seen.pixelColor(5, 5), light);
}

TEST_F(ColourDefaults, YesGivesEverySpreadTheBackgroundWithAnUndoStateEachAndRenewsTheStrip)
{
    ASSERT_EQ(labels(0), QStringList({"Beginning State"})) << "the editor showed the first spread";
    ASSERT_TRUE(labels(1).isEmpty());
    answers.pushNo();
    clickBGButton(&CCBGColor::ZSButtonPictureBlack);
    EXPECT_EQ(album.Spreads[0]->bgColor, kWhite) << "No changes nothing";
    EXPECT_EQ(labels(1), QStringList());
    EXPECT_EQ(changedMarks, 0);

    clickBGButton(&CCBGColor::ZSButtonPictureWhite); // back, asked and answered No
    answers.clear();
    answers.pushYes();
    clickBGButton(&CCBGColor::ZSButtonPictureBlack);
    EXPECT_EQ(answers.askedTexts(), QStringList({kBGQuestion}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(album.Spreads[i]->bgColor, kBlack);
        EXPECT_EQ(labels(i), QStringList({"Beginning State", "Changing background color"}));
    }
    EXPECT_GT(changedMarks, 0) << "the album counts as changed";
    settle();
    for (int i = 0; i < 2; ++i) {
        const QImage t = strip()->CellBrowser1.cells[i]->thumbnail();
        ASSERT_FALSE(t.isNull());
        EXPECT_EQ(QColor(t.pixel(t.width() - 3, t.height() - 3)), QColor(0, 0, 0)) << "cell " << i;
    }

    // Each spread undoes on its own.
    for (int i = 0; i < 2; ++i) {
        ModuleUndoRedo::undo(album.Spreads[i].get());
        EXPECT_EQ(album.Spreads[i]->bgColor, kWhite) << i;
        EXPECT_EQ(album.Spreads[1 - i]->bgColor, i == 0 ? kBlack : kWhite);
    }

    // A spread that already has the colour records nothing.
    album.Spreads[1]->bgColor = kBlack;
    answers.pushYes();
    clickBGButton(&CCBGColor::ZSButtonPictureWhite);
    answers.pushYes();
    clickBGButton(&CCBGColor::ZSButtonPictureBlack);
    EXPECT_EQ(labels(1).size(), 3) << labels(1).join(", ").toStdString();
}

TEST_F(ColourDefaults, YesGivesEveryGroupTheMarginWithAnUndoStateEachAndRenewsTheStrip)
{
    QList<qint64> before;
    for (int i = 0; i < 2; ++i)
        before << strip()->CellBrowser1.cells[i]->thumbnail().cacheKey();
    answers.pushYes();
    clickMarginButton(&CCMarginColor::ZSButtonPictureTrans);
    EXPECT_EQ(answers.askedTexts(), QStringList({kMarginQuestion}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ZeelGroup& g = *album.Spreads[i]->ZeelGroups.first();
        EXPECT_EQ(g.marginColor, kNoColour);
        EXPECT_TRUE(g.transparentMargin);
        EXPECT_EQ(labels(i), QStringList({"Beginning State", "Changing margin color"}));
        EXPECT_EQ(album.Spreads[i]->bgColor, kWhite) << "backgrounds untouched";
    }
    EXPECT_GT(changedMarks, 0);
    settle();
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(strip()->CellBrowser1.cells[i]->thumbnail().cacheKey(), before[i]) << "cell " << i << " renewed";

    answers.pushYes();
    clickMarginButton(&CCMarginColor::ZSButtonPictureBlack);
    EXPECT_FALSE(album.Spreads[1]->ZeelGroups.first()->transparentMargin);
    EXPECT_EQ(album.Spreads[1]->ZeelGroups.first()->marginColor, kBlack);
    EXPECT_EQ(labels(1).size(), 3);

    for (int i = 0; i < 2; ++i) {
        ModuleUndoRedo::undo(album.Spreads[i].get());
        ModuleUndoRedo::undo(album.Spreads[i].get());
        const ZeelGroup& g = *album.Spreads[i]->ZeelGroups.first();
        EXPECT_EQ(g.marginColor, kRed) << i;
        EXPECT_FALSE(g.transparentMargin) << i;
    }

    // No leaves every group as it is.
    answers.pushNo();
    clickMarginButton(&CCMarginColor::ZSButtonPictureWhite);
    EXPECT_EQ(album.Spreads[0]->ZeelGroups.first()->marginColor, kRed);
    EXPECT_EQ(pane->marginColorDEfault, kWhite) << "the default itself changes";
}

} // namespace

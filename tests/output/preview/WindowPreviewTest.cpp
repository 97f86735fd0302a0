// The sharpening preview window: placement and anchors, the settings
// controls and their guards, and what OK, Cancel and Esc leave in the store.
#include "support/Patience.h"
#include "PreviewFixture.h"

#include "output/preview/PreviewCanvas.h"
#include "output/preview/WindowPreview.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
const std::map<QString, QString> kStartupDefaults = {
    {"sharpenBasic", "true"},          {"sharpenExpertRadius1", "20000"}, {"sharpenExpertAmount1", "4000"},
    {"sharpenExpertThreshold1", "156"}, {"sharpenExpertRadius2", "4000"},  {"sharpenExpertAmount2", "6500"},
    {"sharpenExpertThreshold2", "156"}, {"sharpen", "true"},
};

void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, control->height() / 2));
}
} // namespace

class WindowPreviewTest : public PreviewFixture {};

TEST_F(WindowPreviewTest, CoversTheScreensAreaWithControlsOnTheirAnchors)
{
    for (const bool basic : {true, false}) {
        storeSettings({{"sharpenBasic", basic ? "true" : "false"}});
        WindowPreview* w = open();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(w->geometry(), area);
        const int W = area.width(), H = area.height();
        EXPECT_EQ(w->CanvasPreview()->geometry(), QRect(88, 162, W - 176, H - 324));
        EXPECT_EQ(w->ZSButtonPictureOK()->pos(), QPoint(W - 220, H - 93));
        EXPECT_EQ(w->ZSButtonPictureCancel()->pos(), QPoint(W - 355, H - 93));
        EXPECT_EQ(w->ZSButtonPictureRestoreDefaults()->pos(), QPoint(W - 223, 60));
        EXPECT_EQ(w->VQCheckBoxViewAt100()->pos(), QPoint(W - 223, 105));
        EXPECT_EQ(w->CanvasMiniPreview()->pos(), QPoint(W - 473, 60));
        EXPECT_EQ(w->WQLabel3()->geometry().left(), 349);
        EXPECT_EQ(w->WQLabel3()->geometry().right() + 1, W - 344);
        EXPECT_EQ(w->WQRadioBoxBasic()->y(), H - 134);
        EXPECT_EQ(w->WQRadioBoxExpert()->y(), H - 134);
        EXPECT_EQ(w->CanvasBasic()->y(), H - 97);
        // One setting panel shows, both in the same place.
        EXPECT_EQ(w->CanvasAdvanced1()->y(), H - 97);
        EXPECT_EQ(w->CanvasBasic()->isVisibleTo(w), basic);
        EXPECT_EQ(w->CanvasAdvanced1()->isVisibleTo(w), !basic);
        EXPECT_FALSE(w->CanvasMiniPreview()->isVisibleTo(w));
        EXPECT_FALSE(w->TextFieldFirstRad()->isVisibleTo(w));
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w->windowTitle(), "Folvane Preview");
        // Every picture button has its artwork.
        for (ZSButtonPicture* b : {w->ZSButtonPictureOK(), w->ZSButtonPictureCancel(), w->ZSButtonPictureRestoreDefaults()})
            EXPECT_FALSE(b->pictureUp.isNull()) << b->objectName().toStdString();
    }
}

TEST_F(WindowPreviewTest, OpensOnTheStoredSettings)
{
    // The start-up defaults: Basic, amount 0, both passes at their defaults.
    storeSettings(kStartupDefaults);
    WindowPreview* w = open();
    EXPECT_TRUE(w->WQRadioBoxBasic()->state());
    EXPECT_FALSE(w->WQRadioBoxExpert()->state());
    EXPECT_EQ(w->SliderSharpen()->value(), 0);
    EXPECT_EQ(w->TextFieldSharpen()->text(), "0");
    EXPECT_EQ(w->SliderSharpen1()->value(), 4000);
    EXPECT_EQ(w->TextFieldFirstPass()->text(), "60");
    EXPECT_EQ(w->TextFieldSecondPass()->text().left(5), "66.66");
    const QStringList hidden = {w->TextFieldFirstRad()->text(),  w->TextFieldFirstAmount()->text(),
                                w->TextFieldFirstThreshold()->text(), w->TextFieldSecondRad()->text(),
                                w->TextFieldSecondAmount()->text(), w->TextFieldSecondThreshold()->text()};
    EXPECT_EQ(hidden, QStringList({"20000", "4000", "156", "4000", "6500", "156"}));
    EXPECT_FALSE(w->dontFire());
    EXPECT_TRUE(w->changeTextField);
}

TEST_F(WindowPreviewTest, AnEmptyStoreOpensExpertAtTheSliderMinimums)
{
    WindowPreview* w = open();
    EXPECT_TRUE(w->WQRadioBoxExpert()->state());
    EXPECT_EQ(w->SliderSharpen1()->value(), 1000);
    EXPECT_EQ(w->SliderSharpen2()->value(), 2500);
    EXPECT_EQ(w->TextFieldFirstPass()->text(), "0");
    EXPECT_EQ(w->TextFieldFirstRad()->text(), "0");
    // The value stays what was stored; only the slider clamps.
    EXPECT_EQ(w->currentSharpening->amt1, 0);
}

TEST_F(WindowPreviewTest, DontFireSilencesSlidersAndFields)
{
    WindowPreview* w = open();
    w->setDontFire(true);
    for (WQSlider* s : {w->SliderSharpen(), w->SliderSharpen1(), w->SliderSharpen2()})
        EXPECT_FALSE(s->FireChangedEvent);
    EXPECT_FALSE(w->changeTextField);
    w->TextFieldFirstRad()->setText("777");
    w->SliderSharpen1()->setValue(5000);
    EXPECT_EQ(w->currentSharpening->rad1, 0) << "a value shown by code is no edit";
    EXPECT_EQ(w->currentSharpening->amt1, 0);
    w->setDontFire(false);
    EXPECT_TRUE(w->SliderSharpen1()->FireChangedEvent);
    w->TextFieldFirstRad()->setText("777");
    w->TextFieldFirstRad()->setText("778.5");
    EXPECT_EQ(w->currentSharpening->rad1, 778.5);
}

TEST_F(WindowPreviewTest, TypedBasicAmountRendersOnceAfterAPause)
{
    storeSettings(kStartupDefaults);
    WindowPreview* w = open();
    w->TextFieldSharpen()->clear();
    QTest::keyClicks(w->TextFieldSharpen(), "35");
    EXPECT_EQ(w->currentSharpening->amountBasic, 35);
    EXPECT_TRUE(w->TimerDelayTextChange()->isActive());
    EXPECT_EQ(w->SliderSharpen()->value(), 0) << "the slider waits for the pause";
    EXPECT_FALSE(w->rendering());
    QTest::qWait(300);
    EXPECT_FALSE(w->rendering());
    ASSERT_TRUE(waitFor([&] { return w->SliderSharpen()->value() == 35; }, Patience::kMs));
    EXPECT_FALSE(w->TimerDelayTextChange()->isActive());
    EXPECT_TRUE(waitFor([&] { return !w->rendering(); }));
    EXPECT_TRUE(w->WQLabel3()->text().isEmpty());
    EXPECT_FALSE(w->SpreadPictureSharpened.isNull());

    // Above the slider's range the amount stays as typed; empty reads 0.
    w->TextFieldSharpen()->setText("150");
    EXPECT_EQ(w->currentSharpening->amountBasic, 150);
    w->TextFieldSharpen()->setText("");
    EXPECT_EQ(w->currentSharpening->amountBasic, 0);
}

TEST_F(WindowPreviewTest, PassFieldsApplyAPercentageOnTabEnterOrReturn)
{
    storeSettings(kStartupDefaults);
    WindowPreview* w = open();
    struct Case {
        QLineEdit* field;
        WQSlider* slider;
        const char* typed;
        Qt::Key key;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {w->TextFieldFirstPass(), w->SliderSharpen1(), "50", Qt::Key_Return, 3500, "50"},
        {w->TextFieldSecondPass(), w->SliderSharpen2(), "50", Qt::Key_Tab, 5500, "50"},
        {w->TextFieldFirstPass(), w->SliderSharpen1(), "150", Qt::Key_Enter, 6000, "100"},
        {w->TextFieldFirstPass(), w->SliderSharpen1(), "", Qt::Key_Return, 1000, "0"},
    };
    for (const Case& c : cases) {
        c.field->setText(c.typed);
        QTest::keyClick(c.field, c.key);
        EXPECT_EQ(c.slider->value(), c.value) << c.typed;
        EXPECT_EQ(c.field->text(), c.shown) << c.typed;
    }
    EXPECT_EQ(w->currentSharpening->amt1, 1000);
    EXPECT_EQ(w->currentSharpening->amt2, 5500);
    // Digits alone change nothing until one of the three keys.
    w->TextFieldFirstPass()->setText("20");
    QTest::keyClick(w->TextFieldFirstPass(), Qt::Key_A);
    EXPECT_EQ(w->currentSharpening->amt1, 1000);
    // A slider moved by hand sets its amount and its percentage at once.
    w->SliderSharpen1()->setValue(6000);
    EXPECT_EQ(w->currentSharpening->amt1, 6000);
    EXPECT_EQ(w->TextFieldFirstPass()->text(), "100");
}

TEST_F(WindowPreviewTest, ChoosingASettingKeepsTheOthersValues)
{
    storeSettings(kStartupDefaults);
    WindowPreview* w = open();
    click(w->WQRadioBoxExpert());
    EXPECT_EQ(w->currentSharpening->Type, "Expert");
    EXPECT_FALSE(w->WQRadioBoxBasic()->state());
    EXPECT_TRUE(w->CanvasAdvanced1()->isVisibleTo(w));
    EXPECT_FALSE(w->CanvasBasic()->isVisibleTo(w));
    EXPECT_TRUE(w->WQRadioBoxOriginal()->state());
    w->SliderSharpen2()->setValue(8000);
    click(w->WQRadioBoxBasic());
    click(w->WQRadioBoxExpert());
    EXPECT_EQ(w->SliderSharpen2()->value(), 8000);
    EXPECT_EQ(w->currentSharpening->amt2, 8000);
}

TEST_F(WindowPreviewTest, RestoreDefaultsKeepsTheSettingAndRendersASecondLater)
{
    storeSettings({{"sharpenBasic", "false"}, {"sharpenExpertRadius1", "1"}, {"sharpenExpertThreshold2", "9"}});
    WindowPreview* w = open();
    click(w->ZSButtonPictureRestoreDefaults());
    EXPECT_EQ(w->currentSharpening->Type, "Expert");
    EXPECT_EQ(w->TextFieldSharpen()->text(), "35");
    EXPECT_EQ(w->currentSharpening->amountBasic, 35);
    EXPECT_EQ(w->TextFieldFirstPass()->text(), "60");
    EXPECT_EQ(w->TextFieldSecondPass()->text().left(5), "66.66");
    EXPECT_EQ(w->currentSharpening->rad1, 20000);
    EXPECT_EQ(w->currentSharpening->thr2, 156);
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 1000);
    EXPECT_FALSE(w->rendering());
    EXPECT_TRUE(waitFor([&] { return w->rendering() || !w->SpreadPictureOriginal.isNull(); }, Patience::kMs));
    EXPECT_EQ(stored("sharpenExpertRadius1"), "1") << "nothing stored before OK";
}

TEST_F(WindowPreviewTest, OkStoresCancelDropsEscRestores)
{
    struct Case {
        const char* button;
        std::map<QString, QString> expected;
    };
    const Case cases[] = {
        {"ok",
         {{"sharpenBasic", "false"}, {"sharpenAmountv2", "40"}, {"sharpenExpertAmount1", "6000"},
          {"sharpenExpertRadius1", "20000"}, {"sharpenRadius", "1"}, {"sharpen", "true"}}},
        {"cancel",
         {{"sharpenBasic", "true"}, {"sharpenAmountv2", "12"}, {"sharpenExpertAmount1", "4000"}, {"sharpen", "true"}}},
        {"esc",
         {{"sharpenBasic", "true"}, {"sharpenAmountv2", "12"}, {"sharpenExpertAmount1", "4000"},
          {"sharpenRadius", "1"}, {"sharpen", "true"}}},
    };
    for (const Case& c : cases) {
        prefs->setValue("sharpenRadius", "");
        storeSettings(kStartupDefaults);
        storeSettings({{"sharpenAmountv2", "12"}});
        QPointer<WindowPreview> w = open();
        // Basic amount edited, then Expert with the first pass at its end.
        w->SliderSharpen()->setValue(40);
        click(w->WQRadioBoxExpert());
        w->SliderSharpen1()->setValue(6000);
        EXPECT_EQ(stored("sharpenAmountv2"), "12") << "nothing stored while editing";
        const QString button = c.button;
        if (button == "ok")
            click(w->ZSButtonPictureOK());
        else if (button == "cancel")
            click(w->ZSButtonPictureCancel());
        else
            QTest::keyClick(w.data(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return w.isNull(); }, Patience::kMs)) << c.button;
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(stored(key), value) << c.button << " " << key.toStdString();
        // OK and Esc save the file as well.
        if (button != "cancel") {
            Preferences reread;
            EXPECT_EQ(reread.getValue("sharpenBasic").toString(), c.expected.at("sharpenBasic")) << c.button;
        }
    }
}

TEST_F(WindowPreviewTest, ClosingRedrawsTheEditorAndBringsBackTheSettings)
{
    QWidget settings;
    settings.show();
    QPointer<WindowPreview> w = open();
    w->WithParent = true;
    w->settingsWindow = &settings;
    settings.hide();
    w->Setup();
    w->showWindow();
    // Closing while the first rendering is under way.
    ASSERT_TRUE(w->rendering());
    EXPECT_EQ(w->WQLabel3()->text(), "Processing...");
    w->close();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(editorRedraws, 1);
    waitFor([&] { return w.isNull(); }, 2000);
    EXPECT_TRUE(w.isNull());
    // Nothing arrives after the close; the editor's spread kept its pictures
    // and marks (the rendering worked on its own copy).
    QTest::qWait(50);
    for (const LayerPtr& item : spreads[0]->ZeelGroups[0]->baseLayer->sublayers)
        EXPECT_FALSE(item->shouldSharpen);
}

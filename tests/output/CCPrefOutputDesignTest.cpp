// The Output pane's Design page: each width field and its slider, the lock
// that ties border to margin, the check boxes that reach the open album at
// once, the unit pop-ups and the stroke colour.
#include "output/prefs/CCPrefOutput.h"

#include "../editor/EditorTestSupport.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DesignPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPrefs = appContext().prefs;
        appContext().prefs = &store;
        savedProject = appContext().currentProject;
        appContext().currentProject = [this] { return albumOpen ? &album : nullptr; };
        // Made on an empty store; the widths the tests start from are set here.
        pane = std::make_unique<CCPrefOutput>();
        pane->WQSliderMargin()->setValue(50);
        pane->WQSliderBorder()->setValue(0);
        pane->resize(695, 454);
        pane->show();
        pane->ZSButtonIconDesign()->setState(QStringLiteral("down"));
        emit pane->ZSButtonIconDesign()->Action();
        pane->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    }
    void TearDown() override
    {
        pane.reset();
        appContext().currentProject = savedProject;
        appContext().prefs = savedPrefs;
    }

    enum class Commit { Return, Enter, Tab, FocusOut, None };

    // Types `text` over the field's text and commits it as the user would.
    void type(CCTextFieldSmall* field, const QString& text, Commit how)
    {
        QLineEdit* line = field->TextField1();
        line->setFocus(Qt::MouseFocusReason);
        line->selectAll();
        QTest::keyClicks(line, text);
        switch (how) {
        case Commit::Return: QTest::keyClick(line, Qt::Key_Return); break;
        case Commit::Enter: QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier); break;
        case Commit::Tab: QTest::keyClick(line, Qt::Key_Tab); break;
        case Commit::FocusOut: pane->VQCheckBoxCenter()->setFocus(Qt::MouseFocusReason); break;
        case Commit::None: break;
        }
        QApplication::processEvents();
    }

    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }

    Preferences store;
    Preferences* savedPrefs = nullptr;
    std::function<FolvaneProject*()> savedProject;
    FolvaneProject album;
    bool albumOpen = true;
    std::unique_ptr<CCPrefOutput> pane;
};

TEST_F(DesignPage, AFieldAppliesItsLeadingNumberToItsSliderOnlyWhenCommitted)
{
    struct Case {
        const char* field;
        const char* typed;
        Commit how;
        double slider;
        const char* shown;
    };
    const Case cases[] = {
        {"margin", "300", Commit::Return, 250, "250"},
        {"margin", "-4", Commit::Return, 0, "0"},
        {"margin", "12.4", Commit::Enter, 12, "12"},
        {"margin", "12.5", Commit::Tab, 13, "13"},
        {"margin", "abc", Commit::Return, 0, "0"},
        {"margin", "77", Commit::None, 50, "77"},      // typing alone moves nothing
        {"margin", "50.0", Commit::FocusOut, 50, "50.0"}, // equal number: the text stays
        {"margin", "61x", Commit::FocusOut, 61, "61"},
        {"stroke", "45", Commit::FocusOut, 30, "30"},
        {"stroke", "7", Commit::Return, 7, "7"},
        {"border", "300", Commit::Return, 250, "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        pane->WQSliderMargin()->setValue(50);
        pane->WQSliderBorder()->setValue(0);
        pane->WQSliderStroke()->setValue(0);
        const QString which = QString::fromLatin1(c.field);
        CCTextFieldSmall* field = which == "margin" ? pane->TextFieldMargin()
                                  : which == "border" ? pane->TextFieldBorder()
                                                      : pane->TextFieldStroke();
        WQSlider* slider = which == "margin" ? pane->WQSliderMargin()
                           : which == "border" ? pane->WQSliderBorder()
                                               : pane->WQSliderStroke();
        type(field, QString::fromLatin1(c.typed), c.how);
        EXPECT_EQ(slider->value(), c.slider);
        EXPECT_EQ(field->textDefault(), QString::fromLatin1(c.shown));
        // Unlocked, the other width never follows.
        if (which == "margin") {
            EXPECT_EQ(pane->WQSliderBorder()->value(), 0);
        }
        if (which == "border") {
            EXPECT_EQ(pane->WQSliderMargin()->value(), 50);
        }
        pane->VQCheckBoxCenter()->setFocus(Qt::MouseFocusReason);
    }
}

TEST_F(DesignPage, TheLockGivesTheBorderTheMarginAndKeepsThemEqualUntilUnlocked)
{
    WQSlider* margin = pane->WQSliderMargin();
    WQSlider* border = pane->WQSliderBorder();
    ASSERT_EQ(margin->value(), 50);
    ASSERT_EQ(border->value(), 0);

    click(pane->WQButtonlockBorder());
    EXPECT_EQ(pane->WQButtonlockBorder()->state(), "down");
    EXPECT_EQ(border->value(), 50);
    EXPECT_EQ(pane->TextFieldBorder()->textDefault(), "50");
    EXPECT_EQ(pane->TextFieldMargin()->textDefault(), "50");
    EXPECT_TRUE(margin->joinedTop);
    EXPECT_TRUE(border->joinedBottom);

    // A drag of the border: at every step both fields show one number.
    int steps = 0;
    auto conn = QObject::connect(border, &WQSlider::ValueChanged, [&] {
        ++steps;
        EXPECT_EQ(margin->value(), border->value());
        EXPECT_EQ(pane->TextFieldMargin()->textDefault(), pane->TextFieldBorder()->textDefault());
    });
    const int y = border->height() / 2;
    auto xOf = [border](double v) { return int(7 + v / 250.0 * (border->width() - 15)); };
    QTest::mousePress(border, Qt::LeftButton, {}, QPoint(xOf(50), y));
    for (double v : {60.0, 70.0, 80.0}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(xOf(v), y), border->mapToGlobal(QPointF(xOf(v), y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(border, &move);
    }
    QTest::mouseRelease(border, Qt::LeftButton, {}, QPoint(xOf(80), y));
    QObject::disconnect(conn);
    EXPECT_GE(steps, 3);
    const double dragged = border->value();
    EXPECT_GT(dragged, 70);
    EXPECT_EQ(margin->value(), dragged);
    EXPECT_EQ(pane->TextFieldMargin()->textDefault(), QString::number(qint64(dragged)));

    // Typed into either field while locked: both take it, clamped.
    type(pane->TextFieldBorder(), "300", Commit::Tab);
    EXPECT_EQ(margin->value(), 250);
    EXPECT_EQ(pane->TextFieldMargin()->textDefault(), "250");
    EXPECT_EQ(pane->TextFieldBorder()->textDefault(), "250");

    click(pane->WQButtonlockBorder());
    EXPECT_EQ(pane->WQButtonlockBorder()->state(), "up");
    EXPECT_FALSE(margin->joinedTop);
    EXPECT_FALSE(border->joinedBottom);
    EXPECT_EQ(border->value(), 250) << "unlocking keeps both";
    margin->setValue(20);
    EXPECT_EQ(border->value(), 250);
    EXPECT_EQ(pane->TextFieldBorder()->textDefault(), "250");
    EXPECT_EQ(pane->TextFieldMargin()->textDefault(), "20");
}

TEST_F(DesignPage, CheckBoxesReachTheOpenAlbumAtOnceAndNotTheStore)
{
    album.setRtgutterTrimOn(QStringLiteral("false"));
    // (An empty store loads the guides and the gutter shown.)
    for (VQCheckBox* box : {pane->VQCheckBoxCenter(), pane->VQCheckBoxCenterGutter(), pane->VQCheckBoxSafeGuides(),
                            pane->VQCheckBoxGutters()})
        box->setState(false);
    const struct {
        VQCheckBox* box;
        std::function<QString()> albumValue;
    } boxes[] = {
        {pane->VQCheckBoxCenter(), [this] { return album.rtcenterToTrim(); }},
        {pane->VQCheckBoxSafeGuides(), [this] { return album.rtsafeGuidesOn(); }},
        {pane->VQCheckBoxGutters(), [this] { return album.rtgutterTrimOn(); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        click(b.box);
        EXPECT_TRUE(b.box->state());
        EXPECT_EQ(b.albumValue(), "true");
        click(b.box);
        EXPECT_FALSE(b.box->state());
        EXPECT_EQ(b.albumValue(), "false");
    }

    // Centring on the gutter shows the gutter on the page only.
    click(pane->VQCheckBoxCenterGutter());
    EXPECT_EQ(album.rtcenterToGutter(), "true");
    EXPECT_TRUE(pane->VQCheckBoxGutters()->state());
    EXPECT_EQ(album.rtgutterTrimOn(), "false");
    click(pane->VQCheckBoxCenterGutter());
    EXPECT_EQ(album.rtcenterToGutter(), "false");
    EXPECT_TRUE(pane->VQCheckBoxGutters()->state()) << "unchecking leaves the gutter shown";

    // Without an album only the box changes.
    albumOpen = false;
    click(pane->VQCheckBoxSafeGuides());
    EXPECT_TRUE(pane->VQCheckBoxSafeGuides()->state());
    EXPECT_EQ(album.rtsafeGuidesOn(), "false");
    EXPECT_TRUE(store.getValue(QStringLiteral("centerToTrim")).toString().isEmpty());
    EXPECT_TRUE(store.getValue(QStringLiteral("safeGuidesOn")).toString().isEmpty());
}

TEST_F(DesignPage, AUnitPopupChangesTheUnitAndNotTheNumber)
{
    pane->TextFieldSafeGuides()->setTextDefault(QStringLiteral("0.5"));
    pane->TextFieldGutters()->setTextDefault(QStringLiteral("0.5"));
    for (ZSPopup* units : {pane->ZSPopupSafeGuideUnits(), pane->ZSPopupGutterUnits()}) {
        SCOPED_TRACE(units->objectName().toStdString());
        EXPECT_EQ(units->Options, QStringList({"inches", "mm"}));
        units->setCurrentText(QStringLiteral("inches"));
        int changes = 0;
        QObject::connect(units, &PopupLook::Change, [&changes] { ++changes; });
        chooseFromNextPopup(QStringLiteral("mm"));
        click(units);
        EXPECT_EQ(units->CurrentText(), "mm");
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(pane->TextFieldSafeGuides()->textDefault(), "0.5");
    EXPECT_EQ(pane->TextFieldGutters()->textDefault(), "0.5");
}

TEST_F(DesignPage, TheStrokeSwatchChoosesTheDefaultStrokeColour)
{
    ScriptedAnswers answers;
    pane->strokeColorDefault = Color{255, 255, 255, 0};
    click(pane->WQColorSelectorStroke()); // cancelled
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked().first().kind, Question::Kind::Colour);
    EXPECT_EQ(answers.asked().first().text, "Choose a stroke color");
    EXPECT_EQ(answers.asked().first().colour, QColor(Qt::white));
    EXPECT_EQ(pane->strokeColorDefault, (Color{255, 255, 255, 0}));
    EXPECT_EQ(pane->WQColorSelectorStroke()->c, QColor(Qt::white));

    answers.pushColour(QColor(10, 20, 30));
    click(pane->WQColorSelectorStroke());
    EXPECT_EQ(pane->strokeColorDefault, (Color{10, 20, 30, 0}));
    EXPECT_EQ(pane->WQColorSelectorStroke()->c, QColor(10, 20, 30));
    EXPECT_TRUE(store.getValue(QStringLiteral("strokeColorDefault")).toString().isEmpty()) << "only the save stores it";
}

} // namespace

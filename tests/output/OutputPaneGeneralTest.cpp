// The Output pane's General page as the user works it: the save-location
// pair, the two Browse buttons, the choices that reach the open album at
// once, and the unseen JPEG quality pair.
#include "OutputPaneFixture.h"

#include "editor/colours/BubbleWindows.h"
#include "widgets/WQSlider.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

#include <QDir>
#include <QFocusEvent>
#include <QPointer>
#include <QTest>

namespace {

class OutputPaneGeneralTest : public OutputPaneTest {
protected:
    CCPrefOutput& shown(const std::vector<std::pair<const char*, QString>>& stored = {})
    {
        CCPrefOutput& p = open(stored);
        p.show();
        QApplication::processEvents();
        return p;
    }

    // Chooses `item` in the pop-up's menu as the user would.
    static void choose(ZSPopup* popup, const QString& item)
    {
        MenuPopUp::setTestHook([item](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == item)
                    return action;
            return nullptr;
        });
        QTest::mouseClick(popup, Qt::LeftButton);
        MenuPopUp::setTestHook({});
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
};

QColor fieldBackground(CCTextFieldSmall* field)
{
    return field->OverrideBGColor ? field->bgcolor() : field->BackColor;
}

TEST_F(OutputPaneGeneralTest, TheSaveLocationPairKeepsOneChoiceAndTheFolderFieldsLook)
{
    CCPrefOutput& p = shown({{"useSameFolder", "true"}});
    // The field must not take the spread colour: a black default background
    // would hide the folder's text.
    p.backgroundColorDefault = Color{0, 0, 0, 0};
    const QColor light = widgetTheme().dayModeBackgroundLight;
    EXPECT_FALSE(p.TextFieldFolder()->isEnabled());
    EXPECT_EQ(fieldBackground(p.TextFieldFolder()), light);

    click(p.ZSRadioBoxCustom());
    EXPECT_TRUE(p.ZSRadioBoxCustom()->state());
    EXPECT_FALSE(p.ZSRadioBoxSaveSameFolder()->state());
    EXPECT_TRUE(p.TextFieldFolder()->isEnabled());
    EXPECT_TRUE(p.ZSButtonPictureBrowse()->isEnabled());
    EXPECT_EQ(fieldBackground(p.TextFieldFolder()), QColor(255, 255, 255));

    click(p.ZSRadioBoxCustom()); // already chosen: nothing changes
    EXPECT_TRUE(p.ZSRadioBoxCustom()->state());
    EXPECT_TRUE(p.TextFieldFolder()->isEnabled());

    click(p.ZSRadioBoxSaveSameFolder());
    EXPECT_TRUE(p.ZSRadioBoxSaveSameFolder()->state());
    EXPECT_FALSE(p.ZSRadioBoxCustom()->state());
    EXPECT_FALSE(p.TextFieldFolder()->isEnabled());
    EXPECT_FALSE(p.ZSButtonPictureBrowse()->isEnabled());
    EXPECT_EQ(fieldBackground(p.TextFieldFolder()), light);

    // A disabled Browse button asks nothing.
    click(p.ZSButtonPictureBrowse());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(value("useSameFolder"), "true") << "no handler writes the store";
    p.SavePrefsOutput();
    EXPECT_EQ(value("useSameFolder"), "true");
}

TEST_F(OutputPaneGeneralTest, BrowseButtonsFillTheirFieldsAndACancelKeepsThem)
{
    CCPrefOutput& p = shown({{"defaultFolder", "/old/folder"}, {"imageEditor", "/usr/bin/old"}});
    const QString folder = home.path() + "/Albums/../Output";
    QDir().mkpath(home.path() + "/Output");

    answers.pushFile(folder);
    click(p.ZSButtonPictureBrowse());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked().at(0).kind, Question::Kind::OpenFolder);
    EXPECT_EQ(p.TextFieldFolder()->textDefault(), QDir::cleanPath(home.path() + "/Output"));
    EXPECT_EQ(p.TextFieldFolder()->TextField1()->cursorPosition(), 0);

    click(p.ZSButtonPictureBrowse()); // cancelled
    EXPECT_EQ(p.TextFieldFolder()->textDefault(), QDir::cleanPath(home.path() + "/Output"));

    answers.pushFile(home.path() + "/bin/editor");
    click(p.ZSButtonPictureBrowse1());
    ASSERT_EQ(answers.asked().size(), 3);
    EXPECT_EQ(answers.asked().at(2).kind, Question::Kind::OpenFile);
    EXPECT_FALSE(answers.asked().at(2).filter.isEmpty());
    EXPECT_EQ(p.TextFieldEditor()->textDefault(), home.path() + "/bin/editor");

    click(p.ZSButtonPictureBrowse1()); // cancelled
    EXPECT_EQ(p.TextFieldEditor()->textDefault(), home.path() + "/bin/editor");
    EXPECT_EQ(value("defaultFolder"), "/old/folder") << "only the save writes the store";
    p.SavePrefsOutput();
    EXPECT_EQ(value("imageEditor"), home.path() + "/bin/editor");
}

TEST_F(OutputPaneGeneralTest, ChoicesReachTheOpenAlbumAtOnce)
{
    CCPrefOutput& p = shown();
    ASSERT_EQ(p.ZSPopupZeelFormat()->Options, QStringList({"Zeel as JPGs", "Zeel as PDFs"}));
    openAlbum();
    album->setRtColorProfile("unchanged");
    album->setRtzeelas("unchanged");
    album->setRtzeelasFormat("unchanged");

    // The item already shown raises nothing.
    choose(p.ZSPopupColorProfile(), "sRGB");
    choose(p.ZSPopupZeelDefaults(), "Zeel as spreads");
    EXPECT_EQ(album->rtColorProfile(), "unchanged");
    EXPECT_EQ(album->rtzeelas(), "unchanged");

    choose(p.ZSPopupColorProfile(), "Adobe RGB (1998)");
    choose(p.ZSPopupZeelDefaults(), "Zeel as pages");
    choose(p.ZSPopupZeelFormat(), "Zeel as PDFs");
    EXPECT_EQ(album->rtColorProfile(), "Adobe RGB (1998)");
    EXPECT_EQ(album->rtzeelas(), "pages");
    EXPECT_EQ(album->rtzeelasFormat(), "pdf");

    choose(p.ZSPopupZeelDefaults(), "Zeel as spreads");
    choose(p.ZSPopupZeelFormat(), "Zeel as JPGs");
    EXPECT_EQ(album->rtzeelas(), "spreads");
    EXPECT_EQ(album->rtzeelasFormat(), "jpg");

    click(p.VQCheckBoxFirstLastpage());
    EXPECT_EQ(album->rtstartrightendleft(), "true");
    click(p.VQCheckBoxFirstLastpage());
    EXPECT_EQ(album->rtstartrightendleft(), "false");

    // The mix-it-up mode only changes the control.
    choose(p.ZSPopupMixItUp(), "Original ( cycle image placement )");
    EXPECT_EQ(p.ZSPopupMixItUp()->CurrentText(), "Original ( cycle image placement )");
    EXPECT_EQ(value("colorProfile"), "") << "no handler writes the store";
    EXPECT_EQ(value("mixitup"), "");
}

TEST_F(OutputPaneGeneralTest, WithoutAnAlbumOnlyTheControlsChange)
{
    CCPrefOutput& p = shown({{"zeelas", "spreads"}});
    choose(p.ZSPopupColorProfile(), "Adobe RGB (1998)");
    choose(p.ZSPopupZeelDefaults(), "Zeel as pages");
    choose(p.ZSPopupZeelFormat(), "Zeel as PDFs");
    click(p.VQCheckBoxFirstLastpage());
    EXPECT_EQ(p.ZSPopupColorProfile()->CurrentText(), "Adobe RGB (1998)");
    EXPECT_TRUE(p.VQCheckBoxFirstLastpage()->state());
    EXPECT_EQ(value("zeelas"), "spreads");

    p.SavePrefsOutput();
    EXPECT_EQ(value("colorProfile"), "Adobe RGB (1998)");
    EXPECT_EQ(value("zeelas"), "pages");
    EXPECT_EQ(value("zeelasFormat"), "pdf");
    EXPECT_EQ(value("startrightendleft"), "true");
}

TEST_F(OutputPaneGeneralTest, TheQualityFieldIsClampedAndRoundedThroughItsSlider)
{
    CCPrefOutput& p = open();
    CCTextFieldSmall* field = p.TextFieldimageQuality();
    QLineEdit* edit = field->TextField1();
    WQSlider* slider = p.WQSliderImageQuality();
    auto loseFocus = [edit] {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(edit, &out);
    };
    const struct {
        QString typed;
        Qt::Key key; // Qt::Key_unknown: the field loses the focus instead
        QString after;
    } cases[] = {
        {"120", Qt::Key_Return, "100"},  {"abc", Qt::Key_Tab, "75"}, {"80.6", Qt::Key_unknown, "81"},
        {"90", Qt::Key_Enter, "90"},     {"99.0", Qt::Key_unknown, "99.0"}, // equal to the slider: left as typed
        {"85", Qt::Key_A, "85a"},        // other keys are the field's
    };
    for (const auto& c : cases) {
        slider->setValue(99);
        field->setTextDefault(c.typed);
        edit->setCursorPosition(c.typed.size());
        if (c.key == Qt::Key_unknown)
            loseFocus();
        else
            QTest::keyClick(edit, c.key);
        EXPECT_EQ(field->textDefault(), c.after) << c.typed.toStdString();
        if (c.key != Qt::Key_A) {
            EXPECT_EQ(slider->value(), c.after.toDouble()) << c.typed.toStdString();
        }
    }
}

TEST_F(OutputPaneGeneralTest, ClosingThePaneClosesItsColourBubbles)
{
    open();
    QPointer<customWinBubbleBGcolorPrefs> background = BubbleWindows::customWinBubbleBGcolorPrefs();
    QPointer<customWinBubbleMarginColorPrefs> margin = BubbleWindows::customWinBubbleMarginColorPrefs();
    background->show();
    margin->show();
    pane.reset(); // the settings window deletes the pane when it closes
    EXPECT_TRUE(!background || background->isClosed());
    EXPECT_TRUE(!margin || margin->isClosed());
}

} // namespace

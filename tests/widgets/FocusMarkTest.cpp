// The drawn controls show no focus ring of their own, whatever gave them the
// focus; a control its window gives the desktop's focus ring shows it while
// the keyboard gave it the focus, none after a click, gone with the focus.
#include "WidgetTestSupport.h"

#include "widgets/FocusMark.h"
#include "widgets/WQButton.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQListbox.h"
#include "widgets/WQPopup.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSPopupFake.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/ZSScrollBar.h"
#include "widgets/controls/VQCheckBox.h"
#include "widgets/controls/WQSliderDouble.h"
#include "widgets/grid/CellBrowser.h"
#include "widgets/grid/WQGridListbox.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QImage pictureOf(QWidget* window, QWidget* control)
{
    return window->grab(control->geometry().adjusted(-2, -2, 2, 2)).toImage();
}

// A window holding `control` and a field the focus comes from, shown and
// active, the focus in the field.
struct Stage {
    QWidget window;
    QLineEdit* before = nullptr;
    QWidget* control = nullptr;

    explicit Stage(const std::function<QWidget*(QWidget*)>& make)
    {
        window.resize(300, 120);
        before = new QLineEdit(&window);
        before->setGeometry(10, 80, 100, 24);
        control = make(&window);
        control->setGeometry(20, 10, 160, 50);
        // A Tab stop here, whatever the control's own default.
        control->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus(Qt::OtherFocusReason);
        settle();
    }
    // As the Tab key gives it: the window knows the keyboard moved the focus.
    void tabTo(QWidget* widget)
    {
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::TabFocusReason);
        settle();
    }
};

} // namespace

TEST(FocusMark, TheDrawnControlsDrawNoFocusRing)
{
    using Make = std::function<QWidget*(QWidget*)>;
    const std::pair<const char*, Make> controls[] = {
        {"ZSButtonPicture", [](QWidget* p) { return new ZSButtonPicture(p); }},
        {"ZSButtonIcon", [](QWidget* p) { return new ZSButtonIcon(p); }},
        {"WQButton", [](QWidget* p) { auto* b = new WQButton(p); b->setCaption("OK"); return b; }},
        {"ZSPopup", [](QWidget* p) { auto* b = new ZSPopup(p); b->setCurrentText("Adobe RGB"); return b; }},
        {"ZSPopupFake", [](QWidget* p) { auto* b = new ZSPopupFake(p); b->setCurrentText("Helvetica"); return b; }},
        {"WQPopup", [](QWidget* p) { auto* b = new WQPopup(p); b->setCurrentText("mm"); return b; }},
        {"ZSRadioBox", [](QWidget* p) { return new ZSRadioBox(p); }},
        {"WQSlider", [](QWidget* p) { return new WQSlider(p); }},
        {"WQSliderDouble", [](QWidget* p) { return new WQSliderDouble(p); }},
        {"VQCheckBox", [](QWidget* p) { auto* b = new VQCheckBox(p); b->setCaption("Centre"); return b; }},
        {"WQColorSelector", [](QWidget* p) { return new WQColorSelector(p); }},
        {"ZSScrollBar", [](QWidget* p) { return new ZSScrollBar(p); }},
        {"WQListbox", [](QWidget* p) { auto* l = new WQListbox(p); l->addItem("Smith"); l->setCurrentRow(0); return l; }},
        {"CellBrowser", [](QWidget* p) { return new CellBrowser(p); }},
        {"WQGridListbox", [](QWidget* p) { return new WQGridListbox(p); }},
    };
    for (const auto& [name, make] : controls) {
        SCOPED_TRACE(name);
        Stage stage(make);
        const QImage plain = pictureOf(&stage.window, stage.control);
        stage.tabTo(stage.control);
        ASSERT_TRUE(stage.control->hasFocus());
        EXPECT_FALSE(FocusMark::shown(stage.control));
        EXPECT_EQ(pictureOf(&stage.window, stage.control), plain) << "the focus Tab gave draws nothing";
    }
}

TEST(FocusMark, AControlGivenTheMarkShowsTheFocusTheKeyboardGaveIt)
{
    // As the editor gives its designs grid the desktop's ring.
    Stage stage([](QWidget* p) {
        auto* grid = new WQGridListbox(p);
        FocusMark::follow(grid);
        return grid;
    });
    QWidget* control = stage.control;
    const QImage plain = pictureOf(&stage.window, control);

    control->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_FALSE(FocusMark::shown(control)) << "a click shows no mark";
    EXPECT_EQ(pictureOf(&stage.window, control), plain);

    stage.before->setFocus(Qt::OtherFocusReason);
    stage.tabTo(control);
    EXPECT_TRUE(FocusMark::shown(control));
    EXPECT_NE(pictureOf(&stage.window, control), plain) << "the mark is seen";
    // For review beside the other controls' pictures.
    QDir().mkpath(QStringLiteral(WIDGET_PICTURES_DIR));
    pictureOf(&stage.window, control).save(QStringLiteral(WIDGET_PICTURES_DIR "/focus-WQGridListbox.png"));

    stage.tabTo(stage.before);
    EXPECT_FALSE(FocusMark::shown(control)) << "gone with the focus";
    EXPECT_EQ(pictureOf(&stage.window, control), plain);

    // A click goes on to the control through its mark.
    control->setFocus(Qt::BacktabFocusReason);
    settle();
    const QWidget* under = control->childAt(10, 10);
    EXPECT_TRUE(!under || under->objectName() != "FocusMarkLayer") << "the mark takes no pointer";
}

// The drawn controls show the keyboard focus as the desktop's controls do:
// a mark while the keyboard gave them the focus, none after a click, gone
// with the focus.
#include "WidgetTestSupport.h"

#include "widgets/FocusMark.h"
#include "widgets/WQButton.h"
#include "widgets/WQListbox.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

} // namespace

TEST(FocusMark, EveryDrawnControlShowsTheFocusTheKeyboardGaveIt)
{
    using Make = std::function<QWidget*(QWidget*)>;
    const std::pair<const char*, Make> controls[] = {
        {"ZSButtonPicture", [](QWidget* p) { return new ZSButtonPicture(p); }},
        {"WQButton", [](QWidget* p) { auto* b = new WQButton(p); b->setCaption("OK"); return b; }},
        {"ZSPopup", [](QWidget* p) { auto* b = new ZSPopup(p); b->setCurrentText("Adobe RGB"); return b; }},
        {"ZSRadioBox", [](QWidget* p) { return new ZSRadioBox(p); }},
        {"WQSlider", [](QWidget* p) { return new WQSlider(p); }},
        {"VQCheckBox", [](QWidget* p) { auto* b = new VQCheckBox(p); b->setCaption("Centre"); return b; }},
        {"WQListbox", [](QWidget* p) { auto* l = new WQListbox(p); l->addItem("Smith"); return l; }},
    };
    for (const auto& [name, make] : controls) {
        SCOPED_TRACE(name);
        QWidget window;
        window.resize(300, 120);
        auto* before = new QLineEdit(&window); // where the focus comes from
        before->setGeometry(10, 80, 100, 24);
        QWidget* control = make(&window);
        control->setGeometry(20, 10, 160, 50);
        control->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus(Qt::OtherFocusReason);
        settle();
        const QImage plain = pictureOf(&window, control);

        control->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(FocusMark::shown(control)) << "a click shows no mark";
        EXPECT_EQ(pictureOf(&window, control), plain);

        before->setFocus(Qt::OtherFocusReason);
        control->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_TRUE(FocusMark::shown(control));
        EXPECT_NE(pictureOf(&window, control), plain) << "the mark is seen";
        // For review beside the other controls' pictures.
        QDir().mkpath(QStringLiteral(WIDGET_PICTURES_DIR));
        pictureOf(&window, control)
            .save(QStringLiteral(WIDGET_PICTURES_DIR "/focus-") + QString::fromLatin1(name) + QStringLiteral(".png"));

        before->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_FALSE(FocusMark::shown(control)) << "gone with the focus";
        EXPECT_EQ(pictureOf(&window, control), plain);

        // A click goes on to the control through its mark.
        control->setFocus(Qt::BacktabFocusReason);
        settle();
        const QWidget* under = control->childAt(10, 10);
        EXPECT_TRUE(!under || under->objectName() != "FocusMarkLayer") << "the mark takes no pointer";
    }
}

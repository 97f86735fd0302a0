// Every window takes the keyboard when it opens, stays above the window it
// was opened from, and answers Escape and Return that none of its controls
// took with its Cancel or Close and its default button.
#include "support/Patience.h"
#include "ui/WindowKeyboard.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct Presses {
    int escape = 0;
    int enter = 0;
};

WindowKeyboard::Keys counting(Presses& presses)
{
    return {.escape = [&presses] { ++presses.escape; }, .enter = [&presses] { ++presses.enter; }};
}

} // namespace

TEST(WindowKeyboard, AWindowOpenedFromAnotherTakesTheKeyboardAndStaysAboveIt)
{
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // Made without a parent, as a window that belongs to nobody is.
    QWidget about(nullptr, Qt::Dialog);
    WindowKeyboard::adopt(&about);
    about.show();
    ASSERT_TRUE(about.windowHandle());
    EXPECT_EQ(about.windowHandle()->transientParent(), main.windowHandle());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&about)) << "it takes the keyboard";

    // A window with a parent keeps what its parent gives it.
    QDialog child(&main);
    WindowKeyboard::adopt(&child);
    child.show();
    EXPECT_EQ(child.windowHandle()->transientParent(), main.windowHandle());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&child));
}

TEST(WindowKeyboard, EscapeAndReturnThatNoControlTookRunTheWindowsButtons)
{
    Presses presses;
    QWidget window(nullptr, Qt::Dialog);
    auto* field = new QLineEdit(&window);
    auto* area = new QTextEdit(&window);
    area->move(0, 40);
    WindowKeyboard::adopt(&window, counting(presses));
    window.show();

    struct Case {
        const char* what;
        QWidget* target;
        Qt::Key key;
        int escapes, enters;
    } cases[] = {
        {"Escape on the window", &window, Qt::Key_Escape, 1, 0},
        {"Return on the window", &window, Qt::Key_Return, 0, 1},
        {"Enter on the keypad", &window, Qt::Key_Enter, 0, 1},
        {"Escape in a field", field, Qt::Key_Escape, 1, 0},
        {"Return in a field", field, Qt::Key_Return, 0, 1},
        {"Return in a text area is typed", area, Qt::Key_Return, 0, 0},
        {"another key", &window, Qt::Key_A, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presses = {};
        QTest::keyClick(c.target, c.key);
        EXPECT_EQ(presses.escape, c.escapes);
        EXPECT_EQ(presses.enter, c.enters);
    }
    EXPECT_EQ(area->toPlainText(), "\n");

    // No Cancel given: Escape is the window's own (a dialog's reject).
    QDialog dialog;
    WindowKeyboard::adopt(&dialog);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WindowKeyboard, AWindowThatEscapeClosesGoesAway)
{
    auto* window = new QWidget(nullptr, Qt::Dialog);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> watched(window);
    WindowKeyboard::adopt(window, {.escape = [window] { window->close(); }});
    window->show();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, Patience::kMs));
}

// A box's controls take the keys that answer it (Space on its focused
// button, Return) only once it has been on the screen a moment, and never
// from a key held down: a key typed as it came was meant for the window
// below. Other keys reach them at once.
TEST(WindowKeyboard, ABoxTakesItsAnswerKeysOnlyOnceItHasBeenSeen)
{
    QDialog box;
    auto* field = new QLineEdit(&box);
    auto* button = new QPushButton(QStringLiteral("Yes"), &box);
    button->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Not seen yet, however long the test takes.
    WindowKeyboard::setSeenMs(3600 * 1000);
    const auto restore = qScopeGuard([] { WindowKeyboard::setSeenMs(-1); });
    WindowKeyboard::adoptBox(&box);
    box.show();
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_FALSE(WindowKeyboard::takesAnswerKeys(&box));
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(clicks, 0) << "a key typed as the box came answered it";
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(box.isVisible());

    WindowKeyboard::setSeenMs(0);
    ASSERT_TRUE(WindowKeyboard::takesAnswerKeys(&box));
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(button, &held);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 0) << "a key held down answered the box";
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
}

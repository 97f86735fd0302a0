// A window that steps aside and comes back stands where it stood, also
// when the window system maps it anew somewhere else.
#include "ui/StepAside.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

TEST(StepAside, TheWindowComesBackWhereItStood)
{
    QWidget main;
    main.setGeometry(100, 100, 1000, 700);
    main.show();
    QDialog window(&main);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    const QPoint stood = window.pos();

    StepAside::hide(&window);
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(StepAside::isAside(&window));
    // A dialog shown anew centres itself on its parent, which moved.
    main.move(300, 200);
    StepAside::showAgain(&window);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(StepAside::isAside(&window));
    EXPECT_EQ(window.pos(), stood);

    // The window system maps it a title bar's height off: it goes back.
    StepAside::hide(&window);
    StepAside::showAgain(&window);
    window.move(stood + QPoint(0, -41));
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), stood);
}

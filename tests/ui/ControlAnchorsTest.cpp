#include "ui/ControlAnchors.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct LockCase {
    unsigned edges;
    QRect expected; // after the parent grows from 400 x 300 to 500 x 350
};

} // namespace

TEST(ControlAnchors, EachLockKeepsItsDistancesWhenTheParentGrows)
{
    // A child at (50, 40, 100, 60) in a 400 x 300 design frame.
    const LockCase cases[] = {
        {0, QRect(50, 40, 100, 60)},
        {Lock::Left | Lock::Top, QRect(50, 40, 100, 60)},
        {Lock::Right, QRect(150, 40, 100, 60)},
        {Lock::Left | Lock::Right, QRect(50, 40, 200, 60)},
        {Lock::Bottom, QRect(50, 90, 100, 60)},
        {Lock::Top | Lock::Bottom, QRect(50, 40, 100, 110)},
        {Lock::All, QRect(50, 40, 200, 110)},
        {Lock::Right | Lock::Bottom, QRect(150, 90, 100, 60)},
    };
    for (const LockCase& c : cases) {
        QWidget parent;
        parent.resize(400, 300);
        ControlAnchors anchors(&parent);
        auto* child = new QWidget(&parent);
        child->setGeometry(50, 40, 100, 60);
        anchors.lock(child, c.edges, QSize(400, 300));
        parent.resize(500, 350);
        anchors.apply(&parent);
        EXPECT_EQ(child->geometry(), c.expected) << "edges " << c.edges;
    }
}

TEST(ControlAnchors, AControlBeyondAnEdgeStaysBeyondIt)
{
    QWidget parent;
    parent.resize(400, 300);
    ControlAnchors anchors(&parent);
    auto* beyond = new QWidget(&parent);
    beyond->setGeometry(450, 10, 100, 20); // right distance -150
    anchors.lock(beyond, Lock::Top | Lock::Right, QSize(400, 300));
    parent.show();
    parent.resize(600, 300);
    EXPECT_EQ(beyond->x(), 650);
    parent.resize(300, 300);
    EXPECT_EQ(beyond->x(), 350);
}

TEST(ControlAnchors, RetakeKeepsWhereCodeMovedTheControl)
{
    QWidget parent;
    parent.resize(400, 300);
    ControlAnchors anchors(&parent);
    auto* child = new QWidget(&parent);
    child->setGeometry(10, 200, 50, 50);
    anchors.lock(child, Lock::Left | Lock::Bottom, QSize(400, 300));
    child->move(10, 150);
    anchors.retake(child);
    parent.resize(400, 400);
    anchors.apply(&parent);
    EXPECT_EQ(child->y(), 250);
}

TEST(ControlAnchors, ResizingComesWithEveryChangeAndResizedOnceAfterIt)
{
    QWidget parent;
    parent.resize(400, 300);
    ControlAnchors anchors(&parent, 10);
    QSignalSpy resizing(&anchors, &ControlAnchors::Resizing);
    QSignalSpy resized(&anchors, &ControlAnchors::Resized);
    parent.show();
    for (int w : {410, 420, 430})
        parent.resize(w, 300);
    EXPECT_EQ(resizing.count(), 3);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_TRUE(anchors.debounceTimer().isActive());
    ASSERT_TRUE(resized.wait(5000));
    EXPECT_EQ(resized.count(), 1);
}

TEST(ControlAnchors, NoReportWhileReportingIsOff)
{
    QWidget parent;
    parent.resize(400, 300);
    ControlAnchors anchors(&parent, 10);
    QSignalSpy resizing(&anchors, &ControlAnchors::Resizing);
    anchors.setReporting(false);
    parent.show();
    parent.resize(500, 300);
    EXPECT_EQ(resizing.count(), 0);
    EXPECT_FALSE(anchors.debounceTimer().isActive());
}

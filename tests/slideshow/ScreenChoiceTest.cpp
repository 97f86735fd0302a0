// The slideshow and the preview on three displays (one left of the first,
// one at display scale 2): the opening, the chooser, the choice, the
// preview's placement.
#include "SlideshowFixtures.h"

#include "app/Screens.h"
#include "editor/ImageBrowser.h"
#include "slideshow/CCScreenSelector.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/ScreenMap.h"
#include "slideshow/Slideshow.h"
#include "slideshow/SpreadFrames.h"
#include "slideshow/WindowIPS.h"
#include "slideshow/WindowImagePreview.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/grid/WQCell.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace SlideshowFixtures;

class ThreeScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QList<QScreen*> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 3) << "run with QT_QPA_PLATFORM=offscreen:configfile=three-screens.json";
        ASSERT_EQ(screens[0]->geometry(), QRect(0, 0, 1440, 900));
        ASSERT_LT(screens[1]->geometry().left(), 0);
        ASSERT_EQ(screens[2]->devicePixelRatio(), 2.0);
        project = album(dir.path(), 3);
    }
    void TearDown() override { closeWindows(); }
    // The centre of a drawn display in canvas points.
    static QPoint centreOf(const ZSScreenRef& s)
    {
        const double retina = widgetRetina();
        return QPoint(int((s->runTimeLeft + s->runTimeWidth / 2) / retina),
                      int((s->runTimeTop + s->runTimeHeight / 2) / retina));
    }
    QTemporaryDir dir;
    std::shared_ptr<FolvaneProject> project;
};

TEST_F(ThreeScreens, OpeningCoversTheFirstDisplayAndAsksForOne)
{
    WindowIPS* w = Slideshow::open(project, {});
    EXPECT_EQ(w->geometry(), QRect(0, 0, 1440, 900));
    CCScreenSelector* chooser = w->CCScreenSelector1();
    EXPECT_TRUE(chooser->isVisibleTo(w));
    EXPECT_EQ(chooser->geometry(), QRect(438, 284, 564, 332));
    for (QWidget* hidden : {static_cast<QWidget*>(w->CanvasPreview()), static_cast<QWidget*>(w->WQLabelSpread()),
                            static_cast<QWidget*>(w->WQButtonIconPlay()), static_cast<QWidget*>(w->WQButtonEsc()),
                            static_cast<QWidget*>(w->WQButtonIconNext()),
                            static_cast<QWidget*>(w->WQButtonIconPrevious())})
        EXPECT_FALSE(hidden->isVisibleTo(w)) << hidden->objectName().toStdString();
    EXPECT_FALSE(w->Timer2()->isActive());

    // The records: leftmost first, each with its display's own rectangle
    // and the map that the arithmetic gives for the chooser's canvas.
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(chooser->screens.size(), 3);
    const QList<qint64> order{1, 0, 2};
    const QList<ZSScreenRef> map =
        ScreenMap::layout(Globals::screenRects(), chooser->Canvas1()->size(), widgetRetina());
    for (int i = 0; i < 3; ++i) {
        const ZSScreenRef& s = chooser->screens[i];
        EXPECT_EQ(s->originalIndex, order[i]);
        EXPECT_EQ(QRect(int(s->left), int(s->top), int(s->width), int(s->height)),
                  screens[int(order[i])]->geometry());
        EXPECT_EQ(s->runTimeLeft, map[i]->runTimeLeft);
        EXPECT_EQ(s->runTimeWidth, map[i]->runTimeWidth);
        EXPECT_GT(s->runTimeWidth, 0);
    }
    EXPECT_EQ(chooser->buffer.size(), ScreenMap::pictureSize(QSize(400, 200), widgetRetina()));
    // Arrow keys and Escape work while the chooser shows.
    EXPECT_TRUE(w->Event_KeyDown(Qt::Key_Right));
    EXPECT_EQ(w->CurrentSpreadIndex, 1);
    QPointer<WindowIPS> held(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(held.isNull());
}

TEST_F(ThreeScreens, AClickOnADisplayMovesTheSlideshowThere)
{
    for (int target : {2, 1, 0}) {
        SCOPED_TRACE(target);
        WindowIPS* w = Slideshow::open(project, {});
        CCScreenSelector* chooser = w->CCScreenSelector1();
        ZSScreenRef record;
        for (const ZSScreenRef& s : chooser->screens)
            if (s->originalIndex == target)
                record = s;
        ASSERT_TRUE(record);
        ZSScreenRef handed;
        QObject::connect(chooser, &CCScreenSelector::screenSelected, w, [&](const ZSScreenRef& s) { handed = s; });
        // A press on the margin released over the display picks it.
        QTest::mousePress(chooser->Canvas1(), Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseRelease(chooser->Canvas1(), Qt::LeftButton, {}, centreOf(record));
        EXPECT_EQ(handed.get(), record.get());

        QScreen* screen = QGuiApplication::screens()[target];
        ASSERT_TRUE(waitUntil([&] { return w->geometry() == screen->geometry(); }))
            << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height();
        ASSERT_TRUE(w->windowHandle());
        EXPECT_EQ(w->windowHandle()->screen(), screen);
        EXPECT_FALSE(chooser->isVisibleTo(w));
        for (QWidget* shown : {static_cast<QWidget*>(w->CanvasPreview()), static_cast<QWidget*>(w->WQLabelSpread()),
                               static_cast<QWidget*>(w->WQButtonIconPlay()), static_cast<QWidget*>(w->WQButtonEsc()),
                               static_cast<QWidget*>(w->WQButtonIconNext())})
            EXPECT_TRUE(shown->isVisibleTo(w)) << shown->objectName().toStdString();
        EXPECT_FALSE(w->WQButtonIconPrevious()->isVisibleTo(w));
        EXPECT_TRUE(w->Timer2()->isActive());
        EXPECT_EQ(w->WQButtonIconPlay()->x(), int((screen->geometry().width() - 44) / 2));
        // The picture is made again for the display's size.
        const QSizeF box(w->CanvasPreview()->width() * widgetRetina(), w->CanvasPreview()->height() * widgetRetina());
        ASSERT_TRUE(waitUntil([&] {
            const QSize p = w->currentSpreadPicture.size();
            return w->frames().box() == box && (p.width() == int(box.width()) || p.height() == int(box.height()));
        }));
        closeWindows();
    }
}

TEST_F(ThreeScreens, ReleasesOffEveryDisplayPickNothingAndTheOutlineStays)
{
    WindowIPS* w = Slideshow::open(project, {});
    CCScreenSelector* chooser = w->CCScreenSelector1();
    int picks = 0;
    QObject::connect(chooser, &CCScreenSelector::screenSelected, w, [&](const ZSScreenRef&) { ++picks; });
    QTest::mousePress(chooser->Canvas1(), Qt::LeftButton, {}, centreOf(chooser->screens[0]));
    QTest::mouseRelease(chooser->Canvas1(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(w->geometry(), QRect(0, 0, 1440, 900));

    EXPECT_TRUE(chooser->bufferHover.isNull());
    chooser->Canvas1_MouseMove(centreOf(chooser->screens[1]).x(), centreOf(chooser->screens[1]).y());
    ASSERT_FALSE(chooser->bufferHover.isNull());
    const QImage outline = chooser->bufferHover;
    chooser->Canvas1_MouseMove(1, 1);
    EXPECT_EQ(chooser->bufferHover, outline);
    const ZSScreenRef& s = chooser->screens[1];
    EXPECT_EQ(outline.pixelColor(int(s->runTimeLeft), int(s->runTimeTop + s->runTimeHeight / 2)),
              QColor(0x00, 0x94, 0xAE));
}

TEST_F(ThreeScreens, ThePreviewFillsTheUsableAreaOfItsDisplay)
{
    for (int target : {1, 2, 0}) {
        SCOPED_TRACE(target);
        QScreen* screen = QGuiApplication::screens()[target];
        QWidget host;
        host.setGeometry(QRect(screen->geometry().center() - QPoint(200, 150), QSize(400, 300)));
        auto* strip = new ImageBrowser(&host);
        strip->setGeometry(0, 0, 400, 120);
        WQCellRef cell = WQCell::create();
        cell->filePath = writePhoto(dir.path(), QStringLiteral("a.jpg"), QSize(60, 40));
        strip->cells << cell;
        WindowImagePreview* w = WindowImagePreview::open(strip, 0);
        EXPECT_EQ(w->geometry(), screen->availableGeometry());
        closeWindows();
    }
}

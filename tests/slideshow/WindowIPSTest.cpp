// The slideshow window on one display: Setup, stepping, play, keys and the
// re-placement, with the spreads prepared ahead on a worker.
#include "SlideshowFixtures.h"

#include "app/Answers.h"
#include "model/Spread.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/Slideshow.h"
#include "slideshow/SpreadFrames.h"
#include "slideshow/WindowIPS.h"
#include "widgets/ZSButtonIcon.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace SlideshowFixtures;

class SlideshowWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowIPS::setTimerPeriod(60);
        Answers::setTestHook([this](const Question& q) {
            questions << q.text;
            return Answer{};
        });
    }
    void TearDown() override
    {
        closeWindows();
        Answers::setTestHook({});
        WindowIPS::setTimerPeriod(3000);
    }
    WindowIPS* open(int spreads, int missing = -1)
    {
        albumHeld = spreads >= 0 ? album(dir.path(), spreads, missing) : nullptr;
        WindowIPS* w = Slideshow::open(albumHeld, {});
        return w;
    }
    static bool shown(WindowIPS* w, qint64 index)
    {
        return waitUntil([&] { return !w->currentSpreadPicture.isNull() && w->frames().ready(index); });
    }
    QTemporaryDir dir;
    std::shared_ptr<FolvaneProject> albumHeld;
    QStringList questions;
};

TEST_F(SlideshowWindow, SetupShowsTheFirstSpreadFittedWithCaptionAndButtons)
{
    WindowIPS* w = open(12);
    EXPECT_EQ(w->WQLabelSpread()->text(), QStringLiteral("Spread 1 of 12"));
    EXPECT_FALSE(w->WQButtonIconPrevious()->isVisibleTo(w));
    EXPECT_TRUE(w->WQButtonIconNext()->isVisibleTo(w));
    ASSERT_TRUE(shown(w, 0));
    // The album's 2:1 spread fitted into the canvas in pixels.
    const QSize canvas = w->CanvasPreview()->size();
    const QSize picture = w->currentSpreadPicture.size();
    EXPECT_EQ(picture.width(), canvas.width());
    EXPECT_NEAR(picture.height(), canvas.width() / 2.0, 1.0);
    // The photo is on it, not only the white page.
    EXPECT_NE(w->currentSpreadPicture.pixelColor(picture.width() * 3 / 10, picture.height() / 4),
              QColor(Qt::white));
    // The album's own spreads keep their editor pictures.
    EXPECT_TRUE(albumHeld->Spreads[0]->buffer.isNull());
}

TEST_F(SlideshowWindow, SetupEdgeAlbums)
{
    WindowIPS* one = open(1);
    EXPECT_EQ(one->WQLabelSpread()->text(), QStringLiteral("Spread 1 of 1"));
    EXPECT_FALSE(one->WQButtonIconPrevious()->isVisibleTo(one));
    EXPECT_FALSE(one->WQButtonIconNext()->isVisibleTo(one));
    closeWindows();

    WindowIPS* none = open(0);
    EXPECT_EQ(none->WQLabelSpread()->text(), QStringLiteral("Spread"));
    EXPECT_FALSE(none->WQButtonIconPrevious()->isVisibleTo(none));
    EXPECT_TRUE(none->WQButtonIconNext()->isVisibleTo(none));
    EXPECT_TRUE(none->currentSpreadPicture.isNull());
    closeWindows();

    WindowIPS* noAlbum = open(-1);
    EXPECT_EQ(noAlbum->WQLabelSpread()->text(), QStringLiteral("Spread"));
    noAlbum->nextSpread();
    noAlbum->previousSpread();
    EXPECT_EQ(noAlbum->CurrentSpreadIndex, 0);
    EXPECT_TRUE(noAlbum->WQButtonIconNext()->isVisibleTo(noAlbum)); // the opening's reveal, untouched
}

TEST_F(SlideshowWindow, SteppingStopsAtEitherEnd)
{
    WindowIPS* w = open(5);
    struct Step {
        bool forward;
        qint64 index;
        const char* caption;
        bool previous, next;
    };
    const Step steps[] = {
        {false, 0, "Spread 1 of 5", false, true}, {true, 1, "Spread 2 of 5", true, true},
        {true, 2, "Spread 3 of 5", true, true},   {true, 3, "Spread 4 of 5", true, true},
        {true, 4, "Spread 5 of 5", true, false},  {true, 4, "Spread 5 of 5", true, false},
        {false, 3, "Spread 4 of 5", true, true},
    };
    for (const Step& s : steps) {
        s.forward ? w->nextSpread() : w->previousSpread();
        EXPECT_EQ(w->CurrentSpreadIndex, s.index);
        EXPECT_EQ(w->WQLabelSpread()->text(), QString::fromLatin1(s.caption));
        EXPECT_EQ(w->WQButtonIconPrevious()->isVisibleTo(w), s.previous) << s.index;
        EXPECT_EQ(w->WQButtonIconNext()->isVisibleTo(w), s.next) << s.index;
    }
    ASSERT_TRUE(shown(w, 3));
}

TEST_F(SlideshowWindow, AStepOntoAPreparedNeighbourShowsItAtOnce)
{
    WindowIPS* w = open(4);
    ASSERT_TRUE(shown(w, 0));
    ASSERT_TRUE(waitUntil([&] { return w->frames().ready(1).has_value(); }));
    const int rendersOfNext = w->frames().rendersStarted(1);
    QSignalSpy frames(w, &WindowIPS::frameShown);
    w->nextSpread();
    // No event has been processed: the prepared picture is on the canvas.
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0][0].toLongLong(), 1);
    EXPECT_EQ(w->currentSpreadPicture, *w->frames().ready(1));
    EXPECT_EQ(w->frames().rendersStarted(1), rendersOfNext);
    // Its new neighbour is on its way; the one two back is let go.
    EXPECT_TRUE(w->frames().pending(2) || w->frames().ready(2));
    w->nextSpread();
    EXPECT_FALSE(w->frames().ready(0).has_value());
}

TEST_F(SlideshowWindow, PicturesForAnOldSizeAreDropped)
{
    WindowIPS* w = open(3);
    ASSERT_TRUE(w->frames().pending(0));
    const QSizeF oldBox = w->frames().box();
    // The size changes while spread 0 is still being rendered.
    w->resize(w->width() - 200, w->height() - 100);
    ASSERT_TRUE(waitUntil([&] { return w->frames().box() != oldBox && w->frames().ready(0); }));
    EXPECT_EQ(w->frames().rendersStarted(0), 2);
    EXPECT_EQ(double(w->frames().ready(0)->width()), w->frames().box().width());
    // The window shows the picture made for its size.
    ASSERT_TRUE(waitUntil([&] { return w->currentSpreadPicture.width() == int(w->frames().box().width()); }));
}

TEST_F(SlideshowWindow, PlayAdvancesToTheEndAndOffersReplay)
{
    WindowIPS* w = open(5);
    w->nextSpread();
    w->nextSpread(); // Spread 3 of 5
    w->WQButtonIconPlay_Action();
    EXPECT_EQ(w->playMode(), 2);
    EXPECT_EQ(w->playFace(), QStringLiteral("slideshowpause"));
    EXPECT_EQ(w->CurrentSpreadIndex, 2);
    ASSERT_TRUE(waitUntil([&] { return w->playMode() == 0; }));
    EXPECT_EQ(w->CurrentSpreadIndex, 4);
    EXPECT_EQ(w->WQLabelSpread()->text(), QStringLiteral("Spread 5 of 5"));
    EXPECT_EQ(w->playFace(), QStringLiteral("slideshowreplay"));
    // A tick moved on only once its spread was on screen.
    EXPECT_EQ(w->frames().ready(4), std::optional<QImage>(w->currentSpreadPicture));

    // Replay: back to the first spread at once, playing.
    w->WQButtonIconPlay_Action();
    EXPECT_EQ(w->CurrentSpreadIndex, 0);
    EXPECT_EQ(w->WQLabelSpread()->text(), QStringLiteral("Spread 1 of 5"));
    EXPECT_EQ(w->playFace(), QStringLiteral("slideshowpause"));
    // A manual step stops the play.
    ASSERT_TRUE(waitUntil([&] { return w->CurrentSpreadIndex >= 1; }));
    w->previousSpread();
    EXPECT_EQ(w->playMode(), 0);
    EXPECT_EQ(w->playFace(), QStringLiteral("slideshowplay"));
    const qint64 stoppedAt = w->CurrentSpreadIndex;
    QTest::qWait(200);
    EXPECT_EQ(w->CurrentSpreadIndex, stoppedAt);
}

TEST_F(SlideshowWindow, PlayPressedTwiceChangesNothingAndNextAtTheEndDuringPlayKeepsPlaying)
{
    WindowIPS* w = open(3);
    w->WQButtonIconPlay_Action();
    w->WQButtonIconPlay_Action();
    EXPECT_EQ(w->playMode(), 0);
    EXPECT_EQ(w->playFace(), QStringLiteral("slideshowplay"));
    EXPECT_EQ(w->CurrentSpreadIndex, 0);

    w->nextSpread();
    w->nextSpread();
    w->WQButtonIconPlay_Action(); // at the last spread: rewinds and plays
    EXPECT_EQ(w->CurrentSpreadIndex, 0);
    w->WQButtonIconPlay_Action(); // pause
    w->nextSpread();
    w->nextSpread();
    w->WQButtonIconPlay_Action(); // rewinds again
    ASSERT_TRUE(waitUntil([&] { return w->CurrentSpreadIndex == 2; }));
    if (w->playMode() == 2) {
        w->nextSpread(); // refused at the end: play goes on
        EXPECT_EQ(w->CurrentSpreadIndex, 2);
    }
    ASSERT_TRUE(waitUntil([&] { return w->playMode() == 0; }));
    EXPECT_EQ(w->playFace(), QStringLiteral("slideshowreplay"));
}

TEST_F(SlideshowWindow, AMissingImageDuringPlayAsksNothing)
{
    WindowIPS* w = open(3, 1);
    w->WQButtonIconPlay_Action();
    ASSERT_TRUE(waitUntil([&] { return w->playMode() == 0; }));
    EXPECT_EQ(w->CurrentSpreadIndex, 2);
    EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('|')).toStdString();
    // The spread with the missing photo was shown with its placeholder.
    EXPECT_TRUE(w->frames().ready(1).has_value());
    EXPECT_FALSE(w->frames().ready(1)->isNull());
}

TEST_F(SlideshowWindow, EscapeHintGoesAfterOnePeriod)
{
    WindowIPS* w = open(2);
    EXPECT_TRUE(w->WQButtonEsc()->isVisibleTo(w));
    ASSERT_TRUE(waitUntil([&] { return !w->WQButtonEsc()->isVisibleTo(w); }));
    QTest::mouseClick(w->CanvasPreview(), Qt::LeftButton);
    EXPECT_EQ(w->CurrentSpreadIndex, 0);
}

TEST_F(SlideshowWindow, KeysStepAndEscapeCloses)
{
    WindowIPS* w = open(3);
    struct Key {
        int key;
        bool handled;
        qint64 index;
    };
    for (const Key& k : {Key{Qt::Key_Right, true, 1}, Key{Qt::Key_Right, true, 2}, Key{Qt::Key_Right, true, 2},
                         Key{Qt::Key_Left, true, 1}, Key{Qt::Key_Up, false, 1}, Key{Qt::Key_Space, false, 1},
                         Key{Qt::Key_Return, false, 1}}) {
        EXPECT_EQ(w->Event_KeyDown(k.key), k.handled) << k.key;
        EXPECT_EQ(w->CurrentSpreadIndex, k.index) << k.key;
    }
    QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(w->CurrentSpreadIndex, 2);
    QPointer<WindowIPS> held(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(held.isNull());
    // The next opening makes a new window at the first spread. Same album:
    // writing its files again could cut a file short under a render of the
    // closed window still reading it.
    WindowIPS* again = Slideshow::open(albumHeld, {});
    EXPECT_EQ(again->CurrentSpreadIndex, 0);
}

TEST_F(SlideshowWindow, ReplacesItsControlsOnEverySize)
{
    WindowIPS* w = open(2);
    struct Case {
        int width, play, next, previous, escape;
    };
    for (const Case& c : {Case{1023, 489, 543, 435, 412}, Case{1440, 698, 752, 644, 620},
                          Case{1920, 938, 992, 884, 860}, Case{100, 28, 82, -26, -49}}) {
        w->resize(c.width, 700);
        ASSERT_TRUE(waitUntil([&] { return w->width() == c.width && w->height() == 700; })) << c.width;
        EXPECT_EQ(w->WQButtonIconPlay()->x(), c.play) << c.width;
        EXPECT_EQ(w->WQButtonIconNext()->x(), c.next) << c.width;
        EXPECT_EQ(w->WQButtonIconPrevious()->x(), c.previous) << c.width;
        EXPECT_EQ(w->WQButtonEsc()->x(), c.escape) << c.width;
        EXPECT_EQ(w->WQButtonIconPlay()->y(), 700 - 94);
        EXPECT_EQ(w->CanvasPreview()->geometry(), QRect(30, 87, std::max(0, c.width - 60), 700 - 210));
    }
    w->resize(1023, 572);
    ASSERT_TRUE(waitUntil([&] { return w->width() == 1023 && w->height() == 572; }));
    EXPECT_EQ(w->WQLabelSpread()->geometry(), QRect(389, 30, 244, 29));
}

TEST_F(SlideshowWindow, PaintFitsThePictureCentred)
{
    WindowIPS* w = open(1);
    w->resize(1060, 811); // a canvas of 1000 × 601 points
    ASSERT_TRUE(waitUntil([&] { return w->CanvasPreview()->size() == QSize(1000, 601); }));
    ASSERT_EQ(w->CanvasPreview()->size(), QSize(1000, 601));
    QImage picture(2000, 1000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    w->frames().clear(); // nothing of the album comes in between
    w->currentSpreadPicture = picture;
    QImage shot(w->CanvasPreview()->size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    QPainter g(&shot);
    w->CanvasPreview_Paint(g);
    g.end();
    EXPECT_EQ(shot.pixelColor(500, 49), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(500, 50), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(500, 549), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(500, 550), QColor(Qt::black));
}

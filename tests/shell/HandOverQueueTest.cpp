// The queue of albums handed to the running program, against a window of
// its own making: one album is one hand-over however often it comes, and
// an album that waited does not take the place of one the photographer
// opened meanwhile unasked.
#include "support/Patience.h"
#include "shell/HandOverQueue.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window the queue opens albums in: it shows one album at a time.
struct Window {
    bool holds = false;
    std::shared_ptr<int> onShow;
    QString fileOnShow;
    quint64 shown = 0;
    bool openingByThePhotographer = false;
    QStringList opened;
    QList<int> answeredAtOpening; // how many starts had been answered as each opened
    QMap<int, int> answered;      // start -> times answered
    QStringList askedToReplace;
    bool replaceAnswer = false;
    QStringList waitingTold;

    void show(const QString& file)
    {
        onShow = std::make_shared<int>(int(shown));
        fileOnShow = file;
        ++shown;
    }

    HandOverQueue::Host host()
    {
        HandOverQueue::Host h;
        h.windowReady = [] { return true; };
        h.holds = [this] { return holds; };
        h.open = [this](const QString& file) {
            opened << QFileInfo(file).fileName();
            answeredAtOpening << int(answered.size());
            show(file);
        };
        h.ending = [] { return false; };
        h.opened = [this](int start) { ++answered[start]; };
        h.waits = [](int) { return true; };
        h.albumOnShow = [this]() -> std::shared_ptr<const void> { return onShow; };
        h.fileOnShow = [this] { return fileOnShow; };
        h.albumsShown = [this] { return shown; };
        h.albumBeingOpened = [this] { return openingByThePhotographer; };
        h.takesThePlaceOfTheAlbumOnShow = [this](const QString& file) {
            askedToReplace << QFileInfo(file).fileName();
            return replaceAnswer;
        };
        h.waitingHeld = [this](const QStringList& files) { waitingTold = files; };
        return h;
    }
};

bool runUntil(const std::function<bool()>& done, int limitMs = Patience::kMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(200);
    }
    return done();
}

class HandOverQueueTest : public ::testing::Test {
protected:
    QString album(const QString& name)
    {
        const QString file = home.path() + "/Albums/" + name + ".Folvane";
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<root/>");
        return file;
    }

    TempHome home;
    Window window;
};

// The photographer double-clicks the album on show again and again (4,096
// later starts, and the desktop, before the queue's next look): it is one
// hand-over, opened again once (the opening asks about it first), and
// every start is answered once.
TEST_F(HandOverQueueTest, HandOversOfTheAlbumOnShowOpenItOnceAndAreEachAnswered)
{
    const QString five = album("Five");
    window.show(five);
    HandOverQueue queue(window.host());
    for (int start = 1; start <= 4096; ++start)
        queue.add({start % 2 ? five : QDir::toNativeSeparators(home.path() + "/Albums/../Albums/Five.Folvane")}, start);
    queue.add({five}, 0);
    queue.openWhatWaits();
    ASSERT_TRUE(runUntil([&] { return queue.waiting() == 0; }));
    EXPECT_EQ(window.opened, QStringList{"Five.Folvane"}) << window.opened.size() << " openings of the album on show";
    EXPECT_EQ(window.answered.size(), 4096);
    for (auto it = window.answered.cbegin(); it != window.answered.cend(); ++it)
        ASSERT_EQ(it.value(), 1) << "start " << it.key();
    EXPECT_TRUE(window.askedToReplace.isEmpty());
}

// 4,096 hand-overs of an album that waits (a box holds it), some of them
// with another album too: it opens once, the other once, and a start is
// answered only once every album it asked for has opened.
TEST_F(HandOverQueueTest, HandOversOfAnAlbumThatWaitsOpenItOnceAndAnswerEachStartOnceItsAlbumsAreOpen)
{
    const QString jones = album("Jones");
    const QString five = album("Five");
    const QString lee = album("Lee");
    window.show(jones);
    window.holds = true;
    HandOverQueue queue(window.host());
    for (int start = 1; start <= 4096; ++start)
        queue.add(start == 4096 ? QStringList{five, lee} : QStringList{five}, start);
    queue.openWhatWaits();
    ASSERT_TRUE(runUntil([&] { return queue.held() > 0; }));
    EXPECT_EQ(queue.waiting(), 2) << "one hand-over of each album";
    EXPECT_EQ(window.waitingTold, (QStringList{five, lee})) << "the albums that wait are told, each once";
    EXPECT_TRUE(window.answered.isEmpty()) << "a start was answered before its album opened";

    // Five opens first; the last start waits for Lee as well.
    window.holds = false;
    ASSERT_TRUE(runUntil([&] { return queue.waiting() == 0; }));
    EXPECT_EQ(window.opened, (QStringList{"Five.Folvane", "Lee.Folvane"}));
    EXPECT_EQ(window.answeredAtOpening, (QList<int>{0, 4095}))
        << "the start that asked for Lee too was answered before Lee opened";
    EXPECT_EQ(window.answered.size(), 4096);
    EXPECT_FALSE(window.answered.contains(0));
    for (auto it = window.answered.cbegin(); it != window.answered.cend(); ++it)
        ASSERT_EQ(it.value(), 1) << "start " << it.key();
    EXPECT_TRUE(window.waitingTold.isEmpty()) << "the note stayed after the albums opened";
    EXPECT_TRUE(window.askedToReplace.isEmpty()) << "the queue's own opening of Five counted as the photographer's";
}

// An album that waited does not take the place of an album the
// photographer opened meanwhile unasked; Open opens it, Keep keeps the
// album on show. One whose opening was under way when it came, or no album
// at all, is taken over without a question.
TEST_F(HandOverQueueTest, AnAlbumThatWaitedAsksBeforeItTakesThePlaceOfOneOpenedMeanwhile)
{
    const struct {
        const char* what;
        bool openingUnderway; // the photographer's opening under way when Five came
        bool photographerOpens; // the photographer puts Jones 2 on show meanwhile
        bool closes;            // ... or closes the album
        bool answer;            // Open (true) or Keep
        bool asked;
        bool fiveOpens;
    } cases[] = {
        {"Jones 2 opened meanwhile, Open", false, true, false, true, true, true},
        {"Jones 2 opened meanwhile, Keep", false, true, false, false, true, false},
        {"Jones 2's opening under way when Five came", true, true, false, false, false, true},
        {"the album on show stays", false, false, false, false, false, true},
        {"the album closed meanwhile", false, false, true, false, false, true},
    };
    const QString jones = album("Jones");
    const QString jones2 = album("Jones 2");
    const QString five = album("Five");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window = Window{};
        window.show(jones);
        window.holds = true;
        window.openingByThePhotographer = c.openingUnderway;
        window.replaceAnswer = c.answer;
        HandOverQueue queue(window.host());
        queue.add({five}, 1);
        queue.openWhatWaits();
        ASSERT_TRUE(runUntil([&] { return queue.held() > 0; }));
        window.openingByThePhotographer = false;
        if (c.photographerOpens)
            window.show(jones2);
        if (c.closes) {
            window.onShow.reset();
            window.fileOnShow.clear();
            ++window.shown;
        }
        window.holds = false;
        ASSERT_TRUE(runUntil([&] { return queue.waiting() == 0; }));
        EXPECT_EQ(window.askedToReplace, c.asked ? QStringList{"Five.Folvane"} : QStringList());
        EXPECT_EQ(window.opened, c.fiveOpens ? QStringList{"Five.Folvane"} : QStringList());
        EXPECT_EQ(window.answered.value(1), 1) << "the later start was not answered once";
    }
}

} // namespace

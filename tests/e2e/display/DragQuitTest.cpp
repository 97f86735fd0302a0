// The quit keys typed at each moment of a drop made as the photographer
// makes it, on a real display: photos dragged with the pointer out of the
// image strip (the program's own drag, whose drop the platform delivers
// inside that drag) and files dragged in from a file manager (another
// program's). The program asks about the album once, saves it as it stood
// before the drop, and ends; it never crashes, and nothing else is put to
// the photographer once the quit has begun.
#include "support/Patience.h"
#include "WorkWindowRounds.h"

#include "app/GuiGiveWay.h"
#include "editor/ImageBrowser.h"
#include "editor/drops/DropGate.h"
#include "editor/drops/DropLater.h"
#include "editor/ccZeel.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/PictureSource.h"
#include "model/Spread.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace WorkWindowRounds;

enum class Source { Strip, FileManager };
// Where the drop is when the keys are typed: its files being imported into
// the strip (more than 40 from outside stay there), its photos being read,
// its photos being put on the spread, or the drop's undo state recorded and
// its last steps under way.
enum class Moment { Imported, Read, PutOnTheSpread, Recorded };

constexpr int kInStrip = 60;

// Runs `step` from a timer until it answers true: a timer, so that it also
// runs inside the event loops a drag and a drop run, and the window's
// answers in the middle of a drop's steps.
class Poll {
public:
    Poll(App& app, std::function<bool()> step)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &app, [this, step = std::move(step)] {
            if (!m_busy && !m_done) {
                m_busy = true;
                m_done = step();
                m_busy = false;
            }
        });
        m_timer.start(5);
    }
    // From now on at every turn of the events, however soon.
    void everyTurn() { m_timer.setInterval(0); }

private:
    QTimer m_timer;
    bool m_busy = false;
    bool m_done = false;
};

class DragQuit : public Fixture {
public:
    void endRound() override
    {
        closeAsked = true;
        JpegDecoder::setBetweenRows({});
        PictureSource::restoreDefaults();
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        for (const std::unique_ptr<QProcess>& each : fileManagers) {
            each->kill();
            each->waitForFinished(Patience::kMs);
        }
        fileManagers.clear();
        // A round that failed before its drop let go of the button leaves
        // it held on the X server: every test after would drag where it
        // moves the pointer.
        EXPECT_TRUE(RealDisplay::pointer({QStringLiteral("mouseup 1")}));
    }

    // count photos of 600 x 400 named <prefix>N.jpg in the folder.
    QStringList writePhotos(const QString& folder, const QString& prefix, int count)
    {
        QDir().mkpath(home.path() + "/" + folder);
        QStringList files;
        for (int i = 0; i < count; ++i) {
            files << home.path() + "/" + folder + "/" + prefix + QString::number(i) + ".jpg";
            EXPECT_TRUE(AlbumTestParts::gradientPhoto(600, 400, i).save(files.last(), "JPEG"));
        }
        return files;
    }

    // An album whose one group holds the first photo of the strip's, open
    // in the main window and at rest.
    ccZeel* openOneGroupAlbum(const QStringList& strip)
    {
        QString images;
        for (const QString& photo : strip)
            images += QStringLiteral("  <image path=\"%1\"/>\n").arg(photo.toHtmlEscaped());
        const QString group = QStringLiteral(
            "<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"600\" UniqueId=\"g\">"
            "<layer pictureCropHeight=\"853.333\" pictureCropLeft=\"0\" pictureCropTop=\"0\" pictureCropWidth=\"1280\" "
            "zoomValue=\"100\" pictureImagePath=\"%1\"/></zeelgroup>")
                                  .arg(strip.first().toHtmlEscaped());
        albumFile = home.path() + "/Albums/Drop.Folvane";
        EXPECT_TRUE(AlbumTestParts::writeTextFile(albumFile, AlbumTestParts::albumXml(1200, 600, {{group}}, images)));
        app.createMainWindow();
        EXPECT_TRUE(RealDisplay::waitFor([this] { return app.wm && app.wm->isVisible(); }));
        app.wm->OpenRecentProject(albumFile);
        if (!app.wm->currentProject)
            return nullptr;
        ccZeel* editor = app.wm->CCZeel1();
        return AlbumTestParts::waitForEditorAtRest(editor) ? editor : nullptr;
    }

    // The screen point on the lower half of the first photo of the spread's
    // first group: a drop there joins the group.
    static QPoint onTheFirstPhoto(const ccZeel& editor)
    {
        const ZeelGroup& group = *editor.currentSpread->ZeelGroups.first();
        const Layer& photo = *group.baseLayer->sublayers.first();
        const double s = group.runTimeScale();
        return onScreen(editor, QPointF(group.runTimeLeft() + (photo.left + photo.Width / 2) * s,
                                        group.runTimeTop() + (photo.top + photo.Height * 3 / 4) * s));
    }

    // The screen point of a spread point of the canvas.
    static QPoint onScreen(const ccZeel& editor, QPointF spreadPoint)
    {
        const Spread& spread = *editor.currentSpread;
        return editor.CanvasPreview()->mapToGlobal(
            QPoint(int(spread.spreadRTLeft + spreadPoint.x()), int(spread.spreadRTTop + spreadPoint.y())));
    }

    // The screen point of the middle of a strip cell.
    static QPoint onCell(const ImageBrowser& strip, const WQCellRef& cell)
    {
        for (int y = 2; y < strip.height(); y += 4)
            for (int x = 2; x < strip.width(); x += 4)
                if (strip.cellAt(QPoint(x, y)) == cell) {
                    int right = x;
                    while (strip.cellAt(QPoint(right + 4, y)) == cell)
                        right += 4;
                    return strip.mapToGlobal(QPoint((x + right) / 2, y + 20));
                }
        return {};
    }

    // The file manager's line that starts with `word`, once it has printed
    // it (the lines before it are passed over); empty until then.
    static QString lineFrom(QProcess& fileManager, const char* word)
    {
        while (fileManager.canReadLine()) {
            const QString line = QString::fromUtf8(fileManager.readLine()).trimmed();
            if (line.startsWith(QLatin1String(word)))
                return line;
        }
        return {};
    }

    // The file manager's window pressed at `at`, raised first as a press on
    // it raises it: the window manager may have raised the main window over
    // it since, as it gave that the keyboard ("shown" names the window). The
    // drag is moved on once the file manager says it was pressed.
    static bool pressTheFileManager(const QString& shown, QPoint at)
    {
        return RealDisplay::pointer({QStringLiteral("windowraise ") + shown.section(u' ', 1, 1),
                                     QStringLiteral("mousemove --sync %1 %2").arg(at.x()).arg(at.y()),
                                     QStringLiteral("mousedown 1")});
    }

    // The pointer, pressed at `from`, moved to `to` in steps as a hand drags
    // (xdotool, left running: the drag runs in the program's events).
    static QStringList movesInSteps(QPoint from, QPoint to)
    {
        QStringList args;
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            args << "sleep" << "0.05" << "mousemove" << QString::number(at.x()) << QString::number(at.y());
        }
        return args;
    }

    // The pointer pressed at `from` and moved to `to` in steps, as a hand
    // drags (xdotool, left running: the drag runs in the program's events).
    static void pressAndMove(QPoint from, QPoint to)
    {
        QStringList args{"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
        args << movesInSteps(from, to);
        QProcess::startDetached("xdotool", args);
    }

    // The pointer's moves of a drag as a hand gives them: in steps to the
    // target, then, until the target has seen the drag there, a pixel to
    // and fro over it. A drag's source tells the target where the drag is
    // only once the target has answered the place before: a target slow to
    // answer missed the last step, and a pointer standing still never
    // showed it the drag.
    class Hand {
    public:
        void moveInSteps(QPoint from, QPoint to)
        {
            m_at = to;
            m_moves.start(QStringLiteral("xdotool"), movesInSteps(from, to));
        }
        // At each look until the drag is seen where the hand holds it.
        void hover()
        {
            if (m_moves.state() != QProcess::NotRunning)
                return;
            m_aside = !m_aside;
            m_moves.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"),
                                                      QString::number(m_at.x() + (m_aside ? 1 : 0)),
                                                      QString::number(m_at.y())});
        }
        bool moving() const { return m_moves.state() != QProcess::NotRunning; }
        ~Hand() { m_moves.waitForFinished(Patience::kMs); }

    private:
        QProcess m_moves;
        QPoint m_at;
        bool m_aside = false;
    };

    static void moveOnAndRelease(QPoint to)
    {
        QProcess::startDetached("xdotool", {"mousemove", QString::number(to.x() + 2), QString::number(to.y() + 2),
                                            "sleep", "0.1", "mouseup", "1"});
    }

    // Held until the quit has reached the window (at most the tests'
    // patience, so that a round that fails ends).
    void waitForTheClose() const
    {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience::kMs);
        while (!closeAsked && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The strip's import: every decode is held between its rows.
    void holdDecodesUntilTheClose()
    {
        JpegDecoder::setBetweenRows([this] {
            ++held;
            waitForTheClose();
        });
    }

    // The drop's own reads of its photos.
    void holdReadsUntilTheClose()
    {
        PictureSource::install(
            [this](const QString& path, const QString& size, bool quiet, const QString& profile,
                   const PictureSource::PrintLoad&) -> std::optional<LoadedPicture> {
                ++held;
                waitForTheClose();
                return PictureSource::defaultLoadJPEG(path, size, quiet, profile);
            },
            {});
    }

    // A file manager's window at `at`, from which `files` are dragged.
    QProcess* startFileManager(QPoint at, const QStringList& files)
    {
        fileManagers.push_back(std::make_unique<QProcess>());
        QProcess* started = fileManagers.back().get();
        started->start(FOLVANE_FILE_MANAGER_DRAG, QStringList{QString::number(at.x()), QString::number(at.y())} + files);
        return started;
    }

    std::vector<std::unique_ptr<QProcess>> fileManagers;
    std::atomic<bool> closeAsked{true};
    std::atomic<int> held{0};
};

// Notes the close the window is asked for.
class CloseSeen : public QObject {
public:
    CloseSeen(QWidget* window, std::atomic<bool>& seen) : m_seen(seen) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_seen = true;
        return false;
    }

private:
    std::atomic<bool>& m_seen;
};

QStringList undoLabels(const Spread& spread)
{
    QStringList labels;
    for (qsizetype i = 0; i < spread.History.size(); ++i)
        labels << spread.History.at(i)->Description;
    return labels;
}

// The groups of the album's file, each with the number of its photos and
// its left edge.
QList<QPair<int, double>> groupsOf(const QString& file)
{
    QFile in(file);
    QDomDocument document;
    if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
        return {};
    QList<QPair<int, double>> groups;
    const QDomNodeList list = document.elementsByTagName("zeelgroup");
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement group = list.at(i).toElement();
        groups << qMakePair(int(group.elementsByTagName("layer").size()), group.attribute("left").toDouble());
    }
    return groups;
}

TEST_F(DragQuit, AQuitAtEachMomentOfADropAsksOnceSavesTheAlbumAsItWasAndEnds)
{
    const struct {
        const char* name;
        Source source;
        int files;      // dropped
        bool onTheGroup; // else beside it, on the right page
        Moment moment;
    } rounds[] = {
        {"out of the strip onto the group, while read", Source::Strip, kInStrip, true, Moment::Read},
        {"out of the strip onto the group, while it joins it", Source::Strip, kInStrip, true, Moment::PutOnTheSpread},
        {"out of the strip beside the group, while laid out", Source::Strip, kInStrip, false, Moment::PutOnTheSpread},
        {"out of the strip onto the group, its undo state recorded", Source::Strip, kInStrip, true, Moment::Recorded},
        {"from the file manager, 150 while imported", Source::FileManager, 150, true, Moment::Imported},
        {"from the file manager onto the group, while read", Source::FileManager, 20, true, Moment::Read},
        {"from the file manager beside the group, while put on the spread", Source::FileManager, 20, false,
         Moment::PutOnTheSpread},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        quitting = false;
        told.clear();
        toldDuringQuit.clear();
        held = 0;
        closeAsked = false;
        const QStringList strip = writePhotos("Shoot", "p", kInStrip);
        const QStringList outside =
            round.source == Source::FileManager ? writePhotos("Card", "f", round.files) : QStringList();
        ccZeel* editor = openOneGroupAlbum(strip);
        ASSERT_TRUE(editor);
        WindowMain* window = app.wm;
        const SpreadPtr spread = editor->currentSpread;
        ImageBrowser& browser = *editor->ImageBrowser1();
        ASSERT_EQ(browser.cellCount(), kInStrip);
        // A change the quit is to ask about, and to save; and one undone,
        // still to redo.
        spread->ZeelGroups.first()->left = 130;
        ModuleUndoRedo::AddState(spread.get(), QStringLiteral("Move"));
        spread->ZeelGroups.first()->left = 160;
        ModuleUndoRedo::AddState(spread.get(), QStringLiteral("Move again"));
        ModuleUndoRedo::undo(spread.get());
        const QStringList historyBefore = undoLabels(*spread);
        const qsizetype shownBefore = spread->CurrentStateIndex;
        const ZeelGroupPtr group = spread->ZeelGroups.first();
        ASSERT_EQ(group->left, 130);
        ASSERT_TRUE(window->hasUnsavedChanges());

        const Layer& first = *group->baseLayer->sublayers.first();
        const double s = group->runTimeScale();
        const QPointF target =
            round.onTheGroup ? QPointF(group->runTimeLeft() + (first.left + first.Width / 2) * s,
                                       group->runTimeTop() + (first.top + first.Height * 3 / 4) * s)
                             : QPointF(spread->spreadRTWidth * 5 / 6, spread->spreadRTHeight / 2);
        const QPoint to = onScreen(*editor, target);
        if (round.moment == Moment::PutOnTheSpread || round.moment == Moment::Recorded)
            GuiGiveWay::setTiming(0, 0); // the drop's steps answer at every look
        else if (round.moment == Moment::Imported)
            holdDecodesUntilTheClose();
        else
            holdReadsUntilTheClose();
        const CloseSeen seen(window, closeAsked);

        enum class Step { Start, SourceShown, SourcePressed, Dragging, Dropped, Typed } step = Step::Start;
        const auto seenByTheCanvas = [&] {
            return round.onTheGroup ? group->dragHoverAddImage : spread->dropZone == QLatin1String("east coast");
        };
        const auto theMoment = [&] {
            switch (round.moment) {
            case Moment::Imported: return browser.importing() && held > 0;
            case Moment::Read: return editor->inMouseDrop && held > 0;
            // Some of the photos are on the spread, the drop not over.
            case Moment::PutOnTheSpread:
                return editor->inMouseDrop && (round.onTheGroup ? group->itemCount() > 1 : spread->ZeelGroups.size() > 1);
            case Moment::Recorded:
                return editor->inMouseDrop && undoLabels(*spread).endsWith(QStringLiteral("Add item to spread"));
            }
            return false;
        };
        QProcess* fileManager = nullptr;
        Hand hand;
        std::unique_ptr<Poll> poll;
        poll = std::make_unique<Poll>(app, [&] {
            switch (step) {
            case Step::Start:
                if (!RealDisplay::hasTheKeyboard(window))
                    return false;
                if (round.source == Source::Strip) {
                    browser.selectAll();
                    pressAndMove(onCell(browser, browser.cells.at(1)), to);
                    step = Step::Dragging;
                } else {
                    fileManager = startFileManager({1500, 1100}, outside);
                    step = Step::SourceShown;
                }
                return false;
            case Step::SourceShown: {
                const QString shown = lineFrom(*fileManager, "shown");
                if (shown.isEmpty())
                    return false;
                EXPECT_TRUE(pressTheFileManager(shown, QPoint(1540, 1140)));
                step = Step::SourcePressed;
                return false;
            }
            case Step::SourcePressed:
                if (lineFrom(*fileManager, "pressed").isEmpty())
                    return false;
                hand.moveInSteps(QPoint(1540, 1140), to);
                step = Step::Dragging;
                return false;
            case Step::Dragging:
                if (!seenByTheCanvas()) {
                    if (round.source == Source::FileManager)
                        hand.hover();
                    return false;
                }
                if (hand.moving())
                    return false;
                moveOnAndRelease(to);
                step = Step::Dropped;
                // The moment is looked for at every turn: a drop's steps
                // let the window answer between them, however short.
                poll->everyTurn();
                return false;
            case Step::Dropped:
                if (!theMoment())
                    return false;
                quitting = true;
                EXPECT_TRUE(RealDisplay::type("ctrl+q"));
                step = Step::Typed;
                // The quit reaches the window here, in the middle of the
                // drop's step, not once it is over.
                if (round.moment == Moment::PutOnTheSpread || round.moment == Moment::Recorded) {
                    EXPECT_TRUE(RealDisplay::waitFor([&] { return bool(closeAsked); }, Patience::kMs));
                }
                return true;
            case Step::Typed:
                return true;
            }
            return true;
        });
        const int code = runUntilTheProgramEnds([] {});
        const Step reached = step;
        closeAsked = true;

        EXPECT_EQ(reached, Step::Typed) << "the drop never came to its moment";
        EXPECT_EQ(code, 0) << "the program went on after the quit";
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className() << " stayed on show";
        EXPECT_EQ(told.filter(QStringLiteral("Would you like to save")).size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(toldDuringQuit.isEmpty())
            << "put to the photographer during the quit: " << toldDuringQuit.join(" | ").toStdString();
        // Saved as it stood before the drop: its change kept, nothing of
        // the drop in it.
        EXPECT_EQ(groupsOf(albumFile), (QList<QPair<int, double>>{{1, 130.0}}));
        // And the window's design is as it was (a drop put back gives the
        // spread groups of their own).
        ASSERT_EQ(spread->ZeelGroups.size(), 1);
        EXPECT_EQ(spread->ZeelGroups.first()->itemCount(), 1);
        // Its undo history too: the undone move is still there to redo.
        EXPECT_EQ(undoLabels(*spread).join(" | ").toStdString(), historyBefore.join(" | ").toStdString());
        EXPECT_EQ(spread->CurrentStateIndex, shownBefore);
        EXPECT_TRUE(app.waitForTheLastWork(kLastWorkMs)) << "the work of the drop held the process's end";
        endRound();
        resetProgram(app);
        startProgram();
    }
}

// A second drop from a file manager while the first drop's photos are read:
// the window takes no drop then, and the file manager is told so (its drag
// goes back, its files stay where they are), and the photographer why, once
// the first drop has ended. It was told the drop was done while no window
// had seen it, and the photos it brought were on no spread, in no strip and
// named nowhere.
TEST_F(DragQuit, ADropWhileAnotherIsReadIsRefusedAndNoPhotoGoesUnaccounted)
{
    quitting = false;
    closeAsked = false; // the first drop's reads wait until this is set
    const QStringList strip = writePhotos("Shoot", "p", kInStrip);
    const QStringList first = writePhotos("Card", "f", 20);
    const QStringList second = writePhotos("Card2", "s", 3);
    ccZeel* editor = openOneGroupAlbum(strip);
    ASSERT_TRUE(editor);
    WindowMain* window = app.wm;
    const SpreadPtr spread = editor->currentSpread;
    const ZeelGroupPtr group = spread->ZeelGroups.first();
    const QPoint onTheGroup = onTheFirstPhoto(*editor);
    const QPoint beside = onScreen(*editor, QPointF(spread->spreadRTWidth * 5 / 6, spread->spreadRTHeight / 2));
    holdReadsUntilTheClose();

    enum class Step {
        Start,
        FirstShown,
        FirstPressed,
        FirstDragging,
        FirstRead,
        SecondShown,
        SecondPressed,
        SecondMoved,
        SecondLetGo,
        Done
    };
    Step step = Step::Start;
    QProcess* fromFirst = nullptr;
    QProcess* fromSecond = nullptr;
    Hand firstHand;
    QProcess hand; // the pointer's moves of the second drag
    QString secondEnded;
    Poll poll(app, [&] {
        switch (step) {
        case Step::Start:
            if (!RealDisplay::hasTheKeyboard(window))
                return false;
            fromFirst = startFileManager({1500, 1100}, first);
            step = Step::FirstShown;
            return false;
        case Step::FirstShown: {
            const QString shown = lineFrom(*fromFirst, "shown");
            if (shown.isEmpty())
                return false;
            EXPECT_TRUE(pressTheFileManager(shown, QPoint(1540, 1140)));
            step = Step::FirstPressed;
            return false;
        }
        case Step::FirstPressed:
            if (lineFrom(*fromFirst, "pressed").isEmpty())
                return false;
            firstHand.moveInSteps(QPoint(1540, 1140), onTheGroup);
            step = Step::FirstDragging;
            return false;
        case Step::FirstDragging:
            if (!group->dragHoverAddImage) {
                firstHand.hover();
                return false;
            }
            if (firstHand.moving())
                return false;
            moveOnAndRelease(onTheGroup);
            step = Step::FirstRead;
            return false;
        case Step::FirstRead:
            if (!editor->inMouseDrop || held == 0)
                return false;
            fromSecond = startFileManager({1500, 900}, second);
            step = Step::SecondShown;
            return false;
        case Step::SecondShown: {
            const QString shown = lineFrom(*fromSecond, "shown");
            if (shown.isEmpty())
                return false;
            EXPECT_TRUE(pressTheFileManager(shown, QPoint(1540, 940)));
            step = Step::SecondPressed;
            return false;
        }
        case Step::SecondPressed:
            if (lineFrom(*fromSecond, "pressed").isEmpty())
                return false;
            hand.start("xdotool", movesInSteps(QPoint(1540, 940), beside));
            step = Step::SecondMoved;
            return false;
        case Step::SecondMoved:
            if (hand.state() != QProcess::NotRunning)
                return false;
            moveOnAndRelease(beside);
            step = Step::SecondLetGo;
            return false;
        case Step::SecondLetGo:
            secondEnded = lineFrom(*fromSecond, "ended");
            if (secondEnded.isEmpty())
                return false;
            closeAsked = true; // the first drop's photos come in
            step = Step::Done;
            return true;
        case Step::Done:
            return true;
        }
        return true;
    });
    ASSERT_TRUE(RealDisplay::waitFor([&] { return step == Step::Done; }, Patience::kMs)) << "stopped before its step "
                                                                                 << int(step);
    ASSERT_TRUE(RealDisplay::waitFor([&] { return !editor->inMouseDrop && DropLater::underWay() == 0; }, Patience::kMs));

    EXPECT_EQ(secondEnded.toStdString(), "ended refused") << "the file manager was told its drop was taken";
    // The first drop whole, nothing of the second anywhere.
    EXPECT_EQ(group->itemCount(), 1 + first.size());
    EXPECT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(editor->ImageBrowser1()->cellCount(), kInStrip + first.size());
    EXPECT_TRUE(RealDisplay::waitFor([&] { return !told.isEmpty(); }));
    EXPECT_EQ(told, QStringList{DropGate::refusedText()});
}

// A second drag while a drop is under way, whatever the first came from
// and whatever moment it is at (its files imported into the strip, its
// photos read): the window refuses it before anything of it is read, the
// file manager is told its drop was not made, and the photographer is told
// why, once, when the first drop has ended (once for two such drags too).
// A drag refused meanwhile that is moved and let go once the first drop has
// ended is a drop of its own: its own group where it was let go, and its
// own message naming its damaged files.
TEST_F(DragQuit, ASecondDragDuringADropIsRefusedFromEverySourceAndToldWhyOnce)
{
    enum class Held { Reads, Decodes };
    const struct {
        const char* name;
        Source first;
        Held held;
        int refusedDrags;  // let go while the first drop is under way
        bool letGoAfterIt; // one more hovers until the first has ended
    } rounds[] = {
        {"out of the strip, its photos read", Source::Strip, Held::Reads, 1, false},
        {"from the file manager, its photos read, two drags", Source::FileManager, Held::Reads, 2, false},
        {"from the file manager, its files imported", Source::FileManager, Held::Decodes, 1, false},
        {"out of the strip, let go once it has ended", Source::Strip, Held::Reads, 0, true},
        {"from the file manager, let go once it has ended", Source::FileManager, Held::Reads, 0, true},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        quitting = false;
        told.clear();
        held = 0;
        closeAsked = false; // the first drop waits until this is set
        const QStringList strip = writePhotos("Shoot", "p", kInStrip);
        const QStringList first = round.first == Source::FileManager ? writePhotos("Card", "f", 20) : QStringList();
        const QString folder = home.path() + "/Card2";
        const QStringList good = writePhotos("Card2", "s", 4);
        // Two files of the folder give no picture: one is text, one empty.
        const QStringList damaged{folder + "/t0.jpg", folder + "/t1.jpg"};
        ASSERT_TRUE(AlbumTestParts::writeTextFile(damaged.at(0), "no picture here"));
        ASSERT_TRUE(AlbumTestParts::writeTextFile(damaged.at(1), QString()));
        ccZeel* editor = openOneGroupAlbum(strip);
        ASSERT_TRUE(editor);
        WindowMain* window = app.wm;
        const SpreadPtr spread = editor->currentSpread;
        ImageBrowser& browser = *editor->ImageBrowser1();
        const ZeelGroupPtr group = spread->ZeelGroups.first();
        const QPoint onTheGroup = onTheFirstPhoto(*editor);
        const QPoint onTheRightPage =
            onScreen(*editor, QPointF(spread->spreadRTWidth * 5 / 6, spread->spreadRTHeight / 2));
        const qsizetype firstCount = round.first == Source::Strip ? strip.size() : first.size();
        if (round.held == Held::Reads)
            holdReadsUntilTheClose();
        else
            holdDecodesUntilTheClose();
        const auto firstUnderWay = [&] {
            return held > 0 && (round.held == Held::Decodes ? browser.importing() : editor->inMouseDrop);
        };

        enum class Step { Start, FirstShown, FirstPressed, FirstDragging, FirstHeld, SecondShown, SecondPressed,
                          SecondMoving, SecondLetGo, FirstEnds, Done };
        Step step = Step::Start;
        QProcess* fromFirst = nullptr;
        QProcess* fromSecond = nullptr;
        Hand firstHand;
        QProcess hand; // the pointer's moves of a second drag
        QString secondWindow; // the second file manager's "shown" line
        QStringList secondEnded;
        int secondDrags = 0;
        const int drags = round.refusedDrags + (round.letGoAfterIt ? 1 : 0);
        Poll poll(app, [&] {
            switch (step) {
            case Step::Start:
                if (!RealDisplay::hasTheKeyboard(window))
                    return false;
                fromSecond = startFileManager({1500, 900}, {folder});
                if (round.first == Source::Strip) {
                    browser.selectAll();
                    const QPoint cell = onCell(browser, browser.cells.at(1));
                    EXPECT_TRUE(RealDisplay::pointer({QStringLiteral("mousemove --sync %1 %2").arg(cell.x()).arg(cell.y()),
                                                      QStringLiteral("mousedown 1")}));
                    firstHand.moveInSteps(cell, onTheGroup);
                    step = Step::FirstDragging;
                } else {
                    fromFirst = startFileManager({1500, 1100}, first);
                    step = Step::FirstShown;
                }
                return false;
            case Step::FirstShown: {
                const QString shown = lineFrom(*fromFirst, "shown");
                if (shown.isEmpty())
                    return false;
                EXPECT_TRUE(pressTheFileManager(shown, QPoint(1540, 1140)));
                step = Step::FirstPressed;
                return false;
            }
            case Step::FirstPressed:
                if (lineFrom(*fromFirst, "pressed").isEmpty())
                    return false;
                firstHand.moveInSteps(QPoint(1540, 1140), onTheGroup);
                step = Step::FirstDragging;
                return false;
            case Step::FirstDragging:
                if (!group->dragHoverAddImage) {
                    firstHand.hover();
                    return false;
                }
                if (firstHand.moving())
                    return false;
                moveOnAndRelease(onTheGroup);
                step = Step::FirstHeld;
                return false;
            case Step::FirstHeld:
                if (!firstUnderWay())
                    return false;
                step = Step::SecondShown;
                return false;
            case Step::SecondShown:
                if (secondWindow.isEmpty())
                    secondWindow = lineFrom(*fromSecond, "shown");
                if (secondWindow.isEmpty())
                    return false;
                ++secondDrags;
                EXPECT_TRUE(pressTheFileManager(secondWindow, QPoint(1540, 940)));
                step = Step::SecondPressed;
                return false;
            case Step::SecondPressed:
                if (lineFrom(*fromSecond, "pressed").isEmpty())
                    return false;
                hand.start("xdotool", movesInSteps(QPoint(1540, 940), onTheRightPage));
                step = Step::SecondMoving;
                return false;
            case Step::SecondMoving:
                if (hand.state() != QProcess::NotRunning)
                    return false;
                EXPECT_TRUE(firstUnderWay()) << "the first drop ended before the second drag was over the window";
                if (round.letGoAfterIt && secondDrags == drags) {
                    closeAsked = true; // the first drop goes on to its end
                    step = Step::FirstEnds;
                    return false;
                }
                moveOnAndRelease(onTheRightPage);
                step = Step::SecondLetGo;
                return false;
            case Step::FirstEnds:
                if (editor->inMouseDrop || DropLater::underWay() > 0)
                    return false;
                // Moved on a little and let go.
                QProcess::startDetached("xdotool", {"mousemove", QString::number(onTheRightPage.x() + 3),
                                                    QString::number(onTheRightPage.y() + 3), "sleep", "0.1",
                                                    "mousemove", QString::number(onTheRightPage.x() + 6),
                                                    QString::number(onTheRightPage.y() + 6), "sleep", "0.1",
                                                    "mouseup", "1"});
                step = Step::SecondLetGo;
                return false;
            case Step::SecondLetGo: {
                const QString ended = lineFrom(*fromSecond, "ended");
                if (ended.isEmpty())
                    return false;
                secondEnded << ended;
                if (secondDrags < drags) {
                    step = Step::SecondShown;
                    return false;
                }
                closeAsked = true; // the first drop's photos come in
                step = Step::Done;
                return true;
            }
            case Step::Done:
                return true;
            }
            return true;
        });
        ASSERT_TRUE(RealDisplay::waitFor([&] { return step == Step::Done; }, Patience::kMs))
            << "stopped before its step " << int(step);
        ASSERT_TRUE(RealDisplay::waitFor([&] { return !editor->inMouseDrop && DropLater::underWay() == 0; }, Patience::kMs));

        const QString refused = DropGate::refusedText();
        const QString notAdded = QStringLiteral("of the 6 photos dropped were not added");
        if (round.letGoAfterIt) {
            EXPECT_EQ(secondEnded, QStringList{"ended dropped"});
            // Its own group, on the right page where it was let go, and
            // its own message naming the two files that gave no picture.
            ASSERT_TRUE(RealDisplay::waitFor([&] { return spread->ZeelGroups.size() == 2; }))
                << spread->ZeelGroups.size() << " groups";
            const ZeelGroup& own = *spread->ZeelGroups.last();
            EXPECT_EQ(own.itemCount(), good.size());
            EXPECT_GE(own.left, window->currentProject->Width() / 2 - 1);
            ASSERT_TRUE(RealDisplay::waitFor([&] { return !told.filter(notAdded).isEmpty(); }))
                << told.join(" | ").toStdString();
            const QStringList message = told.filter(notAdded);
            ASSERT_EQ(message.size(), 1) << told.join(" | ").toStdString();
            EXPECT_TRUE(message.first().startsWith(QStringLiteral("2 of the 6"))) << message.first().toStdString();
            for (const QString& file : damaged)
                EXPECT_TRUE(message.first().contains(QFileInfo(file).fileName())) << message.first().toStdString();
            EXPECT_EQ(browser.cellCount(), strip.size() + first.size() + good.size());
            EXPECT_FALSE(told.contains(refused)) << told.join(" | ").toStdString();
        } else {
            EXPECT_EQ(secondEnded, QStringList(QList<QString>(drags, QStringLiteral("ended refused"))))
                << "the file manager was told its drop was taken";
            EXPECT_TRUE(RealDisplay::waitFor([&] { return told.contains(refused); })) << told.join(" | ").toStdString();
            EXPECT_EQ(told.count(refused), 1) << told.join(" | ").toStdString();
            EXPECT_TRUE(told.filter(notAdded).isEmpty()) << told.join(" | ").toStdString();
            EXPECT_EQ(spread->ZeelGroups.size(), 1);
            EXPECT_EQ(browser.cellCount(), strip.size() + first.size());
        }
        // The first drop whole.
        EXPECT_EQ(group->itemCount(), 1 + firstCount);
        endRound();
        resetProgram(app);
        startProgram();
    }
}

// The quit keys while a drop's photos are read, the quit taken back at its
// question (Cancel): the drop goes on, and the quit keys pressed again quit.
// They were taken by the hold on the window's input and went nowhere, for as
// long as the drop lasted.
TEST_F(DragQuit, AQuitTakenBackWhileADropIsReadCanBeGivenAgain)
{
    closeAsked = false; // the drop's reads wait until this is set
    const QStringList strip = writePhotos("Shoot", "p", kInStrip);
    const QStringList dropped = writePhotos("Card", "f", 20);
    ccZeel* editor = openOneGroupAlbum(strip);
    ASSERT_TRUE(editor);
    WindowMain* window = app.wm;
    const SpreadPtr spread = editor->currentSpread;
    const ZeelGroupPtr group = spread->ZeelGroups.first();
    // A change the quit asks about.
    group->left = 130;
    ModuleUndoRedo::AddState(spread.get(), QStringLiteral("Move"));
    ASSERT_TRUE(window->hasUnsavedChanges());
    const QPoint onTheGroup = onTheFirstPhoto(*editor);
    holdReadsUntilTheClose();
    int questions = 0;
    Answers::setTestHook([&](const Question& q) {
        told << q.text;
        Answer answer{true, 0, {}};
        // Cancel, then Don't Save.
        if (q.kind == Question::Kind::Buttons && q.text.startsWith("Would you like to save"))
            answer.button = ++questions == 1 ? 2 : 1;
        return answer;
    });

    enum class Step { Start, Shown, Pressed, Dragging, Read, FirstQuit, Done };
    Step step = Step::Start;
    QProcess* fromFiles = nullptr;
    Hand hand;
    Poll poll(app, [&] {
        switch (step) {
        case Step::Start:
            if (!RealDisplay::hasTheKeyboard(window))
                return false;
            fromFiles = startFileManager({1500, 1100}, dropped);
            step = Step::Shown;
            return false;
        case Step::Shown: {
            const QString shown = lineFrom(*fromFiles, "shown");
            if (shown.isEmpty())
                return false;
            EXPECT_TRUE(pressTheFileManager(shown, QPoint(1540, 1140)));
            step = Step::Pressed;
            return false;
        }
        case Step::Pressed:
            if (lineFrom(*fromFiles, "pressed").isEmpty())
                return false;
            hand.moveInSteps(QPoint(1540, 1140), onTheGroup);
            step = Step::Dragging;
            return false;
        case Step::Dragging:
            if (!group->dragHoverAddImage) {
                hand.hover();
                return false;
            }
            if (hand.moving())
                return false;
            moveOnAndRelease(onTheGroup);
            step = Step::Read;
            return false;
        case Step::Read:
            if (!editor->inMouseDrop || held == 0 || !RealDisplay::hasTheKeyboard(window))
                return false;
            quitting = true;
            EXPECT_TRUE(RealDisplay::type("ctrl+q"));
            step = Step::FirstQuit;
            return false;
        case Step::FirstQuit:
            // Taken back: the drop still reads its photos.
            if (questions < 1 || Answers::quitUnderWay() || Answers::openNow() > 0
                || !RealDisplay::hasTheKeyboard(window))
                return false;
            EXPECT_TRUE(editor->inMouseDrop);
            EXPECT_TRUE(RealDisplay::type("ctrl+q"));
            // The keys are read before the photos come in.
            EXPECT_TRUE(RealDisplay::inputTaken(window));
            closeAsked = true;
            step = Step::Done;
            return true;
        default:
            return true;
        }
    });
    const int code = runUntilTheProgramEnds([] {});
    closeAsked = true;
    EXPECT_EQ(step, Step::Done) << "stopped before its step " << int(step);
    EXPECT_EQ(code, 0) << "the quit keys pressed again went nowhere";
    EXPECT_EQ(questions, 2) << told.join(" | ").toStdString();
    EXPECT_TRUE(app.waitForTheLastWork(kLastWorkMs));
    Answers::setTestHook({});
}

} // namespace

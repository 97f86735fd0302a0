// A photographer double-clicks an album while the running program asks a
// question, shows a box, renders or is still starting: the album is handed
// over by a real later start (OneProgram, on a thread of its own) to the
// real program, whose boxes are the real ones, answered by clicking their
// buttons. The album waits until nothing holds it and then opens, or the
// later start runs itself once the program has ended; a question never
// outlives the album it is about.
#include "AlbumTestParts.h"
#include "support/Patience.h"
#include "ProgramReset.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/ProgramFolder.h"
#include "editor/ccZeel.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/ProjectOpenRead.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/ZeelDriver.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "shell/InstanceLock.h"
#include "shell/OneProgram.h"
#include "shell/ZSMsgBoxWindow.h"
#include "suppliers/SupplierPreferences.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QMutex>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::waitFor;
using AlbumTestParts::writeTextFile;

// The program's boxes on show (its message box and its question box).
QList<QDialog*> boxesOnShow()
{
    QList<QDialog*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(widget);
            box && box->isVisible() && (qobject_cast<QMessageBox*>(box) || qobject_cast<ZSMsgBoxWindow*>(box)))
            boxes << box;
    return boxes;
}

QString textOf(QDialog* box)
{
    if (auto* question = qobject_cast<QMessageBox*>(box))
        return question->text();
    if (auto* message = qobject_cast<ZSMsgBoxWindow*>(box))
        return message->Label1->text();
    return QString();
}

// The box on show whose text starts so, or none.
QDialog* boxSaying(const QString& start)
{
    for (QDialog* box : boxesOnShow())
        if (textOf(box).startsWith(start))
            return box;
    return nullptr;
}

// Clicks the button of that caption ("Yes", "No", "OK" on the message box).
void press(QDialog* box, const QString& caption)
{
    ASSERT_TRUE(box) << caption.toStdString();
    if (auto* question = qobject_cast<QMessageBox*>(box)) {
        for (QAbstractButton* button : question->buttons())
            if (button->text() == caption)
                return button->click();
        FAIL() << "no button " << caption.toStdString();
    }
    auto* message = qobject_cast<ZSMsgBoxWindow*>(box);
    ASSERT_TRUE(message);
    if (caption == "No")
        message->WQButtonNo_Action();
    else if (caption == "Yes")
        message->WQButtonYes_Action();
    else
        message->WQButtonOK_Action();
}

// Clicks the button whose caption starts so.
void pressStartingWith(QDialog* box, const QString& start)
{
    auto* question = qobject_cast<QMessageBox*>(box);
    ASSERT_TRUE(question) << start.toStdString();
    for (QAbstractButton* button : question->buttons())
        if (button->text().startsWith(start))
            return button->click();
    FAIL() << "no button " << start.toStdString();
}

// The file dialog on show, if any.
QFileDialog* fileDialogOnShow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Counts the reads of album files for opening, by file name.
class CountedReads {
public:
    CountedReads()
    {
        ProjectOpening::installReader([counts = m_counts](FolvaneProject& album, const QString& path) {
            {
                QMutexLocker lock(&counts->mutex);
                counts->names << QFileInfo(path).fileName();
            }
            return album.LoadProjectFromFile(path, false);
        });
    }
    ~CountedReads() { ProjectOpening::installReader({}); }
    int of(const QString& name) const
    {
        QMutexLocker lock(&m_counts->mutex);
        return int(m_counts->names.count(name));
    }

private:
    struct Counts {
        QMutex mutex;
        QStringList names;
    };
    std::shared_ptr<Counts> m_counts = std::make_shared<Counts>();
};

const QString kAboutLee = QStringLiteral("Would you like to save the current project : Lee?");
const QString kAboutLong = QStringLiteral("Would you like to save the current project : Long?");

// Steps a photographer takes, each once the program shows what it waits
// for. Each step's action is posted to the event loop: a box it opens runs
// its own loop, inside which the next steps are waited for and taken (as a
// person clicks in a box while the program waits beneath it). Past the
// limit every box on show is closed, so that the test ends and says which
// step never came.
class Steps {
public:
    Steps& when(std::string what, std::function<bool()> ready, std::function<void()> act = {})
    {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
        return *this;
    }

    ::testing::AssertionResult run(int limitMs = 90000)
    {
        size_t next = 0;
        size_t acted = 0;
        bool gaveUp = false;
        QElapsedTimer clock;
        clock.start();
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (gaveUp || clock.elapsed() > limitMs) {
                gaveUp = true;
                for (QDialog* box : boxesOnShow())
                    box->done(QDialog::Rejected);
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                        static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
                return;
            }
            if (next == m_steps.size() || !m_steps[next].ready())
                return;
            const Step& step = m_steps[next++];
            QTimer::singleShot(0, qApp, [&acted, act = step.act] {
                if (act)
                    act();
                ++acted;
            });
        });
        tick.start();
        waitFor([&] { return acted == m_steps.size() || (gaveUp && boxesOnShow().isEmpty()); }, limitMs + 60000);
        tick.stop();
        if (acted == m_steps.size() && !gaveUp)
            return ::testing::AssertionSuccess();
        if (next < m_steps.size())
            return ::testing::AssertionFailure() << "never came: " << m_steps[next].what;
        return ::testing::AssertionFailure() << "a box stayed after: " << m_steps.back().what;
    }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> m_steps;
};

// A second start of the program with these albums, as a double-click makes
// one; it runs on its own thread until it has its answer. The thread is a
// QThread, as a start's main thread is: its local socket has the event
// dispatcher Qt's sockets need.
class LaterStart {
public:
    explicit LaterStart(const QStringList& files, OneProgram::Limits limits = {})
        : m_state(std::make_shared<State>())
        , m_thread(QThread::create([state = m_state, files, limits] {
              state->start = OneProgram::begin(files, limits);
              state->done = true;
          }))
    {
        m_thread->start();
    }
    // One still waiting when the test ends (it failed) is left to the end
    // of the process.
    ~LaterStart()
    {
        if (done())
            m_thread->wait();
        else
            m_thread.release();
    }
    bool done() const { return m_state->done.load(); }
    OneProgram::Start::Kind kind() const { return m_state->start.kind; }
    QString problem() const { return m_state->start.problem; }

private:
    struct State {
        std::atomic<bool> done{false};
        OneProgram::Start start;
    };
    std::shared_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
};

const char* kindName(OneProgram::Start::Kind kind)
{
    switch (kind) {
    case OneProgram::Start::Kind::Run:
        return "runs itself";
    case OneProgram::Start::Kind::HandedOver:
        return "handed over";
    case OneProgram::Start::Kind::Refused:
        return "refused";
    }
    return "?";
}

class HandOver : public ::testing::Test {
protected:
    HandOver() : app(*App::instance()) {}

    void SetUp() override
    {
        // The real boxes: nothing answers them but the clicks below.
        Answers::setTestHook({});
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        // This process is the running program: it holds the folder's lock.
        InstanceLock::Attempt attempt = InstanceLock::tryTake(ProgramFolder::path());
        ASSERT_EQ(attempt.outcome, InstanceLock::Outcome::Taken) << attempt.problem.toStdString();
        lock = std::move(attempt.lock);
        app.listenForLaterStarts();
        five = writeAlbum("Five", 2);
        fiveBytes = bytesOf(five);
    }

    void TearDown() override
    {
        // The program ends (a later start still waiting is told so) and its
        // lock goes with it, so that every later start has its answer.
        if (app.wm && app.wm->isVisible()) {
            if (app.wm->currentProject) {
                app.wm->currentProject->changes.wasSavedNSynched = true;
                app.wm->currentProject->settleChanges();
            }
            app.wm->close();
        }
        lock.reset();
        if (later)
            waitFor([this] { return later->done(); }, Patience::kMs);
        later.reset();
        resetProgram(app);
        app.openByDoubleClick = false;
        app.doubleclickFolderItem.clear();
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // An album of `spreads` spreads, saved; each with one photo of that size
    // when one is given.
    QString writeAlbum(const QString& name, int spreads, QSize photoSize = QSize())
    {
        const QString file = home.path() + "/Albums/" + name + ".Folvane";
        if (photoSize.isEmpty()) {
            EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, QList<QStringList>(spreads))));
            return file;
        }
        const QString photo = home.path() + "/Shoot/" + name + ".jpg";
        QDir().mkpath(home.path() + "/Shoot");
        AlbumTestParts::gradientPhoto(photoSize.width(), photoSize.height(), 1).save(photo, "JPEG");
        const QString group =
            QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"600\" "
                           "UniqueId=\"g%1\"><layer pictureCropHeight=\"%3\" pictureCropLeft=\"0\" "
                           "pictureCropTop=\"0\" pictureCropWidth=\"%4\" zoomValue=\"100\" "
                           "pictureImagePath=\"%2\"/></zeelgroup>");
        QList<QStringList> all;
        for (int s = 0; s < spreads; ++s)
            all << QStringList{group.arg(s).arg(photo.toHtmlEscaped()).arg(photoSize.height()).arg(photoSize.width())};
        EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, all)));
        return file;
    }

    WindowMain* openMainWindow()
    {
        app.createMainWindow();
        EXPECT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
        return app.wm;
    }

    // The album open in the window, at rest.
    bool openAlbum(WindowMain& window, const QString& file)
    {
        window.OpenRecentProject(file);
        return window.currentProject && AlbumTestParts::waitForEditorAtRest(window.CCZeel1());
    }

    // "Lee": never saved, and changed.
    void openLee(WindowMain& window)
    {
        ASSERT_TRUE(openAlbum(window, writeAlbum("Lee", 2)));
        window.currentProject->vqp.clear();
        window.currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
        window.currentProject->changes.wasSavedNSynched = false;
        ASSERT_TRUE(window.hasUnsavedChanges());
        ASSERT_EQ(window.currentProject->Name, "Lee");
    }

    void handOver(const QStringList& files, OneProgram::Limits limits = {})
    {
        later = std::make_unique<LaterStart>(files, limits);
    }

    // The program has taken the hand-over and holds it (a second box on
    // show means it did not hold it).
    bool heldOrStacked() const { return app.handOversHeld() > 0 || boxesOnShow().size() > 1 || later->done(); }

    QString albumOnShow() const
    {
        return app.wm && app.wm->currentProject ? app.wm->currentProject->Name : QString();
    }

public:
    TempHome home;
    App& app;
    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<LaterStart> later;
    QString five;
    QByteArray fiveBytes;
};

// Quit with "Lee" unsaved: the question shows. Five is double-clicked: it
// waits, and no second question stacks up. Cancel: the quit is off, Five
// opens, asking about Lee once more (Don't Save). Don't Save: the program
// ends, and the later start runs in its place with Five. Five's file is
// never written, whatever was answered.
TEST_F(HandOver, AnAlbumHandedOverWhileTheQuitAsksAboutAnotherWaitsForTheAnswer)
{
    for (const char* answer : {"Cancel", "Don't Save"}) {
        SCOPED_TRACE(answer);
        WindowMain* window = openMainWindow();
        ASSERT_TRUE(window);
        openLee(*window);
        const bool cancel = QString(answer) == "Cancel";
        Steps steps;
        steps.when("the quit", [] { return true; },
                   [window] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); })
            .when("the quit's question", [] { return boxSaying(kAboutLee) != nullptr; },
                  [this] { handOver({five}); })
            .when("the hand-over taken", [this] { return heldOrStacked(); },
                  [this, answer] {
                      EXPECT_EQ(boxesOnShow().size(), 1) << "a second question stacked up";
                      EXPECT_FALSE(later->done()) << "the later start ended while its album waited: "
                                                  << kindName(later->kind());
                      EXPECT_EQ(albumOnShow(), "Lee");
                      // The box on top, should there be two.
                      press(qobject_cast<QDialog*>(QApplication::activeModalWidget()), answer);
                  });
        if (cancel) {
            // Five's opening asks about Lee: the album on show, still Lee.
            steps.when("Five's opening asks about Lee", [] { return boxSaying(kAboutLee) != nullptr; },
                       [this] {
                           EXPECT_EQ(boxesOnShow().size(), 1);
                           EXPECT_EQ(albumOnShow(), "Lee");
                           press(boxSaying(kAboutLee), "Don't Save");
                       });
        } else {
            // The program ends; once its process has gone (its lock with it)
            // the later start runs.
            steps.when("the program ends", [this] { return app.ending(); }, [this] { lock.reset(); });
        }
        steps.when("the later start's answer", [this] { return later->done(); });
        ASSERT_TRUE(steps.run());

        EXPECT_TRUE(boxesOnShow().isEmpty());
        if (cancel) {
            EXPECT_EQ(later->kind(), OneProgram::Start::Kind::HandedOver) << later->problem().toStdString();
            EXPECT_EQ(albumOnShow(), "Five");
            EXPECT_TRUE(window->isVisible());
        } else {
            EXPECT_EQ(later->kind(), OneProgram::Start::Kind::Run)
                << kindName(later->kind()) << ": " << later->problem().toStdString();
            EXPECT_FALSE(window->isVisible());
        }
        EXPECT_EQ(bytesOf(five), fiveBytes) << "Five.Folvane was written";
        TearDown();
        SetUp();
    }
}

// Another album's opening asks (its autosave copy found): Five is handed
// over meanwhile; it is neither dropped nor opened under the question, but
// opened once the question is answered and that album is open.
TEST_F(HandOver, AnAlbumHandedOverWhileABoxShowsOpensOnceItIsAnswered)
{
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    const QString one = writeAlbum("One", 2);
    ASSERT_TRUE(QFile::copy(one, home.path() + "/Albums/One autosave.Folvane"));
    const QString found = QStringLiteral("We found an unsaved version of this project.");
    Steps steps;
    steps.when("One's opening", [] { return true; }, [window, one] { window->OpenRecentProject(one); })
        .when("the question about One's copy", [&] { return boxSaying(found) != nullptr; },
              [this] { handOver({five}); })
        .when("the hand-over taken", [this] { return heldOrStacked(); },
              [&] {
                  EXPECT_FALSE(later->done()) << "the later start ended, " << kindName(later->kind())
                                              << ", and Five was never opened";
                  EXPECT_EQ(boxesOnShow().size(), 1);
                  press(boxSaying(found), "No");
              })
        // Handed over, Five asks about One, changed or not.
        .when("Five's opening asks about One",
              [] { return boxSaying("Would you like to save the current project : One?") != nullptr; },
              [] { press(boxSaying("Would you like to save the current project : One?"), "Don't Save"); })
        .when("the later start's answer", [this] { return later->done(); });
    ASSERT_TRUE(steps.run());
    EXPECT_EQ(later->kind(), OneProgram::Start::Kind::HandedOver) << later->problem().toStdString();
    EXPECT_EQ(albumOnShow(), "Five");
    EXPECT_TRUE(boxesOnShow().isEmpty());
}

// A run renders the album: Five, handed over meanwhile, waits for the run
// to end (here: its Cancel) and then opens; the later start is answered
// only then.
TEST_F(HandOver, AnAlbumHandedOverDuringARunOpensOnceTheRunHasEnded)
{
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    // Enough spreads, and photos large enough, that the run is still at
    // work when the hand-over comes.
    ASSERT_TRUE(openAlbum(*window, writeAlbum("Long", 30, QSize(2400, 1600))));
    ZeelDriver* driver = window->zeelDriver();
    bool busyWhenTaken = false;
    Steps steps;
    steps.when("the run", [] { return true; }, [window] { emit window->CCZeel1()->WQButtonZeel()->Action(); })
        .when("the run at work", [driver] { return driver->busy(); }, [this] { handOver({five}); })
        .when("the hand-over taken", [this] { return heldOrStacked(); },
              [&] {
                  busyWhenTaken = driver->busy();
                  EXPECT_FALSE(later->done()) << "the later start ended, " << kindName(later->kind())
                                              << ", and Five was never opened";
                  EXPECT_EQ(albumOnShow(), "Long");
                  driver->cancel();
              })
        // Five's opening asks about the album on show when that has changed.
        .when("Five's opening", [this] { return boxSaying(kAboutLong) || later->done(); },
              [] {
                  if (QDialog* question = boxSaying(kAboutLong))
                      press(question, "Don't Save");
              })
        .when("the later start's answer", [this] { return later->done(); });
    ASSERT_TRUE(steps.run());
    EXPECT_TRUE(busyWhenTaken) << "the run had ended before the hand-over came: nothing was tried";
    EXPECT_FALSE(driver->busy());
    EXPECT_EQ(later->kind(), OneProgram::Start::Kind::HandedOver) << later->problem().toStdString();
    EXPECT_EQ(albumOnShow(), "Five");
}

// The program shows a box while it starts, before its window: a
// double-click meanwhile is taken at once and its album opens once the
// window is there; the later start neither gives up nor ends before.
TEST_F(HandOver, AnAlbumHandedOverWhileTheProgramStartsOpensOnceItsWindowIsThere)
{
    const QString notice = QStringLiteral("A word before the window");
    Steps steps;
    steps.when("the box at the start", [] { return true; }, [&] {
             Answers::notice(notice);
             openMainWindow();
         })
        .when("the box on show", [&] { return boxSaying(notice) != nullptr; },
              // A shorter wait than a start's 30 seconds: a program that
              // does not take the album gives its answer (none) sooner.
              [this] { handOver({five}, {5000, 60000, 50}); })
        .when("the hand-over taken", [this] { return app.handOversHeld() > 0 || later->done(); },
              [&] {
                  EXPECT_FALSE(later->done()) << kindName(later->kind()) << ": " << later->problem().toStdString();
                  press(boxSaying(notice), "OK");
              })
        .when("the later start's answer", [this] { return later->done(); });
    ASSERT_TRUE(steps.run());
    EXPECT_EQ(later->kind(), OneProgram::Start::Kind::HandedOver) << later->problem().toStdString();
    EXPECT_EQ(albumOnShow(), "Five");
}

// A question belongs to the album it names: when that album goes while it
// is asked (here another album takes its place from the new-album form),
// the question goes, and what it was asked for (closing the album) is not
// done to the album that came.
TEST_F(HandOver, AQuestionGoesWithTheAlbumItIsAbout)
{
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    openLee(*window);
    auto other = std::make_shared<FolvaneProject>();
    ASSERT_TRUE(other->LoadProjectFromFile(writeAlbum("Other", 2), false));
    Steps steps;
    steps.when("Close Project", [] { return true; }, [window] { window->CloseProject()->trigger(); })
        .when("its question", [] { return boxSaying(kAboutLee) != nullptr; },
              [window, other] { window->openCreatedAlbum(other); })
        .when("the question gone", [] { return boxesOnShow().isEmpty(); });
    ASSERT_TRUE(steps.run(30000));
    EXPECT_EQ(albumOnShow(), "Other") << "the question about Lee closed the album that came";
}

// File › Open shows its dialog when Five is double-clicked: the dialog's
// title says that Five waits for it. The photographer opens Jones 2 in the
// dialog instead and takes its autosave copy: Five then asks before it
// takes Jones 2's place, and Keep keeps Jones 2 while Open opens Five, once
// the save question about Jones 2 (asked of an album handed over, changed
// or not) is answered. The later start is answered either way.
TEST_F(HandOver, AnAlbumHandedOverDuringFileOpenSaysSoAndAsksBeforeItTakesThePlaceOfTheAlbumOpenedThere)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "Open" : "Keep");
        WindowMain* window = openMainWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(openAlbum(*window, writeAlbum("Jones", 2)));
        const QString jones2 = writeAlbum("Jones 2", 3);
        const QString copy = home.path() + "/Albums/Jones 2 autosave.Folvane";
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(jones2, copy));
        const QString found = QStringLiteral("We found an unsaved version of this project.");
        QString titleWhileHeld;
        Steps steps;
        steps.when("File > Open", [] { return true; }, [window] { window->Open()->trigger(); })
            .when("its dialog", [] { return fileDialogOnShow() != nullptr; }, [this] { handOver({five}); })
            .when("the hand-over taken", [this] { return heldOrStacked(); },
                  [&] {
                      EXPECT_FALSE(later->done()) << kindName(later->kind());
                      // The note is put in the title at the next look.
                      QFileDialog* dialog = fileDialogOnShow();
                      ASSERT_TRUE(dialog);
                      waitFor([dialog] { return dialog->windowTitle().contains("Five.Folvane"); }, 5000);
                      titleWhileHeld = dialog->windowTitle();
                      // Typed in, as a photographer does.
                      dialog->setDirectory(QFileInfo(jones2).absolutePath());
                      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                      ASSERT_TRUE(name);
                      name->setText(QFileInfo(jones2).fileName());
                      static_cast<QDialog*>(dialog)->accept();
                  })
            .when("Jones 2's autosave copy", [&] { return boxSaying(found) != nullptr; },
                  [&] { press(boxSaying(found), "Yes"); })
            .when("Five asks before it takes Jones 2's place",
                  [this] { return boxSaying("Open \u201CFive\u201D in place of") || later->done(); },
                  [open] {
                      QDialog* question = boxSaying("Open \u201CFive\u201D in place of");
                      ASSERT_TRUE(question) << "Five took the place of Jones 2 unasked";
                      pressStartingWith(question, open ? "Open" : "Keep");
                  });
        if (open)
            steps.when("Five's opening asks about Jones 2",
                       [] { return boxSaying("Would you like to save the current project") != nullptr; },
                       [] { press(boxSaying("Would you like to save the current project"), "Don't Save"); });
        steps.when("the later start's answer", [this] { return later->done(); });
        ASSERT_TRUE(steps.run());
        EXPECT_TRUE(titleWhileHeld.contains("\u201CFive.Folvane\u201D opens once this window is closed"))
            << "the dialog's title while Five waited: " << titleWhileHeld.toStdString();
        EXPECT_EQ(later->kind(), OneProgram::Start::Kind::HandedOver) << later->problem().toStdString();
        ASSERT_TRUE(app.wm->currentProject);
        // (Jones 2 as its autosave copy had it.)
        const QString onShow = QFileInfo(app.wm->currentProject->vqp).completeBaseName();
        EXPECT_TRUE(open ? onShow == "Five" : onShow.startsWith("Jones 2")) << onShow.toStdString();
        EXPECT_FALSE(window->windowTitle().contains("Five.Folvane")) << window->windowTitle().toStdString();
        EXPECT_TRUE(boxesOnShow().isEmpty());
        TearDown();
        SetUp();
    }
}

// Five is double-clicked again and again, by many later starts: while it
// is on show it asks about itself once (the starts that come meanwhile are
// that one hand-over) and is read again once, after Don't Save; while a box
// holds it, it is read and opened once. Every later start is answered.
TEST_F(HandOver, HandOversOfTheAlbumOnShowOrOfOneThatWaitsAreOne)
{
    constexpr int kStarts = 24;
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(openAlbum(*window, five));
    const auto shown = window->currentProject;
    CountedReads reads;
    std::vector<std::unique_ptr<LaterStart>> starts;
    const auto allAnswered = [&] {
        return std::all_of(starts.begin(), starts.end(), [](const auto& start) { return start->done(); });
    };
    const QString aboutFive = QStringLiteral("Would you like to save the current project : Five?");
    {
        Steps steps;
        steps.when("Five handed over", [] { return true; },
                   [&] { starts.push_back(std::make_unique<LaterStart>(QStringList{five})); })
            .when("the question about Five", [&] { return boxSaying(aboutFive) != nullptr; },
                  [&] {
                      for (int i = 1; i < kStarts; ++i)
                          starts.push_back(std::make_unique<LaterStart>(QStringList{five}));
                  })
            .when("every start taken while it asks",
                  [&] { return starts.size() == size_t(kStarts) && app.laterStartsWaiting() >= kStarts; },
                  [&] {
                      EXPECT_EQ(boxesOnShow().size(), 1) << "a second question stacked up";
                      press(boxSaying(aboutFive), "Don't Save");
                  })
            .when("every later start's answer", allAnswered);
        ASSERT_TRUE(steps.run());
    }
    for (const auto& start : starts)
        EXPECT_EQ(start->kind(), OneProgram::Start::Kind::HandedOver) << start->problem().toStdString();
    EXPECT_EQ(reads.of("Five.Folvane"), 1) << "the album on show was not read again once";
    EXPECT_NE(window->currentProject, shown);
    EXPECT_EQ(albumOnShow(), "Five");
    EXPECT_EQ(bytesOf(five), fiveBytes) << "Don't Save wrote Five";

    // Lee, while a box holds the window.
    const QString lee = writeAlbum("Lee", 2);
    const QString notice = QStringLiteral("A word about the album");
    starts.clear();
    Steps steps;
    steps.when("a box", [] { return true; }, [&] { Answers::notice(notice); })
        .when("the box on show", [&] { return boxSaying(notice) != nullptr; },
              [&] {
                  for (int i = 0; i < kStarts; ++i)
                      starts.push_back(std::make_unique<LaterStart>(QStringList{lee}));
              })
        // Every start taken before the box is answered: one that came only
        // once Lee is on show would ask about Lee, a double-click after the
        // opening.
        .when("every hand-over taken",
              [&] {
                  return starts.size() == size_t(kStarts) && app.laterStartsWaiting() >= kStarts
                      && app.handOversHeld() > 0;
              },
              [&] {
                  EXPECT_EQ(app.handOversHeld(), 1) << "Lee waits once";
                  press(boxSaying(notice), "OK");
              })
        .when("Lee's opening asks about Five", [&] { return boxSaying(aboutFive) != nullptr; },
              [&] { press(boxSaying(aboutFive), "Don't Save"); })
        .when("every later start's answer", allAnswered);
    ASSERT_TRUE(steps.run());
    for (const auto& start : starts)
        EXPECT_EQ(start->kind(), OneProgram::Start::Kind::HandedOver) << start->problem().toStdString();
    EXPECT_EQ(reads.of("Lee.Folvane"), 1);
    EXPECT_EQ(albumOnShow(), "Lee");
}

} // namespace

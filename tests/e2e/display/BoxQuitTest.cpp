// A quit given while a box or a file dialog of the program is on show, on a
// real display with a window manager: the quit keys typed into it, or the
// main window's close box. The box takes its Cancel (what it was asked for
// does not happen), the quit goes on with its question about the album's
// changes, and the program's event loop ends.
#include "WorkWindowRounds.h"

#include "gallery/ui/PlainMessageBox.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "shell/AnswerPresenter.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace WorkWindowRounds;

class BoxQuit : public Fixture {};

// The command that puts up the box, from inside the event loop.
struct BoxCase {
    const char* name;
    std::function<void(WindowMain*)> open;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void trigger(WindowMain* window, const char* entry)
{
    if (QAction* action = window->menus()->item(QString::fromLatin1(entry)))
        action->trigger();
}

TEST_F(BoxQuit, AQuitWhileABoxOrADialogShowsTakesItsCancelAndEndsTheProgram)
{
    const BoxCase boxes[] = {
        {"File › Open's dialog", [](WindowMain* window) { trigger(window, "Open"); }},
        {"Save As's dialog", [](WindowMain* window) { trigger(window, "SaveAsProject"); }},
        {"Import's dialog", [](WindowMain* window) { trigger(window, "FileImport"); }},
        {"a notice", [](WindowMain*) { Answers::notice(QStringLiteral("The photo could not be read.")); }},
        {"a Yes/No box",
         [](WindowMain* window) {
             // Yes would delete the spread; the quit's answer changes nothing.
             if (Answers::yesNo(QStringLiteral("Are you sure you want to delete the spread?")))
                 window->currentProject->Spreads.removeFirst();
         }},
        {"a service's message box (Send To Gallery)",
         [](WindowMain* window) { PlainMessageBox::show(window, QStringLiteral("Please select a Gallery")); }},
        {"a question with buttons",
         [](WindowMain*) {
             Question q;
             q.kind = Question::Kind::Buttons;
             q.text = QStringLiteral("Replace the photos?");
             q.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
             Answers::ask(q);
         }},
    };
    for (const Path way : {Path::QuitKeys, Path::MainWindowCloseBox})
    for (const BoxCase& box : boxes) {
        SCOPED_TRACE(std::string(box.name) + ", " + pathName(way));
        WindowMain* window = openSavedAlbum();
        ASSERT_TRUE(window && window->currentProject);
        // A change the album's file would record: the quit asks about it.
        window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
        window->currentProject->changes.wasSavedNSynched = false;
        const QByteArray saved = fileBytes(albumFile);
        const qsizetype spreads = window->currentProject->Spreads.size();
        int saveQuestions = 0;
        QStringList shownAfterTheQuit;
        bool typed = false;
        // The real boxes and dialogs; the quit's own question is answered
        // Don't Save.
        Answers::setTestHook([&](const Question& q) {
            if (q.kind == Question::Kind::Buttons && q.text.startsWith("Would you like to save")) {
                ++saveQuestions;
                Answer dontSave;
                dontSave.accepted = true;
                dontSave.button = 1;
                return dontSave;
            }
            if (typed)
                shownAfterTheQuit << q.text;
            return AnswerPresenter::present(q);
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (typed || !shown || !RealDisplay::hasTheKeyboard(shown))
                return;
            typed = true;
            if (way == Path::QuitKeys)
                EXPECT_TRUE(RealDisplay::type("ctrl+q"));
            else
                RealDisplay::closeAsTheWindowManagerDoes(window);
        });
        poll.start(5);
        // The quit comes from the event loop once the box has returned to
        // what asked it, never inside the box: what showed it goes on with
        // its window still there.
        bool returnedBeforeTheEnd = false;
        const int code = runUntilTheProgramEnds([&] {
            box.open(window);
            returnedBeforeTheEnd = !Answers::programEnding();
        });
        poll.stop();
        EXPECT_TRUE(typed) << "the box never had the keyboard";
        EXPECT_EQ(code, 0) << "the program went on after the quit";
        EXPECT_TRUE(returnedBeforeTheEnd) << "the quit ran inside the box";
        EXPECT_EQ(saveQuestions, 1) << "the quit did not ask about the album's changes once";
        EXPECT_TRUE(shownAfterTheQuit.isEmpty())
            << "put up after the quit: " << shownAfterTheQuit.join(" | ").toStdString();
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className() << " stayed on show";
        EXPECT_EQ(fileBytes(albumFile), saved) << "Don't Save wrote the album";
        if (window)
            EXPECT_EQ(window->currentProject ? window->currentProject->Spreads.size() : spreads, spreads);
        EXPECT_EQ(QDir(home.path() + "/Albums").entryList(QDir::Files), QStringList{"Walk.Folvane"})
            << "the dialog's Cancel wrote a file";
        Answers::setTestHook({});
        resetProgram(app);
        startProgram();
    }
}

} // namespace

#pragma once
// Every modal box, question and file dialog of the program goes through this
// one hook, so tests can answer them and no test ever blocks on exec().
//
// The GUI installs the presenter (the real windows) at start; a test installs
// its own answerer. Without either, notices go to stderr and questions get
// their default answer.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

struct Question {
    enum class Kind {
        Notice,        // message box with OK (App.ZSMsgBox)
        YesNo,         // message box with Yes / No
        Buttons,       // a question with named buttons (e.g. Save / Don't Save / Cancel)
        OpenFile,      // choose an existing file
        OpenFiles,     // choose one or more existing files (Answer::paths)
        OpenFolder,    // choose a folder
        SaveFile,      // choose a file to write
        Colour,        // choose a colour (the modal colour picker)
    };
    Kind kind = Kind::Notice;
    QString text;          // the message, or the dialog's prompt
    QString explanation;   // the second line of a question, if any
    QStringList buttons;   // for Buttons: the captions, in order
    QString initialPath;   // for file dialogs: the folder or suggested file
    QString filter;        // for file dialogs: name filter
    bool alertIcon = true; // warning icon (true) or the program's icon
    QColor colour;         // for Colour: the colour the picker starts at
    QString title;         // for file dialogs: the window title, when not the prompt; a service box's title
    QString acceptCaption; // for file dialogs: the action button's caption, when set
    // For SaveFile: the extensions of the type written (".Folvane"). A name
    // chosen that ends in none of them gets the first, as the file type
    // gives it, so the file is found again under the filter that opens it.
    QStringList extensions;
    // The album the question is about: the one open when it is asked, unless
    // set. Once that album is gone the question goes too, unanswered
    // (Answer::withdrawn), however it is shown.
    const void* album = nullptr;
};

struct Answer {
    bool accepted = false; // Yes / OK / a file chosen
    int button = -1;       // for Buttons: the index chosen, -1 for cancel
    QString path;          // for file dialogs
    QColor colour;         // for Colour: the colour chosen
    QStringList paths;     // for OpenFiles: the files chosen, in order
    // The album the question was about went while it was asked: nothing was
    // answered (accepted false, button -1).
    bool withdrawn = false;
};

using Answerer = std::function<Answer(const Question&)>;

namespace Answers {
// The real windows. Set once by the application at start.
void setPresenter(Answerer presenter);
// A test's answerer; it takes precedence over the presenter. Pass {} to clear.
void setTestHook(Answerer hook);
// Asks. Must be called on the GUI thread (see MessageSink for workers).
Answer ask(const Question& question);
// As ask(), shown by `show` instead of the hook or the presenter: a box of
// its own kind (a service's plain-text message) is tracked, withdrawn, kept
// from a quit and left unasked at the end as every other one is.
Answer askShownBy(const Question& question, const Answerer& show);
// Questions asked and not yet answered (a box on show, or one asked inside
// another's answer).
int openNow();
// The album went: every question about it still asked is withdrawn, its box
// closed. What a withdrawn question was asked for does not happen.
void withdrawAbout(const void* album);
// Every question still asked is withdrawn, its box closed, innermost first:
// a quit asked while boxes and dialogs show takes their Cancel (what a
// withdrawn question was asked for does not happen) and goes on.
void withdrawAll();
// For a presenter: how the question it shows now is closed when it is
// withdrawn (its box's reject). Kept until that question is answered.
void whenWithdrawn(std::function<void()> close);
// The program ends: its main window has gone, and it ends once no window
// shows. From then on nothing is put to the photographer: a box would hold
// the end, and nothing is left to act on an answer. A notice (the report of
// work the quit stopped) is written to the standard error instead, and a
// question is withdrawn unasked. The application says so; false again when
// it shows a main window anew. A question still asked when it ends is
// withdrawn, its box closed.
void setProgramEnding(bool ending);
bool programEnding();

// A quit has begun and the main window is still there: its close stops the
// work in hand and asks about unsaved changes, or waits for the start-up or
// a refit to end first. The program may yet stay (Cancel to the save
// question, a save that failed), so a notice told meanwhile (an opening's
// message waiting its turn, what the stopped work reports) is kept unshown,
// and a notice on show when the quit begins is taken down and kept too: a
// box would hold the quit, which waits for the close to go on. Kept notices
// are shown once the quit is refused (quitRefused), in the order they were
// told, and go to the standard error when the program ends. Questions are
// asked as ever: the quit asks its own.
void quitBegins();
void quitRefused();
bool quitUnderWay();
// A step queued by work that asks the photographer something of its own
// (the import's offer to fix orientations): run now, or, while a quit
// decides, once it is refused, after the notices it kept; never once the
// program ends.
void unlessAQuitDecides(std::function<void()> step);

// The path, or the path followed by the first of `extensions` when it ends
// in none of them (ignoring case). The rule of every save question.
QString withExtension(const QString& path, const QStringList& extensions);

// Conveniences.
void notice(const QString& text);                 // App.ZSMsgBox(text, false, true)
bool yesNo(const QString& text);                  // ZSMsgBoxWindow(text, true, true).result
// The colour picker: starts at `colour`, which it replaces by the choice;
// false (colour unchanged) when the user cancelled.
bool chooseColour(const QString& prompt, QColor& colour);
} // namespace Answers

// Notices raised by code that may run on a worker thread. On the GUI thread a
// notice is shown; on a worker thread it is appended to the warnings of the
// job that installed a collector on that thread (or logged when none).
namespace MessageSink {
void show(const QString& text);
// As show(), but a text already shown or collected since the last
// forgetShown() is not told again (a collector takes each text once, and
// none shown in a box before): a fault that every redraw, layout or print
// run meets anew, such as an image the program refuses or a group whose
// layout code does not fit, is told once per album opened, not once per
// redraw.
void showOnce(const QString& text);
// Forgets what showOnce told (an album is being opened).
void forgetShown();
// What showOnce has told so far. An opening forgets it as it reads; when
// the album on show stays after all (the file was no album, the save
// question was cancelled), keepTold() puts it back beside what was told
// since, so that album is not told the same again.
struct Told {
    QStringList texts;
    QStringList inABox;
};
Told toldSoFar();
void keepTold(const Told& told);

class WarningCollector {
public:
    // Listed: the job shows its list itself (a zeel run's warnings), so a
    // text taken into it counts as told. Carried: the texts go back to the
    // GUI thread, which tells them there through showOnce(); taking one
    // tells nothing yet.
    enum class Kind { Listed, Carried };
    explicit WarningCollector(Kind kind = Kind::Listed); // installs itself for the current thread
    ~WarningCollector();  // restores the previous collector
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;
    const QStringList& warnings() const { return m_warnings; }
    void add(const QString& text) { m_warnings << text; }
    Kind kind() const { return m_kind; }

private:
    QStringList m_warnings;
    Kind m_kind;
    WarningCollector* m_previous;
};
} // namespace MessageSink

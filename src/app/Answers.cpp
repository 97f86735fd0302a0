#include "app/Answers.h"

#include "app/AppContext.h"
#include "app/DebugLog.h"
#include "app/GuiThreadOnly.h"
#include "app/LateNotice.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSet>
#include <atomic>
#include <cstdio>
#include <utility>

namespace {
QMutex hookMutex;
Answerer presenter;
Answerer testHook;
thread_local MessageSink::WarningCollector* currentCollector = nullptr;

// The questions being asked, innermost last (GUI thread only).
struct OpenQuestion {
    const void* album = nullptr;
    bool withdrawn = false;
    std::function<void()> close;
    // A notice's text, kept should a quit take its box down.
    bool notice = false;
    QString text;
};
QList<OpenQuestion*> openQuestions;
std::atomic<bool> ending{false};
// A quit has begun (GUI thread only), and the notices it keeps unshown.
bool quitting = false;
QStringList keptForTheQuit;
QList<std::function<void()>> stepsAfterTheQuit;

void writeToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Withdraws the questions still asked that `which` picks, their boxes
// closed. Innermost first: a box asked inside another's answer closes
// before the one below it.
void withdrawWhere(const std::function<bool(const OpenQuestion&)>& which)
{
    const QList<OpenQuestion*> open = openQuestions;
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        OpenQuestion* question = *it;
        if (question->withdrawn || !openQuestions.contains(question) || !which(*question))
            continue;
        question->withdrawn = true;
        if (question->close)
            question->close();
    }
}

// Without an application every question is this thread's own to answer.
bool onGuiThread()
{
    return !QCoreApplication::instance() || GuiThreadOnly::onIt();
}
} // namespace

void Answers::setPresenter(Answerer p)
{
    QMutexLocker lock(&hookMutex);
    presenter = std::move(p);
}

void Answers::setTestHook(Answerer hook)
{
    QMutexLocker lock(&hookMutex);
    testHook = std::move(hook);
}

Answer Answers::ask(const Question& asked)
{
    Answerer chosen;
    {
        QMutexLocker lock(&hookMutex);
        chosen = testHook ? testHook : presenter;
    }
    return askShownBy(asked, chosen);
}

Answer Answers::askShownBy(const Question& asked, const Answerer& chosen)
{
    if (ending.load()) {
        if (asked.kind == Question::Kind::Notice)
            writeToStandardError(asked.text);
        Answer unasked;
        unasked.withdrawn = true;
        return unasked;
    }
    // Whatever queued it, a notice waits while a quit decides: shown should
    // the program stay, never in a box the quit would wait behind.
    if (quitting && asked.kind == Question::Kind::Notice && onGuiThread()) {
        keptForTheQuit << asked.text;
        Answer unasked;
        unasked.withdrawn = true;
        return unasked;
    }
    // Only the GUI thread asks (a worker's notice goes to its job); a
    // question asked anywhere else is answered as before, untracked.
    Question question = asked;
    OpenQuestion open;
    const bool tracked = onGuiThread();
    if (tracked) {
        if (!question.album && appContext().currentProject)
            question.album = appContext().currentProject();
        open.album = question.album;
        open.notice = question.kind == Question::Kind::Notice;
        open.text = question.text;
        openQuestions.append(&open);
    }
    const auto untrack = qScopeGuard([&] {
        if (tracked)
            openQuestions.removeOne(&open);
    });
    Answer answer;
    if (chosen) {
        answer = chosen(question);
        // What the user typed is what the dialog gave; the type's extension
        // is added here so every save question and its answerers agree.
        if (question.kind == Question::Kind::SaveFile && !answer.path.isEmpty())
            answer.path = withExtension(answer.path, question.extensions);
    } else if (question.kind == Question::Kind::Notice) {
        writeToStandardError(question.text);
    }
    if (open.withdrawn) {
        answer = Answer{};
        answer.withdrawn = true;
    }
    return answer;
}

void Answers::setProgramEnding(bool programEnds)
{
    ending.store(programEnds);
    if (!onGuiThread())
        return;
    // Ending or starting anew, no quit is deciding any more: what it kept
    // is written where every notice goes once the window has gone.
    quitting = false;
    stepsAfterTheQuit.clear();
    for (const QString& text : std::exchange(keptForTheQuit, {}))
        if (programEnds)
            writeToStandardError(text);
    if (!programEnds) {
        LateNotice::dropAll();
        return;
    }
    LateNotice::programEnds();
    // A box already on show goes too (a close held back until a start-up or
    // a refit ended comes while it asks): it would hold the end, and what
    // it asks for has nothing left to act on.
    withdrawWhere([](const OpenQuestion&) { return true; });
}

bool Answers::programEnding()
{
    return ending.load();
}

void Answers::quitBegins()
{
    if (quitting || ending.load() || !onGuiThread())
        return;
    quitting = true;
    // Outermost first, as they were told; each box taken down innermost
    // first, as at the end.
    QStringList onShow;
    for (const OpenQuestion* question : std::as_const(openQuestions))
        if (question->notice && !question->withdrawn)
            onShow << question->text;
    withdrawWhere([](const OpenQuestion& question) { return question.notice; });
    keptForTheQuit = onShow + keptForTheQuit;
}

void Answers::quitRefused()
{
    if (!quitting)
        return;
    quitting = false;
    // The program stays: what the quit kept is told now, over the window
    // the photographer goes on with.
    for (const QString& text : std::exchange(keptForTheQuit, {}))
        notice(text);
    for (const std::function<void()>& step : std::exchange(stepsAfterTheQuit, {}))
        step();
}

void Answers::unlessAQuitDecides(std::function<void()> step)
{
    if (ending.load())
        return;
    if (quitting && onGuiThread()) {
        stepsAfterTheQuit << std::move(step);
        return;
    }
    step();
}

bool Answers::quitUnderWay()
{
    return quitting;
}

int Answers::openNow()
{
    return int(openQuestions.size());
}

void Answers::withdrawAbout(const void* album)
{
    if (!album)
        return;
    LateNotice::withdrawAbout(album);
    withdrawWhere([album](const OpenQuestion& question) { return question.album == album; });
}

void Answers::withdrawAll()
{
    withdrawWhere([](const OpenQuestion&) { return true; });
}

void Answers::whenWithdrawn(std::function<void()> close)
{
    if (!openQuestions.isEmpty())
        openQuestions.last()->close = std::move(close);
}

QString Answers::withExtension(const QString& path, const QStringList& extensions)
{
    if (extensions.isEmpty())
        return path;
    for (const QString& extension : extensions)
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return path;
    return path + extensions.first();
}

void Answers::notice(const QString& text)
{
    Question q;
    q.kind = Question::Kind::Notice;
    q.text = text;
    ask(q);
}

bool Answers::yesNo(const QString& text)
{
    Question q;
    q.kind = Question::Kind::YesNo;
    q.text = text;
    return ask(q).accepted;
}

bool Answers::chooseColour(const QString& prompt, QColor& colour)
{
    Question q;
    q.kind = Question::Kind::Colour;
    q.text = prompt;
    q.colour = colour;
    const Answer a = ask(q);
    if (!a.accepted || !a.colour.isValid())
        return false;
    colour = a.colour;
    return true;
}

void MessageSink::show(const QString& text)
{
    if (currentCollector) {
        currentCollector->add(text);
        return;
    }
    if (onGuiThread()) {
        Answers::notice(text);
        return;
    }
    DebugLog::ZSSaveDebugLog(text);
}

namespace {
struct ToldOnce {
    QMutex mutex;
    QSet<QString> texts;   // shown or collected
    QSet<QString> inABox;  // of those, shown in a box on the GUI thread
};

ToldOnce& toldOnce()
{
    static ToldOnce instance;
    return instance;
}
} // namespace

void MessageSink::showOnce(const QString& text)
{
    if (currentCollector) {
        // A job's list holds each text once; telling it there counts as told
        // (a carried text is told by the GUI thread's showOnce() instead).
        // A text the user has read in a box already is left out of the list
        // (a print run meeting a photo the editor refused names it no more).
        {
            QMutexLocker lock(&toldOnce().mutex);
            if (toldOnce().inABox.contains(text))
                return;
            if (currentCollector->kind() == WarningCollector::Kind::Listed)
                toldOnce().texts.insert(text);
        }
        if (!currentCollector->warnings().contains(text))
            currentCollector->add(text);
        return;
    }
    // A worker with nobody collecting only writes the log: the user has not
    // been told, so the GUI thread meeting the same fault still tells it.
    if (!onGuiThread()) {
        DebugLog::ZSSaveDebugLog(text);
        return;
    }
    {
        QMutexLocker lock(&toldOnce().mutex);
        if (toldOnce().texts.contains(text))
            return;
        toldOnce().texts.insert(text);
        toldOnce().inABox.insert(text);
    }
    show(text);
}

void MessageSink::forgetShown()
{
    QMutexLocker lock(&toldOnce().mutex);
    toldOnce().texts.clear();
    toldOnce().inABox.clear();
}

MessageSink::Told MessageSink::toldSoFar()
{
    QMutexLocker lock(&toldOnce().mutex);
    return Told{toldOnce().texts.values(), toldOnce().inABox.values()};
}

void MessageSink::keepTold(const Told& told)
{
    QMutexLocker lock(&toldOnce().mutex);
    for (const QString& text : told.texts)
        toldOnce().texts.insert(text);
    for (const QString& text : told.inABox)
        toldOnce().inABox.insert(text);
}

MessageSink::WarningCollector::WarningCollector(Kind kind)
    : m_kind(kind), m_previous(currentCollector)
{
    currentCollector = this;
}

MessageSink::WarningCollector::~WarningCollector()
{
    currentCollector = m_previous;
}

#pragma once
// Answers the program's questions and boxes from a script during a test and
// records what was asked. Installs itself as the answer hook; removes itself
// when destroyed.
#include "app/Answers.h"

#include <QList>

#include <functional>
#include <deque>

class ScriptedAnswers {
public:
    ScriptedAnswers();
    ~ScriptedAnswers();

    // Queue the next answers, used in order; when the queue is empty a
    // question gets Answer{} (No / Cancel / no file).
    void push(const Answer& answer) { m_queue.push_back(answer); }
    void pushYes() { push(Answer{true, 0, {}}); }
    void pushNo() { push(Answer{false, 1, {}}); }
    void pushButton(int index) { push(Answer{index >= 0, index, {}}); }
    void pushFile(const QString& path) { push(Answer{true, 0, path}); }
    // Several files chosen at once (a many-files dialog).
    void pushFiles(const QStringList& paths) { push(Answer{true, 0, paths.value(0), {}, paths}); }
    // The colour picker confirmed with `colour`.
    void pushColour(const QColor& colour) { push(Answer{true, 0, {}, colour}); }

    // Called with each question as it is asked, before it is answered: a
    // test looks at what the program shows while the box is up.
    std::function<void(const Question&)> onAsked;

    const QList<Question>& asked() const { return m_asked; }
    QStringList askedTexts() const;
    void clear() { m_asked.clear(); m_queue.clear(); m_offGuiThread = false; }
    // True when every question since the last clear() came on the GUI
    // thread (a box shown from a worker would crash the real program).
    bool askedOnGuiThread() const { return !m_offGuiThread; }

private:
    QList<Question> m_asked;
    bool m_offGuiThread = false;
    std::deque<Answer> m_queue;
};

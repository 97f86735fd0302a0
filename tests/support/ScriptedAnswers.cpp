#include "support/ScriptedAnswers.h"

#include <QCoreApplication>
#include <QThread>

ScriptedAnswers::ScriptedAnswers()
{
    // Each scripted conversation hears every fault afresh.
    MessageSink::forgetShown();
    Answers::setTestHook([this](const Question& q) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            m_offGuiThread = true;
        m_asked << q;
        if (onAsked)
            onAsked(q);
        if (q.kind == Question::Kind::Notice)
            return Answer{true, 0, {}};
        if (m_queue.empty())
            return Answer{};
        Answer a = m_queue.front();
        m_queue.pop_front();
        return a;
    });
}

ScriptedAnswers::~ScriptedAnswers()
{
    Answers::setTestHook({});
}

QStringList ScriptedAnswers::askedTexts() const
{
    QStringList texts;
    for (const Question& q : m_asked)
        texts << q.text;
    return texts;
}

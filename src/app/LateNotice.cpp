#include "app/LateNotice.h"

#include "app/Answers.h"
#include "app/AppContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

struct Waiting {
    QString text;
    const void* album = nullptr;
};

// Watches the keys pressed anywhere in the program (a key typed into a
// window a box holds comes only as a shortcut override) and tells what waits
// once they rest.
class Teller : public QObject {
public:
    explicit Teller(QObject* app) : QObject(app)
    {
        m_look.setSingleShot(true);
        connect(&m_look, &QTimer::timeout, this, &Teller::look);
        app->installEventFilter(this);
    }

    QList<Waiting> waiting;
    std::function<qint64()> clock;

    qint64 now() const
    {
        if (clock)
            return clock();
        static const QElapsedTimer steady = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return steady.elapsed();
    }

    // No key pressed for kRestMs (or none since the watch began).
    bool rested() const { return !m_keySeen || now() - m_lastKey >= LateNotice::kRestMs; }

    // Whether a notice may come now: the keyboard rests, no box is open and
    // none is being told.
    bool free() const { return rested() && Answers::openNow() == 0 && !m_telling; }

    void lookSoon()
    {
        if (waiting.isEmpty())
            return;
        const qint64 left = m_keySeen ? LateNotice::kRestMs - (now() - m_lastKey) : 0;
        // A box on show is looked at again every tenth of a second.
        m_look.start(int(std::clamp<qint64>(left, 0, LateNotice::kRestMs)) + (Answers::openNow() > 0 ? 100 : 1));
    }

    void look()
    {
        if (waiting.isEmpty() || m_telling)
            return;
        if (!free()) {
            lookSoon();
            return;
        }
        const Waiting next = waiting.takeFirst();
        m_telling = true;
        Question question;
        question.text = next.text;
        question.album = next.album;
        Answers::ask(question);
        m_telling = false;
        lookSoon();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
            m_lastKey = now();
            m_keySeen = true;
            if (!waiting.isEmpty() && !m_telling)
                lookSoon();
        }
        return false;
    }

private:
    QTimer m_look;
    qint64 m_lastKey = 0;
    bool m_keySeen = false;
    bool m_telling = false;
};

QPointer<Teller>& teller()
{
    static QPointer<Teller> made;
    return made;
}

std::function<qint64()>& clockForTests()
{
    static std::function<qint64()> clock;
    return clock;
}

Teller* theTeller()
{
    if (!teller() && QCoreApplication::instance()) {
        teller() = new Teller(QCoreApplication::instance());
        teller()->clock = clockForTests();
    }
    return teller();
}

} // namespace

namespace LateNotice {

void watchTheKeyboard()
{
    theTeller();
}

void tell(const QString& text)
{
    Teller* t = theTeller();
    // Nothing to wait for: told now, as any notice.
    if (!t || Answers::programEnding() || (t->waiting.isEmpty() && t->free())) {
        Answers::notice(text);
        return;
    }
    Waiting waiting{text, appContext().currentProject ? appContext().currentProject() : nullptr};
    t->waiting.append(waiting);
    t->lookSoon();
}

int waiting()
{
    return teller() ? int(teller()->waiting.size()) : 0;
}

void withdrawAbout(const void* album)
{
    if (!teller() || !album)
        return;
    teller()->waiting.removeIf([album](const Waiting& w) { return w.album == album; });
}

void programEnds()
{
    if (!teller())
        return;
    for (const Waiting& w : std::exchange(teller()->waiting, {}))
        std::fprintf(stderr, "%s\n", w.text.toLocal8Bit().constData());
}

void dropAll()
{
    if (teller())
        teller()->waiting.clear();
}

void setClock(std::function<qint64()> clock)
{
    clockForTests() = clock;
    if (teller())
        teller()->clock = std::move(clock);
}

void lookNow()
{
    if (Teller* t = theTeller())
        t->look();
}

} // namespace LateNotice

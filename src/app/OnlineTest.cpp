#include "app/OnlineTest.h"

#include "app/ServerAddress.h"
#include "app/VersionText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {
constexpr int kTimeoutSeconds = 4;
} // namespace

OnlineTest::OnlineTest(Fetch fetch, Clock clock)
    : m_fetch(std::move(fetch))
    , m_clock(std::move(clock))
    , m_self(std::make_shared<OnlineTest*>(this))
{
    if (!m_clock) {
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        m_clock = [started] { return started->elapsed(); };
    }
}

OnlineTest::~OnlineTest()
{
    *m_self = nullptr;
}

QString OnlineTest::versionTextUrl()
{
    const QString server = ServerAddress::value();
    if (server.isEmpty())
        return QString();
    return server + QStringLiteral("/crm_scripts/folvane/v2/softwareupdate.txt");
}

void OnlineTest::setOnlineAmI(bool online)
{
    m_failure = Failure();
    remember(online);
}

void OnlineTest::remember(bool online)
{
    m_known = online ? Known::Online : Known::Offline;
    if (online)
        m_failure = Failure();
    else
        m_failedAt = m_clock();
}

bool OnlineTest::answersUnforced() const
{
    if (m_known == Known::Online)
        return true;
    return m_known == Known::Offline && m_clock() - m_failedAt < kFailureStandsMs;
}

void OnlineTest::ask(bool force, QObject* context, Answer then)
{
    if (!force && answersUnforced()) {
        if (then)
            then(m_known == Known::Online);
        return;
    }
    if (!m_running && versionTextUrl().isEmpty()) {
        // No server to ask: nothing is sent and nobody waits.
        remember(false);
        m_failure = Failure{ServerAddress::missingCause(), false};
        if (then)
            then(false);
        return;
    }
    Waiting waiting;
    waiting.guarded = context != nullptr;
    waiting.context = context;
    waiting.then = std::move(then);
    m_waiting << std::move(waiting);
    if (!m_running)
        start();
}

void OnlineTest::start()
{
    m_running = true;
    const std::weak_ptr<OnlineTest*> self = m_self;
    if (!m_fetch) {
        finished(QString(), Failure());
        return;
    }
    m_fetch(versionTextUrl(), kTimeoutSeconds, [self](const QString& reply, const Failure& failure) {
        if (const std::shared_ptr<OnlineTest*> test = self.lock(); test && *test)
            (*test)->finished(reply, failure);
    });
}

void OnlineTest::finished(const QString& reply, const Failure& failure)
{
    m_running = false;
    const bool online = SoftwareUpdate::getVersionOnline(QStringLiteral("majorversion"), reply) > 0;
    remember(online);
    if (!online) {
        m_failure = failure;
        // A page came whole but holds no version text: the server answered.
        if (m_failure.cause.isEmpty() && !reply.isEmpty())
            m_failure = Failure{QStringLiteral("the server's reply could not be read"), true};
    }
    deliver(online);
}

void OnlineTest::deliver(bool online)
{
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& w : waiting) {
        if (w.guarded && !w.context)
            continue; // the caller has gone
        if (w.then)
            w.then(online);
    }
}

bool OnlineTest::IsOnline(bool force)
{
    bool answered = false;
    bool answer = false;
    QEventLoop loop;
    ask(force, &loop, [&](bool online) {
        answered = true;
        answer = online;
        loop.quit();
    });
    if (!answered && !QCoreApplication::closingDown()) {
        m_loops << &loop;
        loop.exec();
        m_loops.removeAll(&loop);
    }
    return answered ? answer : onlineAmI();
}

void OnlineTest::endWaits()
{
    for (const QPointer<QEventLoop>& loop : std::as_const(m_loops))
        if (loop)
            loop->quit();
}

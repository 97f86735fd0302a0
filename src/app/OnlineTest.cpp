#include "app/OnlineTest.h"

#include "app/SettingsSource.h"
#include "app/VersionText.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {
constexpr int kTimeoutSeconds = 4;
} // namespace

OnlineTest::OnlineTest(Fetch fetch)
    : m_fetch(std::move(fetch))
    , m_self(std::make_shared<OnlineTest*>(this))
{
}

OnlineTest::~OnlineTest()
{
    *m_self = nullptr;
}

QString OnlineTest::versionTextUrl()
{
    QString server = SettingsSource::instance().value(QStringLiteral("serverAddress")).trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    if (server.isEmpty())
        return QString();
    return server + QStringLiteral("/crm_scripts/folvane/v2/softwareupdate.txt");
}

void OnlineTest::ask(bool force, QObject* context, Answer then)
{
    if (!force && m_known != Known::Nothing) {
        if (then)
            then(m_known == Known::Online);
        return;
    }
    if (!m_running && versionTextUrl().isEmpty()) {
        // No server to ask: nothing is sent and nobody waits.
        m_known = Known::Offline;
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
        finished(QString());
        return;
    }
    m_fetch(versionTextUrl(), kTimeoutSeconds, [self](const QString& reply) {
        if (const std::shared_ptr<OnlineTest*> test = self.lock(); test && *test)
            (*test)->finished(reply);
    });
}

void OnlineTest::finished(const QString& reply)
{
    m_running = false;
    const bool online = SoftwareUpdate::getVersionOnline(QStringLiteral("majorversion"), reply) > 0;
    m_known = online ? Known::Online : Known::Offline;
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
    if (!answered && !QCoreApplication::closingDown())
        loop.exec();
    return answered ? answer : onlineAmI();
}

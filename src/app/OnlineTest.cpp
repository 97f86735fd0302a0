#include "app/OnlineTest.h"

#include "app/SettingsSource.h"
#include "app/VersionText.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int kTimeoutSeconds = 4;
constexpr qint64 kWaitMicroseconds = 4000000;

void pumpEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 monotonicMicroseconds()
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.nsecsElapsed() / 1000;
}
} // namespace

OnlineTest::OnlineTest(Fetch fetch, Pump pump, Clock clock)
    : m_fetch(std::move(fetch))
    , m_pump(pump ? std::move(pump) : Pump(pumpEvents))
    , m_clock(clock ? std::move(clock) : Clock(monotonicMicroseconds))
{
}

QString OnlineTest::versionTextUrl()
{
    QString server = SettingsSource::instance().value(QStringLiteral("serverAddress"));
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server + QStringLiteral("/crm_scripts/folvane/v2/softwareupdate.txt");
}

bool OnlineTest::IsOnline(bool force)
{
    if (m_onlineAmI && !force)
        return true;
    if (m_testing)
        return m_onlineAmI; // called back from an event the running test pumps
    m_testing = true;
    struct Reset { bool& flag; ~Reset() { flag = false; } } reset{m_testing};

    const QString url = versionTextUrl();
    const QString reply = url.startsWith(QLatin1Char('/')) ? QString() : m_fetch(url, kTimeoutSeconds);

    // An empty reply waits out the full time so that a failing test is as
    // slow as the original one; pending events keep running meanwhile.
    const qint64 returnedAt = m_clock();
    while (reply.isEmpty() && m_clock() - returnedAt < kWaitMicroseconds)
        m_pump(10);

    m_onlineAmI = SoftwareUpdate::getVersionOnline(QStringLiteral("majorversion"), reply) > 0;
    return m_onlineAmI;
}

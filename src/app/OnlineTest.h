#pragma once
// Whether the maker's server answers: a GET of its software-update version
// text that names a major version above 0. A success is remembered until a
// forced test or a failure replaces it.
#include <QString>
#include <functional>

class OnlineTest {
public:
    // Synchronous GET: the body, or empty text on any failure or time-out.
    using Fetch = std::function<QString(const QString& url, int timeoutSeconds)>;
    // Lets pending events run for up to the given milliseconds.
    using Pump = std::function<void(int milliseconds)>;
    // A monotonic clock in microseconds.
    using Clock = std::function<qint64()>;

    explicit OnlineTest(Fetch fetch, Pump pump = {}, Clock clock = {});

    // App.IsOnline. While a test is running (an event pumped by its wait
    // called back in), the remembered answer is given and no new test starts.
    bool IsOnline(bool force);

    bool onlineAmI() const { return m_onlineAmI; }
    // The software update sets it when the maker's version file answers.
    void setOnlineAmI(bool online) { m_onlineAmI = online; }

    // "<serverAddress>/crm_scripts/folvane/v2/softwareupdate.txt"
    static QString versionTextUrl();

private:
    Fetch m_fetch;
    Pump m_pump;
    Clock m_clock;
    bool m_onlineAmI = false;
    bool m_testing = false;
};

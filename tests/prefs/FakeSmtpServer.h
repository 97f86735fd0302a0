#pragma once
// A one-thread SMTP server on 127.0.0.1 for tests. It offers STARTTLS with a
// certificate made at test time by its own CA (see TestCertificates), takes
// AUTH PLAIN, and records what it was sent.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

struct TestCertificates {
    QString caFile;
    QString certFile;
    QString keyFile;
    // Makes a CA and a server certificate for localhost / 127.0.0.1 in
    // `folder` with the openssl tool. False when that failed.
    bool create(const QString& folder, const QString& caName = QStringLiteral("Folvane Test CA"));
};

class FakeSmtpServer {
public:
    struct Options {
        bool offerStartTls = true;
        QByteArray rcptReply = "250 recipient ok";
    };

    FakeSmtpServer(const TestCertificates& certificates, Options options);
    ~FakeSmtpServer();

    int port() const { return m_port; }

    struct Session {
        bool tlsStarted = false;
        bool mailBeforeTls = false; // a MAIL, AUTH or DATA came over plain text
        QByteArray authPlain;       // decoded "\0user\0password"
        QString mailFrom;
        QStringList recipients;
        QByteArray data;
    };
    // Sessions that have ended.
    QList<Session> sessions() const;

private:
    void run();
    void serve(int client);

    TestCertificates m_certificates;
    Options m_options;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<Session> m_sessions;
    std::thread m_thread;
};

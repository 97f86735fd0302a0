#pragma once
// A one-thread SMTP server on 127.0.0.1 for tests. It offers STARTTLS with
// the certificate that the test run's own CA made (support/TestCertificates),
// takes AUTH PLAIN, and records what it was sent.
#include "support/TestCertificates.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class FakeSmtpServer {
public:
    struct Options {
        bool offerStartTls = true;
        // The answer to AUTH (a 535 refuses the sign-in).
        QByteArray authReply = "235 authenticated";
        QByteArray rcptReply = "250 recipient ok";
        // Greets, then reads what the client says and never answers.
        bool stallAfterGreeting = false;
        // The answer after the message's final dot (a 5xx refuses it).
        QByteArray dataReply = "250 queued";
        // Closes the connection without a word when DATA comes.
        bool dropOnData = false;
        // Reads the whole mail to its final dot (and records it), then
        // closes the connection without its answer: the mail may be on
        // its way, and nobody told the client.
        bool closeBeforeDataReply = false;
    };

    FakeSmtpServer();
    explicit FakeSmtpServer(Options options);
    ~FakeSmtpServer();

    int port() const { return m_port; }

    struct Session {
        bool tlsStarted = false;
        bool mailBeforeTls = false; // a MAIL, AUTH or DATA came over plain text
        bool authAfterTls = false;  // AUTH came after STARTTLS had succeeded
        QByteArray authPlain;       // decoded "\0user\0password"
        QString mailFrom;
        QStringList recipients;
        QByteArray data;
    };
    // Sessions that have ended. The client may see the server's last reply
    // before the server has recorded the session, so this waits (up to a few
    // seconds) until at least `atLeast` sessions have ended.
    QList<Session> sessions(int atLeast = 0) const;

private:
    void run();
    void serve(int client);

    Options m_options;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_sessionEnded;
    QList<Session> m_sessions;
    std::thread m_thread;
};

// fake-proofing-server: a seeded proofing service on 127.0.0.1 for trying the
// program by hand. Prints the account to sign in with and the settings that
// point the program at it; runs until interrupted.
#include "support/FakeProofingServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FakeProofingServer server;
    // --client-comments: the client comments on each spread received.
    server.setClientComments(QCoreApplication::arguments().contains(QStringLiteral("--client-comments")));
    const QString email = QStringLiteral("photographer@studio.test");
    const QString password = QStringLiteral("proof-1234");
    const qint64 account = server.addAccount(email, password, QStringLiteral("Pat"), QStringLiteral("Lens"));
    const qint64 album = server.addAlbum(account, QStringLiteral("Smith Wedding"), QStringLiteral("client@smith.test"),
                                         QStringLiteral("Sam Smith"), QStringLiteral("rings"));
    const qint64 first = server.addSpread(album, 1);
    server.addSpread(album, 2);
    const QString yesterday =
        QDateTime::currentDateTimeUtc().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    server.addComment(album, first, QStringLiteral("C"), QStringLiteral("Could the cover photo be brighter?"),
                      yesterday, true, false);
    server.setLastClientLogin(album, yesterday);

    std::printf("Fake proofing server at %s\n", qPrintable(server.address()));
    std::printf("Sign in as %s with the password %s (album id %lld belongs to it).\n", qPrintable(email),
                qPrintable(password), static_cast<long long>(album));
    std::printf("Point the program at it with:\n");
    for (const QString& line : server.settingsLines())
        std::printf("  export %s='%s'\n", qPrintable(line.section(u'=', 0, 0)), qPrintable(line.section(u'=', 1)));
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (g_stop)
            QCoreApplication::quit();
    });
    poll.start(200);
    return app.exec();
}

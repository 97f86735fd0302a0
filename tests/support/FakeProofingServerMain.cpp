// fake-proofing-server: a seeded proofing service on 127.0.0.1 for trying the
// program by hand. Prints the account to sign in with and the settings that
// point the program at it; runs until interrupted.
//
// --faults FILE: the file, read every 200 ms, says from then on how the
// service answers, one line each: "down" (the whole server is away: every
// connection is refused, until the line goes), a fault word ("empty",
// "timeout", "drop", "garbage", "endless", "oddcase", "trailingblank",
// "500", "429"; or the script does its work and then its reply is "cut"
// halfway, "lost" with the connection, never sent ("donesilent": the
// request times out), or comes 5 s "late") for every proofing script, or a
// script's
// file name and a fault word for that script alone ("galvoaddspread.php
// drop"); empty or missing: none. The online test's version text is left
// alone unless named, so the program still finds the server and meets the
// fault. Two more lines change what the service holds or tells: "remove ID"
// removes the album of that id, as the photographer does in the service's
// web pages (once: it stays removed when the line goes), and "nolisting"
// leaves the list of the account's albums out of the account's reply, as a
// service of an earlier version does.
#include "support/FakeProofingServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stop = 0;

const QString kVersionText = QStringLiteral("softwareupdate.txt");

// Sets the faults the file's text names; answers what it could not read.
QStringList applyFaults(FakeProofingServer& server, const QString& text)
{
    using Fault = FakeProofingServer::Fault;
    const QStringList scripts = FakeProofingServer::scripts();
    for (const QString& script : scripts)
        server.setFault(script, Fault::None);
    server.setAlbumListing(true);
    bool down = false;
    QStringList unread;
    for (const QString& raw : text.split(u'\n')) {
        const QStringList words = raw.simplified().split(u' ', Qt::SkipEmptyParts);
        Fault fault = Fault::None;
        if (words.isEmpty())
            continue;
        if (words.size() == 1 && words[0].compare(QLatin1String("down"), Qt::CaseInsensitive) == 0) {
            down = true;
        } else if (words.size() == 1 && words[0].compare(QLatin1String("nolisting"), Qt::CaseInsensitive) == 0) {
            server.setAlbumListing(false);
        } else if (words.size() == 2 && words[0].compare(QLatin1String("remove"), Qt::CaseInsensitive) == 0
                   && words[1].toLongLong() > 0) {
            server.removeAlbum(words[1].toLongLong());
        } else if (words.size() == 1 && FakeProofingServer::faultNamed(words[0], &fault)) {
            for (const QString& script : scripts)
                if (script != kVersionText)
                    server.setFault(script, fault);
        } else if (words.size() == 2 && scripts.contains(words[0], Qt::CaseInsensitive)
                   && FakeProofingServer::faultNamed(words[1], &fault)) {
            for (const QString& script : scripts)
                if (script.compare(words[0], Qt::CaseInsensitive) == 0)
                    server.setFault(script, fault);
        } else {
            unread << raw.trimmed();
        }
    }
    if (down)
        server.http().goDown();
    else if (!server.http().comeBack())
        unread << QStringLiteral("(the port could not be had again)");
    return unread;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString faultsFile;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--faults") == 0)
            faultsFile = QString::fromLocal8Bit(argv[i + 1]);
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
    QString applied;
    QString holding;
    qsizetype mailsTold = 0;
    qsizetype violationsTold = 0;
    qsizetype requestsTold = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (g_stop)
            QCoreApplication::quit();
        // What the account holds, printed when it changes: the albums, whom
        // each is for and how many spreads each has.
        QStringList held;
        for (const FakeProofingServer::Album& a : server.albums()) {
            if (a.adminId != account)
                continue;
            int unread = 0;
            for (const FakeProofingServer::Comment& c : server.comments(a.id))
                unread += c.author == QLatin1String("C") && !c.readByAdmin ? 1 : 0;
            held << QStringLiteral("\"%1\" (id %2, for %3 <%4>): %5 spreads, %6 unread comments")
                        .arg(a.name)
                        .arg(a.id)
                        .arg(a.clientName, a.clientEmail)
                        .arg(server.spreads(a.id).size())
                        .arg(unread);
        }
        const QString now = QStringLiteral("%1 albums: ").arg(held.size()) + held.join(QStringLiteral(", "))
                            + QStringLiteral("; %1 password resets made").arg(server.passwordResets().size());
        if (now != holding) {
            holding = now;
            std::printf("The account holds %s\n", qPrintable(now));
            std::fflush(stdout);
        }
        // Each request as it came, with the account id it named.
        const QList<FakeHttpServer::Request> requests = server.http().requests();
        for (qsizetype i = requestsTold; i < requests.size(); ++i)
            std::printf("Request: %s %s%s\n", requests[i].method.constData(), requests[i].path.constData(),
                        requests[i].hasField("adminid") ? (" adminid=" + requests[i].field("adminid")).constData() : "");
        if (requests.size() > requestsTold) {
            requestsTold = requests.size();
            std::fflush(stdout);
        }
        // Each request that named another account's id or album, once.
        const QStringList violations = server.violations();
        for (qsizetype i = violationsTold; i < violations.size(); ++i)
            std::printf("Violation: %s\n", qPrintable(violations[i]));
        if (violations.size() > violationsTold) {
            violationsTold = violations.size();
            std::fflush(stdout);
        }
        // Each mail the service sends, once: to whom, and its first line.
        const QList<FakeProofingServer::Email> mails = server.emails();
        for (qsizetype i = mailsTold; i < mails.size(); ++i)
            std::printf("Mail sent to %s: \"%s\", beginning \"%s\"\n", qPrintable(mails[i].to),
                        qPrintable(mails[i].subject), qPrintable(mails[i].body.section(u'\n', 0, 0).left(80)));
        if (mails.size() > mailsTold) {
            mailsTold = mails.size();
            std::fflush(stdout);
        }
        if (faultsFile.isEmpty())
            return;
        QFile file(faultsFile);
        const QString wanted = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        if (wanted == applied)
            return;
        applied = wanted;
        const QStringList unread = applyFaults(server, wanted);
        std::printf("Faults now: %s\n", applied.isEmpty() ? "none" : qPrintable(QString(applied).replace(u'\n', u';')));
        for (const QString& line : unread)
            std::printf("  not understood: %s\n", qPrintable(line));
        std::fflush(stdout);
    });
    poll.start(200);
    return app.exec();
}

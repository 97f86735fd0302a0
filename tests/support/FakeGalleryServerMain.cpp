// fake-gallery-server: a seeded PhotoShelter, SmugMug, Zenfolio and ShootProof, with
// SmugMug's and ShootProof's authorisation pages, on 127.0.0.1 for trying the
// program by hand. Prints the accounts to sign in with and the settings that
// point the program at it; runs until interrupted.
//
// --faults FILE: the file, read every 200 ms, names the fault every
// service's listings and uploads answer with from then on: "429", "500",
// "401" (the sign-in refused), "html" (a page at status 200), "garbled" (a
// body that is no JSON), "lost" (uploads only: the photo is taken, then the
// connection closes before the reply), "slow" (uploads only: the photo is
// taken and the reply held, time to press Cancel); or what happens to the sign-ins given so far:
// "revoked" (SmugMug forgets its tokens) or "expired" (PhotoShelter's and
// ShootProof's tokens lapse and SmugMug's are forgotten); empty or
// missing: none. A number after the fault's name ("401 2") lets that many
// more uploads of each service go up first, so the fault strikes during a
// run. The sign-in legs are left alone, so a photographer signs in first
// and then meets the fault.
//
// It prints each request it was sent ("Request: POST /psapi/v3/mem/image/upload")
// and, when they change, the uploads each service holds, so a try by hand
// can tell what the program sent and what the service took.
#include "support/FakeGalleryServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stop = 0;

void applyFault(FakeGalleryServer& server, const QString& name, int spared)
{
    using PS = FakeGalleryServer;
    using SM = FakeSmugMug;
    using ZF = FakeZenfolio;
    using SP = FakeShootProof;
    const bool tooMany = name == QLatin1String("429");
    const bool error = name == QLatin1String("500");
    const bool html = name == QLatin1String("html");
    const bool garbled = name == QLatin1String("garbled");
    const bool refused = name == QLatin1String("401");
    // PhotoShelter refuses a sign-in in its own envelope, not by status.
    const PS::Fault ps = tooMany   ? PS::Fault::TooMany
                         : error   ? PS::Fault::ServerError
                         : garbled ? PS::Fault::Garbled
                         : refused ? PS::Fault::SessionRequired
                                   : PS::Fault::None;
    for (PS::Endpoint e : {PS::Endpoint::RootChildren, PS::Endpoint::ChildChildren, PS::Endpoint::Upload})
        server.setFault(e, ps, e == PS::Endpoint::Upload ? spared : 0);
    if (html)
        server.setReplyText(PS::Endpoint::RootChildren, "<html><body>Maintenance</body></html>");
    else
        server.setReplyText(PS::Endpoint::RootChildren, QByteArray());
    const SM::Fault sm = tooMany   ? SM::Fault::TooMany
                         : error   ? SM::Fault::ServerError
                         : garbled ? SM::Fault::Garbled
                         : refused ? SM::Fault::Unauthorised
                                   : SM::Fault::None;
    for (SM::Endpoint e : {SM::Endpoint::Folders, SM::Endpoint::Albums, SM::Endpoint::Upload}) {
        server.smugMug().setFault(e, sm, e == SM::Endpoint::Upload ? spared : 0);
        server.smugMug().setReplyText(e, html ? QByteArray("<html><body>Maintenance</body></html>") : QByteArray());
    }
    if (name == QLatin1String("revoked") || name == QLatin1String("expired"))
        server.smugMug().rejectTokens();
    if (name == QLatin1String("expired")) {
        server.expireTokens();
        server.shootProof().expireTokens();
    }
    const ZF::Fault zf = tooMany   ? ZF::Fault::TooMany
                         : error   ? ZF::Fault::ServerError
                         : garbled ? ZF::Fault::Garbled
                         : refused ? ZF::Fault::Unauthorised
                                   : ZF::Fault::None;
    for (ZF::Endpoint e : {ZF::Endpoint::LoadGroupHierarchy, ZF::Endpoint::Upload}) {
        server.zenfolio().setFault(e, zf, e == ZF::Endpoint::Upload ? spared : 0);
        server.zenfolio().setReplyText(e, html ? QByteArray("<html><body>Maintenance</body></html>") : QByteArray());
    }
    const SP::Fault sp = tooMany   ? SP::Fault::TooMany
                         : error   ? SP::Fault::ServerError
                         : garbled ? SP::Fault::Garbled
                         : html    ? SP::Fault::Html
                         : refused ? SP::Fault::Unauthorised
                                   : SP::Fault::None;
    for (SP::Endpoint e : {SP::Endpoint::EventList, SP::Endpoint::AlbumList, SP::Endpoint::Upload})
        server.shootProof().setFault(e, sp, e == SP::Endpoint::Upload ? spared : 0);
    if (name == QLatin1String("lost") || name == QLatin1String("slow")) {
        // Only the uploads: each service takes the photo and loses its
        // reply, or holds it until the program gives up.
        const bool slow = name == QLatin1String("slow");
        server.setFault(PS::Endpoint::Upload, slow ? PS::Fault::Slow : PS::Fault::Lost, spared);
        server.smugMug().setFault(SM::Endpoint::Upload, slow ? SM::Fault::Slow : SM::Fault::Lost, spared);
        server.zenfolio().setFault(ZF::Endpoint::Upload, slow ? ZF::Fault::Slow : ZF::Fault::Lost, spared);
        server.shootProof().setFault(SP::Endpoint::Upload, slow ? SP::Fault::Slow : SP::Fault::Lost, spared);
    }
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString faultsFile;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--faults") == 0)
            faultsFile = QString::fromLocal8Bit(argv[i + 1]);
    FakeGalleryServer server;
    const QString email = QStringLiteral("photographer@studio.test");
    const QString password = QStringLiteral("shelter-1234");
    server.addPhotoShelterAccount(email, password);
    const QString weddings = server.addCollection(QString(), QStringLiteral("Weddings"), QStringLiteral("Every wedding"));
    const QString smith = server.addCollection(weddings, QStringLiteral("Smith & Jones"));
    server.addGallery(smith, QStringLiteral("Ceremony"));
    server.addGallery(smith, QStringLiteral("Reception"));
    server.addCollection(QString(), QStringLiteral("Portraits"));
    server.addGallery(QString(), QStringLiteral("Album Proofs"));

    FakeSmugMug& smug = server.smugMug();
    const QString smugWeddings = smug.addFolder(QString(), QStringLiteral("Weddings"));
    smug.addAlbum(smugWeddings, QStringLiteral("Smith & Jones"));
    smug.addFolder(smugWeddings, QStringLiteral("2024"));
    smug.addAlbum(QString(), QStringLiteral("Album Proofs"));

    FakeZenfolio& zen = server.zenfolio();
    const qint64 zenWeddings = zen.addGroup(0, QStringLiteral("Weddings"));
    zen.addPhotoSet(zenWeddings, QStringLiteral("Smith & Jones"));
    zen.addGroup(zenWeddings, QStringLiteral("Empty Group"));
    zen.addPhotoSet(0, QStringLiteral("Album Proofs"));

    FakeShootProof& proof = server.shootProof();
    const qint64 smithEvent = proof.addEvent(QStringLiteral("Smith & Jones Wedding"));
    proof.addAlbum(smithEvent, QStringLiteral("Ceremony"));
    proof.addAlbum(smithEvent, QStringLiteral("Reception"));
    proof.addEvent(QStringLiteral("Portraits 2024"));

    std::printf("Fake gallery server at https://%s\n", qPrintable(server.host()));
    std::printf("PhotoShelter: sign in as %s with the password %s.\n", qPrintable(email), qPrintable(password));
    std::printf("SmugMug (nickname anna) and ShootProof: the authorisation pages show a code to paste.\n");
    std::printf("Zenfolio: sign in as annaphoto with the password zen,folio.\n");
    std::printf("Point the program at it with:\n");
    for (const QString& line : server.settingsLines())
        std::printf("  export %s='%s'\n", qPrintable(line.section(u'=', 0, 0)), qPrintable(line.section(u'=', 1)));
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    QTimer poll;
    QString applied;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (g_stop)
            QCoreApplication::quit();
        if (faultsFile.isEmpty())
            return;
        QFile file(faultsFile);
        const QString wanted = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        if (wanted == applied)
            return;
        applied = wanted;
        const QStringList words = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        applyFault(server, words.value(0), words.value(1).toInt());
        std::printf("Faults now: %s\n", applied.isEmpty() ? "none" : qPrintable(applied));
        std::fflush(stdout);
    });
    poll.start(200);
    // What the program sent and what each service took, as it happens.
    QTimer records;
    qsizetype printedRequests = 0;
    QString printedUploads;
    QObject::connect(&records, &QTimer::timeout, [&] {
        const QList<FakeHttpServer::Request> requests = server.http().requests();
        for (; printedRequests < requests.size(); ++printedRequests)
            std::printf("Request: %s %s\n", requests.at(printedRequests).method.constData(),
                        requests.at(printedRequests).path.constData());
        const QString uploads = QStringLiteral("Uploads held: PhotoShelter %1, SmugMug %2, Zenfolio %3, ShootProof %4")
                                    .arg(server.uploads().size())
                                    .arg(server.smugMug().uploads().size())
                                    .arg(server.zenfolio().uploads().size())
                                    .arg(server.shootProof().uploads().size());
        if (uploads != printedUploads) {
            printedUploads = uploads;
            std::printf("%s\n", qPrintable(uploads));
        }
        std::fflush(stdout);
    });
    records.start(200);
    return app.exec();
}

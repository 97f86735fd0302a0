// fake-gallery-server: a seeded PhotoShelter, SmugMug, Zenfolio and ShootProof, with
// SmugMug's and ShootProof's authorisation pages, on 127.0.0.1 for trying the
// program by hand. Prints the accounts to sign in with and the settings that
// point the program at it; runs until interrupted.
#include "support/FakeGalleryServer.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (g_stop)
            QCoreApplication::quit();
    });
    poll.start(200);
    return app.exec();
}

// fake-maker-server: the maker's update server on 127.0.0.1 for trying the
// software update by hand. It announces a newer version, serves its installer
// archive slowly enough to watch the download, and signs it with a key pair
// made at start (only its public half leaves the process). Prints the
// settings that point the program at it; runs until interrupted.
//
// For the maker's catalogue tool it also publishes a supplier catalogue
// version (--catalogue 2.53), takes the two publication posts (answering
// "Done" only to posts that carry the printed token, and keeping the last
// catalogue it was sent as the published one) and runs a mail server that
// prints what it received.
//
// --archive-fault 500|429|garbage|endless makes the installer archive fail
// so (a refused certificate: leave FOLVANE_SETTING_CAFILE unset).
//
// --paid-upgrade 9.2.0 announces that version to Help › Software Update as a
// paid upgrade (a newer major version): the update window's keys name it,
// the start-up's keys name --version, and no installer of it is served.
//
// --version-fault 500|429|html|garbage makes the version file itself fail so.
//
// --catalogue-version-fault 404|500|cut|garbage makes the supplier
// catalogue's version file (the one that names the catalogue file) fail so.
//
// --mail-fault close makes the mail server read the whole mail to its final
// dot and close without its answer.
//
// --catalogue-file FILE publishes that catalogue from the start (by default
// only its end line, which a download refuses).
//
//   fake-maker-server [--version 2.2.0] [--package some.deb] [--catalogue 2.53] [--archive-fault 500]
//                     [--catalogue-file suppliers.txt] [--paid-upgrade 9.2.0] [--version-fault 500]
//                     [--catalogue-version-fault 404] [--mail-fault close]
#include "support/FakeHttpServer.h"
#include "support/FakeSmtpServer.h"
#include "support/UpdatePackageKit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>


#include <csignal>
#include <cstdio>
#include <mutex>

namespace {
volatile std::sig_atomic_t g_stop = 0;

// The plain keys (the start-up's check) name `plain`, the "forreal" keys
// (the update window's) name `forReal`.
QByteArray versionFile(const QStringList& plain, const QStringList& forReal)
{
    // The plain keys stand first: each is contained in its "forreal" twin.
    QByteArray text;
    for (const char* suffix : {"", "forreal"}) {
        const QStringList& numbers = *suffix ? forReal : plain;
        int i = 0;
        for (const char* key : {"majorversion", "minorversion", "bugversion"}) {
            if (!text.isEmpty())
                text += "<newItem>";
            text += QByteArray(key) + suffix + "=" + numbers.value(i++).toLatin1();
        }
    }
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"version", "The version to announce (major.minor.bug).", "version", "2.2.0"});
    options.addOption({"package", "A Debian package to serve instead of a placeholder.", "file"});
    options.addOption({"catalogue", "The supplier catalogue version to publish (major.minor).", "version", "2.53"});
    options.addOption({"archive-fault", "How the installer archive fails: 500, 429, garbage or endless.", "fault"});
    options.addOption({"catalogue-file", "A supplier catalogue file to publish from the start (e.g. a suppliers.txt).",
                       "file"});
    options.addOption({"paid-upgrade", "A newer major version to announce to the update window (major.minor.bug).",
                       "version"});
    options.addOption({"version-fault", "How the version file fails: 500, 429, html or garbage.", "fault"});
    options.addOption({"catalogue-version-fault",
                       "How the supplier catalogue's version file fails: 404, 500, cut or garbage.", "fault"});
    options.addOption({"mail-fault", "How the mail server fails: close (after the whole mail, without its answer).",
                       "fault"});
    options.process(app);

    const QString version = options.value("version");
    const QStringList numbers = version.split('.');
    if (numbers.size() != 3) {
        std::fprintf(stderr, "The version must read major.minor.bug\n");
        return 2;
    }
    QByteArray package;
    if (options.isSet("package")) {
        QFile file(options.value("package"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        package = file.readAll();
    } else {
        // 3 MB that do not compress, so that the download can be watched.
        package = QByteArray("placeholder, not a real Debian package\n");
        QRandomGenerator random(49);
        while (package.size() < 3000000) {
            const quint32 word = random.generate();
            package.append(reinterpret_cast<const char*>(&word), sizeof word);
        }
    }

    UpdatePackageKit::KeyPair key;
    const QByteArray zip = UpdatePackageKit::packageZip(version, package);
    FakeHttpServer server(FakeHttpServer::Scheme::Https);
    const QString paid = options.value("paid-upgrade");
    const QStringList paidNumbers = paid.split('.');
    if (!paid.isEmpty() && paidNumbers.size() != 3) {
        std::fprintf(stderr, "The paid upgrade must read major.minor.bug\n");
        return 2;
    }
    FakeHttpServer::Reply versionReply
        = FakeHttpServer::Reply::text(versionFile(numbers, paid.isEmpty() ? numbers : paidNumbers));
    const QString versionFault = options.value("version-fault");
    if (versionFault == QLatin1String("500"))
        versionReply = FakeHttpServer::Reply::withStatus(500, "<html><body><h1>Internal Server Error</h1></body></html>");
    else if (versionFault == QLatin1String("429"))
        versionReply = FakeHttpServer::Reply::withStatus(429, "Too Many Requests");
    else if (versionFault == QLatin1String("html"))
        versionReply = FakeHttpServer::Reply::text("<html><body><p>This site is being updated.</p></body></html>");
    else if (versionFault == QLatin1String("garbage"))
        versionReply = FakeHttpServer::Reply::garbage();
    else if (!versionFault.isEmpty()) {
        std::fprintf(stderr, "Unknown version fault %s\n", qPrintable(versionFault));
        return 2;
    }
    server.setReply("/crm_scripts/folvane/v2/softwareupdate.txt", versionReply);
    // The product's download page, which the update window links to.
    server.setReply("/download/", FakeHttpServer::Reply::text("<html><body><h1>Folvane " + paid.toLatin1()
                                                               + "</h1><p>The upgrade and its price.</p></body></html>"));
    server.setReply("/downloadfiles/folvane/installerFileSize.php", FakeHttpServer::Reply::text(QByteArray::number(zip.size())));
    FakeHttpServer::Reply archive = FakeHttpServer::Reply::text(zip);
    archive.pieceSize = 16384;
    archive.pieceDelayMs = 40;
    const QString fault = options.value("archive-fault");
    if (fault == QLatin1String("500"))
        archive = FakeHttpServer::Reply::withStatus(500, "<html><body><h1>Internal Server Error</h1></body></html>");
    else if (fault == QLatin1String("429"))
        archive = FakeHttpServer::Reply::withStatus(429, "Too Many Requests");
    else if (fault == QLatin1String("garbage"))
        archive = FakeHttpServer::Reply::garbage();
    else if (fault == QLatin1String("endless"))
        archive = FakeHttpServer::Reply::endless();
    else if (!fault.isEmpty()) {
        std::fprintf(stderr, "Unknown archive fault %s\n", qPrintable(fault));
        return 2;
    }
    server.setReply("/downloadfiles/folvane/Folvane2.zip", archive);
    server.setReply("/downloadfiles/folvane/Folvane2.zip.sig", FakeHttpServer::Reply::text(key.sign(zip)));

    // The supplier catalogue: its version file, the file itself, and the
    // two publication scripts, which must check the token.
    const QStringList catalogue = options.value("catalogue").split('.');
    struct Published {
        std::mutex mutex;
        QByteArray versionText;
        QByteArray file = "<PreferenceItem>This is the End\n";
    };
    auto published = std::make_shared<Published>();
    if (options.isSet("catalogue-file")) {
        QFile file(options.value("catalogue-file"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        published->file = file.readAll();
    }
    published->versionText = "majorversion=" + catalogue.value(0).toLatin1() + "<newItem>minorversion="
                             + catalogue.value(1).toLatin1() + "<newItem>file=suppliersv1.txt<newItem>";
    const QByteArray token = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const QString catalogueVersionFault = options.value("catalogue-version-fault");
    if (!catalogueVersionFault.isEmpty() && catalogueVersionFault != QLatin1String("404")
        && catalogueVersionFault != QLatin1String("500") && catalogueVersionFault != QLatin1String("cut")
        && catalogueVersionFault != QLatin1String("garbage")) {
        std::fprintf(stderr, "Unknown catalogue version fault %s\n", qPrintable(catalogueVersionFault));
        return 2;
    }
    server.setHandler("/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt",
                      [published, catalogueVersionFault](const auto&) {
                          std::lock_guard lock(published->mutex);
                          if (catalogueVersionFault == QLatin1String("404"))
                              return FakeHttpServer::Reply::withStatus(404, "<html><body>Not Found</body></html>");
                          if (catalogueVersionFault == QLatin1String("500"))
                              return FakeHttpServer::Reply::withStatus(500, "<html><body>Internal Server Error</body></html>");
                          if (catalogueVersionFault == QLatin1String("cut"))
                              return FakeHttpServer::Reply::cutMidBody(published->versionText);
                          if (catalogueVersionFault == QLatin1String("garbage"))
                              return FakeHttpServer::Reply::garbage();
                          return FakeHttpServer::Reply::text(published->versionText);
                      });
    server.setHandler("/crm_scripts/folvane/v2/suppliersv1.txt", [published](const auto&) {
        std::lock_guard lock(published->mutex);
        return FakeHttpServer::Reply::text(published->file);
    });
    server.setHandler("/crm_scripts/folvane/v1/supplierVQPrevision.php", [token](const FakeHttpServer::Request& r) {
        if (r.header("Authorization") != "Bearer " + token)
            return FakeHttpServer::Reply::withStatus(401, "Missing or wrong token");
        return FakeHttpServer::Reply::text("Done");
    });
    server.setHandler("/crm_scripts/folvane/v2/supplierVQPrevision.php", [token, published](const FakeHttpServer::Request& r) {
        if (r.header("Authorization") != "Bearer " + token)
            return FakeHttpServer::Reply::withStatus(401, "Missing or wrong token");
        std::lock_guard lock(published->mutex);
        published->file = QByteArray::fromBase64(r.field("supplier"));
        published->versionText = QByteArray::fromBase64(r.field("version"));
        std::printf("Published catalogue: %s\n", published->versionText.constData());
        std::fflush(stdout);
        return FakeHttpServer::Reply::text("Done");
    });
    const QString mailFault = options.value("mail-fault");
    if (!mailFault.isEmpty() && mailFault != QLatin1String("close")) {
        std::fprintf(stderr, "Unknown mail fault %s\n", qPrintable(mailFault));
        return 2;
    }
    FakeSmtpServer mail({.closeBeforeDataReply = mailFault == QLatin1String("close")});

    QString address = server.url(QString());
    while (address.endsWith('/'))
        address.chop(1);
    std::printf("Fake maker server at %s announcing %s (%lld-byte archive).\n", qPrintable(address), qPrintable(version),
                static_cast<long long>(zip.size()));
    if (!paid.isEmpty())
        std::printf("The update window is told of a paid upgrade to %s (its page: %s/download/).\n", qPrintable(paid),
                    qPrintable(address));
    std::printf("Point the program at it with:\n");
    std::printf("  export FOLVANE_SETTING_SERVERADDRESS='%s'\n", qPrintable(address));
    std::printf("  export FOLVANE_SETTING_WEBSITEADDRESS='%s'\n", qPrintable(address));
    std::printf("  export FOLVANE_SETTING_CAFILE='%s'\n", qPrintable(FakeHttpServer::caFile()));
    std::printf("  export FOLVANE_SETTING_UPDATEPUBLICKEY='%s'\n", qPrintable(key.publicPemOneLine()));
    std::printf("and, for the maker's catalogue tool (published catalogue v%s):\n", qPrintable(options.value("catalogue")));
    std::printf("  export FOLVANE_SETTING_CATALOGPUBLISHTOKEN='%s'\n", token.constData());
    std::printf("  export FOLVANE_SETTING_MAKERMAILSERVER='127.0.0.1'\n");
    std::printf("  export FOLVANE_SETTING_MAKERMAILPORT='%d'\n", mail.port());
    std::printf("  export FOLVANE_SETTING_MAKERMAILUSER='maker' FOLVANE_SETTING_MAKERMAILPASSWORD='maker'\n");
    std::printf("  export FOLVANE_SETTING_MAKERMAILFROM='dev1@maker.test' FOLVANE_SETTING_MAKERMAILTO='tracker@maker.test'\n");
    std::printf("  export FOLVANE_SETTING_MAKERMAILCC1='dev2@maker.test' FOLVANE_SETTING_MAKERMAILCC2='dev3@maker.test'\n");
    std::fflush(stdout);

    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    QTimer poll;
    int mailsSeen = 0;
    QObject::connect(&poll, &QTimer::timeout, [&mail, &mailsSeen] {
        const auto sessions = mail.sessions();
        for (; mailsSeen < sessions.size(); ++mailsSeen) {
            const auto& s = sessions[mailsSeen];
            std::printf("Mail %s TLS to %s (%lld bytes)\n", s.tlsStarted ? "over" : "WITHOUT",
                        qPrintable(s.recipients.join(", ")), static_cast<long long>(s.data.size()));
            std::fflush(stdout);
        }
        if (g_stop)
            QCoreApplication::quit();
    });
    poll.start(200);
    return app.exec();
}

#pragma once
// The gallery services as tests meet them, over HTTPS on 127.0.0.1:
//  - PhotoShelter's member interface, version 3: sign-in, collection
//    listings, collection and gallery creation and the image upload, with
//    accounts, collections, galleries and images kept in memory;
//  - SmugMug's and ShootProof's authorisation pages, acting as a user who
//    approves at once: a redirect back to the program carrying the code and
//    state (or a wrong state, a refusal, no code), or a page showing the
//    code to copy.
//
//   FakeGalleryServer gallery;
//   gallery.addPhotoShelterAccount("pat@studio.test", "secret");
//   const QString weddings = gallery.addCollection("", "Weddings");
//   gallery.pointProgramHere();     // hosts, keys and the CA file
//   ... run the code under test ...
//   EXPECT_TRUE(gallery.violations().isEmpty());
//
//  - SmugMug (token legs, version 2 interface, upload host), Zenfolio
//    (JSON-RPC endpoint, upload addresses) and ShootProof (token path, API
//    endpoint): see FakeSmugMug, FakeZenfolio and FakeShootProof, reached
//    through smugMug(), zenfolio() and shootProof().
//
// A PhotoShelter call that lacks the program's API key or a valid token
// header, or an upload whose parts are not "file" then "gallery_id", is
// recorded as a violation.
#include "support/FakeHttpServer.h"
#include "support/FakeShootProof.h"
#include "support/FakeSmugMug.h"
#include "support/FakeZenfolio.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <map>
#include <mutex>

class FakeGalleryServer {
public:
    // PhotoShelter endpoints a fault can be set on.
    enum class Endpoint { Authenticate, RootChildren, ChildChildren, CollectionInsert, GalleryInsert, Upload };
    enum class Fault {
        None,
        Empty,               // a reply without body
        NotJson,             // an HTML error page
        Stall,               // read the request, never answer
        Lost,                // does the work (an upload is taken), then closes without a byte of its reply
        Slow,                // does the work, then holds its reply until the client gives up (or cancels)
        Late,                // does the work, then holds its whole reply until releaseLate() (at most kLateHoldMs)
        SessionRequiredOnce, // the next call is answered SessionRequiredErr, later ones normally
        SessionRequired,     // every call is answered SessionRequiredErr
        Refused,             // status "error" with a message and class "RefusedErr"
        TooMany,             // 429 with a plain text body
        ServerError,         // 500 with an HTML page
        Garbled,             // 200 with a body that is not JSON
    };
    // How the simulated user answers an authorisation page.
    enum class Approval { Redirect, WrongState, Denied, NoCode, ShowCode };

    // The longest a late reply is held when nobody releases it.
    static constexpr int kLateHoldMs = 60000;

    // What the program is configured with against this server.
    static constexpr const char* kApiKey = "Folvantst.7";
    static constexpr const char* kShootProofClientId = "0123456789abcdef0123456789abcdef";

    struct Upload {
        QString galleryId;
        QByteArray fileName;
        QByteArray data;
        QList<QByteArray> headerLines;
        QList<QByteArray> partNames;
    };
    struct Item {
        QString id;
        QString parent;
        QString name;
        QString description;
        bool collection = false;
    };

    FakeGalleryServer();
    // Stops serving before the records and the services' fakes go: a
    // request still in flight is answered or dropped, never answered from
    // freed records.
    ~FakeGalleryServer();

    FakeHttpServer& http() { return m_http; }
    FakeSmugMug& smugMug() { return m_smugMug; }
    FakeZenfolio& zenfolio() { return m_zenfolio; }
    FakeShootProof& shootProof() { return m_shootProof; }
    // "127.0.0.1:<port>": the host of every service here.
    QString host() const;
    // Sets the FOLVANE_SETTING_… of the hosts, keys and CA file in this
    // process's environment.
    void pointProgramHere() const;
    QStringList settingsLines() const;

    // --- PhotoShelter ---
    void addPhotoShelterAccount(const QString& email, const QString& password);
    // parent: a collection id, or empty for the root. Returns the new id.
    QString addCollection(const QString& parent, const QString& name, const QString& description = QString());
    QString addGallery(const QString& parent, const QString& name, const QString& description = QString());
    // From now on the endpoint answers with the fault, once `spared` more
    // requests have been answered as usual (so a run can get some spreads
    // up before the fault strikes).
    void setFault(Endpoint endpoint, Fault fault, int spared = 0);
    // A fixed reply body in place of the computed one (empty: computed again).
    void setReplyText(Endpoint endpoint, const QByteArray& body);
    // Sends every late reply held now; the number of late replies held so far.
    void releaseLate();
    int lateRepliesHeld() const;
    // Every token issued so far stops being valid.
    void expireTokens();
    QString lastToken() const;
    QList<Item> items() const;
    QList<Upload> uploads() const;
    // Requests per endpoint so far.
    int requestCount(Endpoint endpoint) const;
    // Every service's violations, SmugMug's, Zenfolio's and ShootProof's
    // included.
    QStringList violations() const;

    // --- browser authorisation ---
    void setApproval(Approval approval);
    // SmugMug's OAuth 1.0a leg: where the approving user is sent back (the
    // program registered it with its request token).
    void setSmugMugCallback(const QString& url);
    // The code the last approval gave out.
    QString issuedCode() const;
    // The query of the last ShootProof authorisation request.
    QByteArray lastAuthorisationQuery() const;

private:
    FakeHttpServer::Reply photoShelter(Endpoint endpoint, const FakeHttpServer::Request& request);
    QByteArray answer(Endpoint endpoint, const FakeHttpServer::Request& request);
    QByteArray children(const QString& parent, bool namedFields) const;
    bool checkHeaders(const FakeHttpServer::Request& request);
    FakeHttpServer::Reply smugMugAuthorise(const FakeHttpServer::Request& request);
    FakeHttpServer::Reply shootProofAuthorise(const FakeHttpServer::Request& request);
    FakeHttpServer::Reply approve(const QString& backTo, const QString& stateName, const QString& state,
                                  const QString& codeName, bool oauth1);

    FakeHttpServer m_http;
    mutable std::mutex m_mutex;
    // Late replies go out when the release count passes the one they were
    // held at, or when the server stops.
    std::condition_variable m_lateChanged;
    int m_lateReleases = 0;
    int m_lateHeld = 0;
    bool m_stopping = false;
    int m_nextId = 100;
    QMap<QString, QString> m_passwords; // e-mail to password
    QSet<QString> m_tokens;
    QString m_lastToken;
    QList<Item> m_items;
    QList<Upload> m_uploads;
    std::map<Endpoint, Fault> m_faults;
    std::map<Endpoint, int> m_spared;
    std::map<Endpoint, QByteArray> m_fixed;
    std::map<Endpoint, int> m_counts;
    QStringList m_violations;
    Approval m_approval = Approval::Redirect;
    QString m_smugMugCallback;
    QString m_issuedCode;
    QByteArray m_lastAuthorisationQuery;
    FakeSmugMug m_smugMug;
    FakeZenfolio m_zenfolio;
    FakeShootProof m_shootProof;
};

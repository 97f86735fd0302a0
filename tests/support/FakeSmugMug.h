#pragma once
// SmugMug as tests meet it, on a FakeHttpServer: the OAuth 1.0a token legs,
// the nickname, folder and album listings and creation of the version 2
// interface, and the upload host's root path. It recomputes the signature
// of every request from the consumer secret and the token secrets it
// issued, and records a violation for every request that is not signed,
// formed or headed as the program must.
//
// Folders and albums are kept in memory under their "Uri". An upload's file
// is digested as it arrives, never kept.
#include "support/FakeHttpServer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

class FakeSmugMug {
public:
    static constexpr const char* kConsumerKey = "FvTst0123456789abcdefghijKLMNOPQ";
    static constexpr const char* kConsumerSecret = "0123456789abcdef0123456789abcdef";

    enum class Endpoint { RequestToken, AccessToken, AuthUser, Folders, Albums, CreateFolder, CreateAlbum, Upload };
    enum class Fault {
        None,
        Drop,       // closes without a byte
        Lost,       // does the work (an upload is taken), then closes without a byte of its reply
        Slow,       // does the work, then holds its reply until the client gives up (or cancels)
        Stall,      // never answers
        Garbage,    // no HTTP at all
        CutMidBody, // half of a good reply
        Empty,      // 200 without body
        NotJson,    // an HTML error page
        Unauthorised, // 401, "oauth_problem=token_rejected"
        TooMany,    // 429, "Too Many Requests"
        ServerError, // 500 with an HTML page
        Garbled,    // 200 with a body that is not JSON
        NotFound,   // 404, "Not Found"
        NoMessage,  // a reply without "Message"
        NoResponse, // "Ok" without "Response"
        Error,      // "Message" "error" with an "error" object
    };

    struct Item {
        QString uri;
        QString parentUri;
        QString name;
        QString urlName;
        QString description;
        bool folder = false;
    };
    struct Upload {
        QString albumUri;
        QByteArray fileName;
        QByteArray digest; // MultipartDigest::describe of the file
        QList<QByteArray> headerLines;
        QList<QByteArray> partNames;
    };
    struct Creation {
        QString path; // request path
        QByteArray body;
    };

    // codeGiven: the verifier the authorisation page gave out last;
    // callbackRegistered: told the oauth_callback of a request-token leg.
    FakeSmugMug(FakeHttpServer& http, std::function<QString()> codeGiven,
                std::function<void(const QString&)> callbackRegistered);

    // Answers the request when it is SmugMug's (for the server's default
    // handler); false otherwise.
    bool route(const FakeHttpServer::Request& request, FakeHttpServer::Reply& reply);

    void setNickName(const QString& nickname);
    // The user's root folder's Uri.
    QString rootUri() const;
    // parentUri empty: the user's root. Returns the item's Uri.
    QString addFolder(const QString& parentUri, const QString& name);
    QString addAlbum(const QString& parentUri, const QString& name);
    // A signed-in account's tokens, as a stored account would hold them.
    QPair<QString, QString> issueAccessToken();
    void rejectTokens();

    // From now on the endpoint answers with the fault, once `spared` more
    // requests have been answered as usual (so a run gets some spreads up
    // before the fault strikes).
    void setFault(Endpoint endpoint, Fault fault, int spared = 0);
    // A fixed reply in place of the computed one (empty body: computed).
    void setReplyText(Endpoint endpoint, const QByteArray& body, int status = 200);

    QList<Item> items() const;
    QList<Upload> uploads() const;
    QList<Creation> creations() const;
    int requestCount(Endpoint endpoint) const;
    int verifiedSignatures() const;
    // oauth_callback, oauth_nonce and oauth_timestamp of the last request.
    QString lastParameter(const QString& name) const;
    QStringList violations() const;

private:
    FakeHttpServer::Reply answer(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply tokenLeg(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply api(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply upload(const FakeHttpServer::Request& request);
    // Checks the Authorization header of a resource request; false when
    // its token is not one issued (the reply is then a rejection).
    bool checkHeader(const FakeHttpServer::Request& request, const QString& url, const QString& method);
    bool checkSignature(const QMap<QString, QString>& parameters, const QString& method, const QString& url,
                        const QString& tokenSecret, const QString& what);

    FakeHttpServer& m_http;
    std::function<QString()> m_codeGiven;
    std::function<void(const QString&)> m_callbackRegistered;
    mutable std::mutex m_mutex;
    int m_next = 1;
    QString m_nickname = QStringLiteral("anna");
    QMap<QString, QString> m_requestTokens; // token to secret
    QMap<QString, QString> m_accessTokens;
    QList<Item> m_items;
    QList<Upload> m_uploads;
    QList<Creation> m_creations;
    std::map<Endpoint, Fault> m_faults;
    std::map<Endpoint, int> m_spared;
    std::map<Endpoint, QPair<QByteArray, int>> m_fixed;
    std::map<Endpoint, int> m_counts;
    QMap<QString, QString> m_lastParameters;
    int m_verified = 0;
    QStringList m_violations;
};

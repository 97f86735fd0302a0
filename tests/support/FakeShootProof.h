#pragma once
// ShootProof as tests meet it, on a FakeHttpServer: the OAuth 2 token path
// of the authorisation host (the code exchange for the code its
// authorisation page gave out, and the refresh grant) and the API endpoint
// (event and album listings and creation, the photo upload). Every request
// that is not formed as the program must (parts, their order, the client id,
// a valid token) is recorded as a violation. An upload's photo is digested
// as it arrives, never kept.
#include "support/FakeHttpServer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

class FakeShootProof {
public:
    static constexpr const char* kTokenPath = "/oauth2/authorization/token";
    static constexpr const char* kApiPath = "/v2";
    static constexpr const char* kClientId = "0123456789abcdef0123456789abcdef";

    enum class Endpoint { Token, EventList, AlbumList, EventCreate, AlbumCreate, Upload };
    enum class Fault {
        None,
        Empty,        // 200 without body
        NotJson,      // an HTML error page
        Html,         // 200 with an HTML page (a maintenance or sign-in page)
        Stall,        // read the request, never answer
        Lost,         // does the work (an upload is taken), then closes without a byte of its reply
        Slow,         // does the work, then holds its reply until the client gives up (or cancels)
        Unauthorised, // 401 with "stat" "fail", "code" "invalid_token"
        TooMany,      // 429 with a plain text body
        ServerError,  // 500 with an HTML page
        Garbled,      // 200 with a body that is not JSON
        InvalidToken, // 200 with "stat" "fail", "code" "invalid_token"
        OtherFail,    // "stat" "fail" with another code and a message
        OtherStat,    // "stat" "maintenance"
        NoAccessToken,  // a passing grant without "access_token"
        NoRefreshToken, // a passing grant without "refresh_token"
    };

    struct Event {
        qint64 id = 0;
        QString name;
    };
    struct Album {
        qint64 id = 0;
        qint64 event = 0;
        QString name;
    };
    struct Upload {
        QString eventId;
        QString albumId; // empty when sent to the event
        QByteArray fileName;
        QByteArray digest; // MultipartDigest::describe of the photo
        QList<QByteArray> partNames;
    };
    struct Call {
        Endpoint endpoint;
        QList<QPair<QByteArray, QByteArray>> fields; // text fields in order
    };

    // codeGiven: the code the authorisation page gave out last.
    FakeShootProof(FakeHttpServer& http, std::function<QString()> codeGiven);
    bool route(const FakeHttpServer::Request& request, FakeHttpServer::Reply& reply);

    qint64 addEvent(const QString& name);
    qint64 addAlbum(qint64 event, const QString& name);
    // The lifetime the next grants carry ("expires_in", seconds).
    void setLifetime(qint64 seconds);
    // Every access token issued so far stops being valid.
    void expireTokens();
    QString lastAccessToken() const;
    QString lastRefreshToken() const;

    // From now on the endpoint answers with the fault, once `spared` more
    // requests have been answered as usual (so a run gets some spreads up
    // before the fault strikes).
    void setFault(Endpoint endpoint, Fault fault, int spared = 0);
    // The "Retry-After" seconds a TooMany reply carries; negative: none.
    void setRetryAfter(int seconds);
    QList<Event> events() const;
    QList<Album> albums() const;
    QList<Upload> uploads() const;
    QList<Call> calls() const;
    int requestCount(Endpoint endpoint) const;
    QStringList violations() const;

private:
    FakeHttpServer::Reply answer(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply token(const FakeHttpServer::Request& request);
    FakeHttpServer::Reply api(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply grant(bool withRefresh, bool withAccess);
    QString host(const FakeHttpServer::Request& request) const;

    FakeHttpServer& m_http;
    std::function<QString()> m_codeGiven;
    mutable std::mutex m_mutex;
    qint64 m_next = 4300;
    qint64 m_lifetime = 30 * 86400;
    QSet<QString> m_accessTokens;
    QSet<QString> m_refreshTokens;
    QString m_lastAccess;
    QString m_lastRefresh;
    QList<Event> m_events;
    QList<Album> m_albums;
    QList<Upload> m_uploads;
    QList<Call> m_calls;
    std::map<Endpoint, Fault> m_faults;
    std::map<Endpoint, int> m_spared;
    int m_retryAfter = -1;
    std::map<Endpoint, int> m_counts;
    QStringList m_violations;
};

#pragma once
// Zenfolio as tests meet it, on a FakeHttpServer: the JSON-RPC endpoint
// (sign-in, the group hierarchy, creation of groups and photo sets) and the
// photo sets' upload addresses. Ids are 13-digit numbers written digit for
// digit; the hierarchy's "Id" values go out as JSON numbers. Every request
// that is not formed or headed as the program must is recorded as a
// violation. An upload's file is digested as it arrives, never kept.
#include "support/FakeHttpServer.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>

class FakeZenfolio {
public:
    static constexpr const char* kUserAgent = "Pindral integration with Zenfolio";
    static constexpr const char* kPath = "/api/1.8/zfapi.asmx";
    static constexpr const char* kUploadPath = "/zenfolio/upload/";
    static constexpr qint64 kRootId = 1234567890123;

    enum class Endpoint { Authenticate, LoadGroupHierarchy, CreateGroup, CreatePhotoSet, Upload };
    enum class Fault {
        None,
        Drop,
        Lost, // does the work (an upload is taken), then closes without a byte of its reply
        Slow, // does the work, then holds its reply until the client gives up (or cancels)
        Stall,
        Garbage,
        CutMidBody,
        Empty,        // 200 without body
        NotJson,      // an HTML error page
        HtmlError,    // an error whose message holds HTML markup
        Unauthorised, // 401 with E_NOTAUTHENTICATED
        TooMany,      // 429 with a plain text body
        ServerError,  // 500 with an HTML page
        Garbled,      // 200 with a body that is not JSON
    };

    struct Item {
        qint64 id = 0;
        qint64 parent = 0;
        QString title;
        QString caption;
        bool group = false;
    };
    struct Upload {
        qint64 photoSet = 0;
        QByteArray fileName;
        QByteArray digest; // MultipartDigest::describe of the file
        QList<QByteArray> headerLines;
        QList<QByteArray> partNames;
    };
    struct Call {
        QString method;
        QByteArray body;
        QByteArray token; // the X-Zenfolio-Token header, empty when none
    };

    explicit FakeZenfolio(FakeHttpServer& http);
    bool route(const FakeHttpServer::Request& request, FakeHttpServer::Reply& reply);

    void setAccount(const QString& login, const QString& password);
    // parent 0: the root group. Returns the new id.
    qint64 addGroup(qint64 parent, const QString& title);
    qint64 addPhotoSet(qint64 parent, const QString& title);
    void expireTokens();
    QString lastToken() const;

    // From now on the endpoint answers with the fault, once `spared` more
    // requests have been answered as usual (so a run gets some spreads up
    // before the fault strikes).
    void setFault(Endpoint endpoint, Fault fault, int spared = 0);
    // A fixed reply body in place of the computed one (empty: computed).
    void setReplyText(Endpoint endpoint, const QByteArray& body, int status = 200);

    QList<Item> items() const;
    QList<Upload> uploads() const;
    QList<Call> calls() const;
    int requestCount(Endpoint endpoint) const;
    QStringList violations() const;

private:
    FakeHttpServer::Reply answer(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply rpc(Endpoint endpoint, const FakeHttpServer::Request& request);
    FakeHttpServer::Reply upload(const FakeHttpServer::Request& request);
    QByteArray hierarchy(const QString& host) const;
    QJsonObject itemObject(const Item& item, bool withElements, const QString& host) const;

    FakeHttpServer& m_http;
    mutable std::mutex m_mutex;
    qint64 m_next = kRootId + 1;
    QString m_login = QStringLiteral("annaphoto");
    QString m_password = QStringLiteral("zen,folio");
    QSet<QString> m_tokens;
    QString m_lastToken;
    QList<Item> m_items;
    QList<Upload> m_uploads;
    QList<Call> m_calls;
    std::map<Endpoint, Fault> m_faults;
    std::map<Endpoint, int> m_spared;
    std::map<Endpoint, QPair<QByteArray, int>> m_fixed;
    std::map<Endpoint, int> m_counts;
    QStringList m_violations;
};

#pragma once
// The client for short form posts to the maker's server scripts.
//
//   client->SetFormData(FormFields{{"action", "login"}, {"user", name}});
//   client->postAsync(url, 30);          // returns at once
//   ... Done(reply) arrives later on the client's thread ...
//
// A client whose form was finished posts it as multipart/form-data; a client
// that never had a form sends a GET. Every started request ends in exactly
// one Replied, with the whole exchange as an HttpReply (complete or not,
// status, body), followed by one Done with the reply body. A reply that did
// not arrive whole (no connection, cut short, time-out, too large, refused
// certificate) gives an incomplete record and an empty Done, never a part of
// the body; an HTTP error status still delivers its page, and the record
// tells its status.
//
// A client may be reused for any number of requests, also from inside its
// own Done. Deleting it while a request runs lets the request finish (no Done
// then); dropWhenDone() instead keeps it until the running requests have
// raised their Done and then deletes it. A dropped client that is still
// there when the application object goes away is deleted then, once its
// transfer has ended, so no request outlives the program unaccounted.
#include "net/CurlTransfer.h"
#include "net/FormFields.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>


class HttpCURLSMBS : public CurlTransfer {
    Q_OBJECT
public:
    explicit HttpCURLSMBS(QObject* parent = nullptr);
    ~HttpCURLSMBS() override;

    // The reply of the last blocking request.
    QString returnString;

    // Drops what the previous transfer collected and makes the fields the
    // form of the next requests. Without fields only the collected data is
    // dropped. A value that cannot be sent as text raises Done("error") at
    // once and leaves the client without a form.
    void SetFormData(const std::optional<FormFields>& fields);
    void postAsync(const QString& url, int timeoutSeconds);
    void getAsync(const QString& url, int timeoutSeconds);
    // The blocking forms return the body of a complete reply, otherwise
    // empty text; reply() holds the whole record.
    QString postSync(const QString& url, int timeoutSeconds);
    // A request that is not sent at all (the caller found no server address
    // to send it to): Replied and Done follow as for one that failed, the
    // record's result being `result`.
    void endUnsent(int result, const QString& why);
    QString getSync(const QString& url, int timeoutSeconds);

    // Deletes the client once every running request has raised its Done
    // (at once when none runs), or when the application object goes away.
    // Called on the application's thread.
    void dropWhenDone();
    int runningRequests() const { return m_running; }
    // Dropped clients not deleted yet.
    static int droppedClientCount();

signals:
    // The finished exchange as a whole; raised just before Done.
    void Replied(const HttpReply& reply);
    // The body of a complete reply, or empty text; also "error" at once from
    // SetFormData when the form cannot be built (no Replied then).
    void Done(const QString& reply);

private slots:
    void handleFinished(int result);

private:
    void prepare(const QString& url, int timeoutSeconds);

    int m_running = 0;
    bool m_dropWhenDone = false;
};

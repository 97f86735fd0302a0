#pragma once
// The client for short form posts to the maker's server scripts.
//
//   client->SetFormData(FormFields{{"action", "login"}, {"user", name}});
//   client->postAsync(url, 30);          // returns at once
//   ... Done(reply) arrives later on the client's thread ...
//
// A client whose form was finished posts it as multipart/form-data; a client
// that never had a form sends a GET. Every started request ends in exactly
// one Done, with the reply body, which is empty or partial when the
// transfer failed (no connection, time-out, refused certificate); an HTTP
// error status still delivers its page. The callers judge the reply text.
//
// A client may be reused for any number of requests, also from inside its
// own Done. Deleting it while a request runs lets the request finish (no Done
// then); dropWhenDone() instead keeps it until the running requests have
// raised their Done and then deletes it.
#include "net/CurlTransfer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

// Field name to value, in the order the fields are sent. Values are texts
// or integers.
using FormFields = QList<QPair<QString, QVariant>>;

class HttpCURLSMBS : public CurlTransfer {
    Q_OBJECT
public:
    explicit HttpCURLSMBS(QObject* parent = nullptr);

    // The reply of the last blocking request.
    QString returnString;

    // Drops what the previous transfer collected and makes the fields the
    // form of the next requests. Without fields only the collected data is
    // dropped. A value that cannot be sent as text raises Done("error") at
    // once and leaves the client without a form.
    void SetFormData(const std::optional<FormFields>& fields);
    void postAsync(const QString& url, int timeoutSeconds);
    void getAsync(const QString& url, int timeoutSeconds);
    QString postSync(const QString& url, int timeoutSeconds);
    QString getSync(const QString& url, int timeoutSeconds);

    // Deletes the client once every running request has raised its Done
    // (at once when none runs).
    void dropWhenDone();
    int runningRequests() const { return m_running; }

signals:
    void Done(const QString& reply);

private slots:
    void handleFinished(int result);

private:
    void prepare(const QString& url, int timeoutSeconds);

    int m_running = 0;
    bool m_dropWhenDone = false;
};

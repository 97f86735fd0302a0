#pragma once
// The HTTP socket that writes one debug-log line for each of its events and
// then passes the event on unchanged:
//   signals Connected(), Error(code), PageReceived(url, status, headers,
//   content), and the AuthenticationRequired handler (it returns whether it
//   filled in credentials; without a handler the challenge is refused).
// Post(url, seconds) after SetFormData(fields) sends the fields URL-encoded.
// The lines never carry a page body, a query or credentials: a page is
// logged with its address, status and byte count.
#include "net/FormFields.h"
#include "net/HTTPSocket.h"

#include <functional>

class HTTPSocketVQ : public HTTPSocket {
    Q_OBJECT
public:
    using AuthenticationRequiredHandler =
        std::function<bool(const QString& realm, const InternetHeaders& headers, QString& name, QString& password)>;

    explicit HTTPSocketVQ(QObject* parent = nullptr);
    void setAuthenticationRequiredHandler(AuthenticationRequiredHandler handler) { m_authenticationRequired = std::move(handler); }

    // The header text of a log line: "name=value, " for each header, values
    // of credential headers replaced.
    static QString headerText(const InternetHeaders& headers);

    // The fields as the URL-encoded body of the next Post. A value that is
    // neither a text nor an integer leaves the body empty and answers false.
    bool SetFormData(const FormFields& fields);

signals:
    void Connected();
    void Error(int code);
    void PageReceived(const QString& url, int status, const InternetHeaders& headers, const QString& content);

protected:
    void onConnected() override;
    bool onAuthenticationRequired(const QString& realm, const InternetHeaders& headers, QString& name, QString& password) override;
    void onError(int code) override;
    void onPageReceived(const QString& url, int status, const InternetHeaders& headers, const QString& content) override;

private:
    AuthenticationRequiredHandler m_authenticationRequired;
};

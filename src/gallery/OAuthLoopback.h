#pragma once
// A one-use listener on 127.0.0.1 to which the web browser is sent back
// after the user authorised the program at a gallery service, so that the
// code need not be copied by hand.
//
// It listens on a free port for at most five minutes. Only a request for
// its path whose state parameter equals the expected value and that
// carries a code is taken: the browser gets a plain local page, codeReceived
// follows and the listener closes. Any other request gets 400 and the
// listener goes on waiting. Nothing from the request is logged.
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

class OAuthLoopback : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultLifetimeMs = 5 * 60 * 1000;

    explicit OAuthLoopback(QObject* parent = nullptr);
    ~OAuthLoopback() override;

    // Starts listening; false when no port could be had.
    bool listen(int lifetimeMs = kDefaultLifetimeMs);
    // "http://127.0.0.1:<port>/callback" once listening.
    QString redirectUri() const;
    // What a taken redirect must carry: stateName=expectedState and a
    // non-empty codeName (OAuth 2: "state" and "code"; OAuth 1.0a:
    // "oauth_token" holding the request token, and "oauth_verifier").
    void expect(const QString& stateName, const QString& expectedState, const QString& codeName);
    bool isListening() const;
    void close();

    // base64url(SHA-256(verifier)) without padding: the S256 challenge.
    static QString pkceChallenge(const QString& verifier);

signals:
    void codeReceived(const QString& code);
    // The five minutes have passed without a code.
    void timedOut();

private:
    void accept();
    void answer(QTcpSocket* socket);

    QTcpServer* m_server = nullptr;
    QTimer m_lifetime;
    QString m_stateName;
    QString m_expectedState;
    QString m_codeName;
    bool m_taken = false;
};

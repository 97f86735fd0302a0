#include "proofing/ServiceLookup.h"

#include "app/JsonPath.h"
#include "app/SettingsSource.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingLogin.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

namespace ServiceLookup {

Answer read(const HttpReply& exchange)
{
    Answer answer;
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(exchange);
    if (!verdict.answered()) {
        answer.cause = verdict.cause;
        return answer;
    }
    const QString reply = QString::fromUtf8(exchange.body);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(exchange.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        answer.cause = QStringLiteral("the server's reply could not be read");
        return answer;
    }
    const QString status = Globals::jsonGetValue(reply, QStringLiteral("status"), QString());
    if (GalvoRequests::isWord(status, QStringLiteral("user not found"))) {
        answer.cause = QStringLiteral("Galvo has no account with the stored e-mail address");
        return answer;
    }
    answer.answered = true;
    answer.json = reply;
    const QString count = Globals::jsonGetValue(reply, QStringLiteral("albumcount"), QString());
    answer.albumCount = count.isEmpty() ? -1 : GalvoRequests::wholeNumber(count);
    auto is = [&](const char* word) { return GalvoRequests::isWord(status, QString::fromLatin1(word)); };
    if (is("album found")) {
        answer.album = Answer::Album::Found;
        const QString path = QStringLiteral("albums,0");
        answer.albumName = Globals::jsonGetValue(reply, QStringLiteral("albumname"), path);
        answer.clientName = Globals::jsonGetValue(reply, QStringLiteral("clientname"), path);
        answer.clientEmail = Globals::jsonGetValue(reply, QStringLiteral("clientemail"), path);
        answer.passcode = Globals::jsonGetValue(reply, QStringLiteral("passcode"), path);
    } else if (is("album not found")) {
        answer.album = Answer::Album::NotFound;
    } else if (is("blank album")) {
        answer.album = Answer::Album::NotAsked;
    } else if (is("mismatch")) {
        answer.album = Answer::Album::OtherAccount;
    }
    return answer;
}

void ask(qint64 albumId, QObject* context, std::function<void(const Answer&)> then)
{
    const QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    const ProofingLogin::Stored login = ProofingLogin::stored();
    if (!login.complete()) {
        QTimer::singleShot(0, [guard, guarded, then] {
            if (guarded && !guard)
                return;
            Answer none;
            none.cause = QStringLiteral("no Galvo sign-in is stored");
            then(none);
        });
        return;
    }
    auto* client = new HttpCURLSMBS;
    QObject::connect(client, &HttpCURLSMBS::Replied, client, [guard, guarded, then](const HttpReply& exchange) {
        if (guarded && !guard)
            return;
        then(read(exchange));
    });
    GalvoRequests::post(*client, GalvoRequests::getAllData(
                                     SettingsSource::instance().value(QStringLiteral("proofingCheckerValue")),
                                     login.email, GalvoAccount::instance().GalvoAdminId, albumId, login.password));
    client->dropWhenDone();
}

} // namespace ServiceLookup

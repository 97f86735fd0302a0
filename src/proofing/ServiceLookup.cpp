#include "proofing/ServiceLookup.h"

#include "app/Dates.h"
#include "app/JsonPath.h"
#include "app/SettingsSource.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingLogin.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace ServiceLookup {

std::optional<QList<ListedAlbum>> listedAlbums(const QString& json)
{
    const std::optional<QJsonArray> list = Globals::jsonGetArray(json, QStringLiteral("albumlist"), QString());
    if (!list)
        return std::nullopt;
    QList<ListedAlbum> albums;
    for (const QJsonValue& element : *list) {
        const QJsonObject entry = element.toObject();
        ListedAlbum album;
        const QJsonValue id = entry.value(QLatin1String("albumid"));
        album.id = id.isString() ? GalvoRequests::wholeNumber(id.toString()) : id.toInteger();
        album.name = entry.value(QLatin1String("albumname")).toString();
        album.madeUtc = Globals::convertStrToDate(entry.value(QLatin1String("createdUTC")).toString(), false, 0);
        if (const QJsonValue name = entry.value(QLatin1String("clientname")); name.isString())
            album.clientName = name.toString();
        if (const QJsonValue email = entry.value(QLatin1String("clientemail")); email.isString())
            album.clientEmail = email.toString();
        // A number may come as text.
        if (const QJsonValue count = entry.value(QLatin1String("spreadcount")); count.isDouble())
            album.spreadCount = count.toInteger();
        else if (count.isString() && !count.toString().trimmed().isEmpty())
            album.spreadCount = GalvoRequests::wholeNumber(count.toString());
        if (album.id > 0)
            albums << album;
    }
    return albums;
}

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
    answer.albums = listedAlbums(reply);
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

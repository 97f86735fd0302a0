#include "proofing/StoppedAlbumInsert.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoReplies.h"
#include "proofing/MadeAlbumOwner.h"
#include "proofing/ProofingForm.h"
#include "proofing/UnansweredWork.h"

namespace {

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

FolvaneProject* openAlbum()
{
    return appContext().currentProject ? appContext().currentProject() : nullptr;
}

} // namespace

StoppedAlbumInsert& StoppedAlbumInsert::instance()
{
    static StoppedAlbumInsert inserts;
    return inserts;
}

void StoppedAlbumInsert::adopt(std::unique_ptr<HttpCURLSMBS> client, const Upload& upload)
{
    if (!client)
        return;
    HttpCURLSMBS* socket = client.release();
    m_awaited << upload.album;
    // The client is the connection's context: the handler runs while it
    // exists, and it goes once its request has ended.
    connect(socket, &HttpCURLSMBS::Replied, socket, [this, upload](const HttpReply& exchange) {
        if (m_holds > 0) {
            m_held << std::make_pair(upload, exchange);
            return;
        }
        m_awaited.removeOne(upload.album);
        replied(upload, exchange);
    });
    socket->dropWhenDone();
}

StoppedAlbumInsert::Hold::Hold() { ++instance().m_holds; }

StoppedAlbumInsert::Hold::~Hold()
{
    if (--instance().m_holds == 0)
        instance().release();
}

void StoppedAlbumInsert::release()
{
    while (m_holds == 0 && !m_held.isEmpty()) {
        const auto [upload, exchange] = m_held.takeFirst();
        m_awaited.removeOne(upload.album);
        replied(upload, exchange);
    }
}

bool StoppedAlbumInsert::awaited(const QString& album) const
{
    return !album.isEmpty() && m_awaited.contains(album);
}

void StoppedAlbumInsert::replied(const Upload& upload, const HttpReply& exchange)
{
    const QString reply = QString::fromUtf8(exchange.body);
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(exchange);
    if (verdict.notDone()) {
        // Nothing was made: the stop stands as told.
        UnansweredWork::albumInsertSettled(upload.album, QString(), upload.clientEmail, upload.sentFrom);
        return;
    }
    if (verdict.unknown() || !reply.startsWith(QStringLiteral("AlbumId="), Qt::CaseInsensitive)) {
        // Whether the album was made cannot be known: the record written
        // before the send stays, and the next Upload of the album asks
        // Galvo first, before it makes it a second time.
        Answers::notice(
            GalvoRequests::didNotSay(QStringLiteral("made the album ") + quoted(upload.albumName)
                                         + QStringLiteral(" of the upload you stopped"),
                                     verdict.unknown() ? verdict.cause
                                                       : QStringLiteral("it answered \"") + GalvoRequests::serverText(reply)
                                                             + QLatin1Char('"'))
            + QStringLiteral(" Upload asks Galvo first, so that no second album is made."));
        return;
    }
    const qint64 id = GalvoRequests::markerValue(reply, QStringLiteral("AlbumId=")).value_or(0);
    if (id <= 0) {
        // Nothing was made: the stop stands as told.
        UnansweredWork::albumInsertSettled(upload.album, QString(), upload.clientEmail, upload.sentFrom);
        return;
    }
    GalvoAccount::instance().GalvoNumberOfAlbums += 1;
    // The record holds the album made until the link is in the album's
    // file, wherever that file is open next.
    UnansweredWork::albumInsertMade(upload.album, upload.clientEmail, id, nullptr, upload.sentFrom);
    FolvaneProject* album = openAlbum();
    if (!album || album->GalvoAlbID > 0 || !MadeAlbumOwner::isSender(*album, upload.album, upload.sentFrom)) {
        Answers::notice(MadeAlbumOwner::keepForSender(upload));
        return;
    }
    // As when the upload goes on: the album is the service's from now on,
    // and every spread is still to be sent.
    album->GalvoAlbID = id;
    album->clientemail = upload.clientEmail;
    album->needsGalvoSynch = true;
    album->markChanged();
    ProofingForm::albumLinked(*album);
    emit albumLinked();
    Answers::notice(QStringLiteral("Galvo made the album ") + quoted(upload.albumName)
                    + QStringLiteral(" of the upload you stopped. It is linked to this album: Sync Album sends the "
                                     "spreads into it, and no second album is made."));
}

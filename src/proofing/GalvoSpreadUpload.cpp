#include "proofing/GalvoSpreadUpload.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingSetup.h"
#include "proofing/SpreadUploadPictures.h"

#include <QFile>

namespace {

const QString kSpreadNumberMarker = QStringLiteral("SpreadNumber=");

FolvaneProject* openAlbum() { return appContext().currentProject ? appContext().currentProject() : nullptr; }

// The spread's client. A client replaced by a later upload of the spread, or
// let go with the spread, is detached at once and goes when its request has
// ended: only the latest upload's reply reaches the spread.
std::shared_ptr<HttpCURLSMBS> newSpreadClient()
{
    return std::shared_ptr<HttpCURLSMBS>(new HttpCURLSMBS, [](HttpCURLSMBS* client) {
        QObject::disconnect(client, &HttpCURLSMBS::Done, nullptr, nullptr);
        client->dropWhenDone();
    });
}

void notSent(const QString& message)
{
    Answers::notice(message);
    Proofing::setSavedFlag(false);
}

} // namespace

void GalvoSpreadUpload::send(Spread& spread)
{
    FolvaneProject* album = openAlbum();
    if (!album)
        return;
    std::optional<SpreadUploadFiles> files;
    try {
        files = SpreadUploadPictures::write(spread, album->DPI, false);
    } catch (const IOException& e) {
        notSent(QString::fromUtf8(e.what()));
        return;
    }
    if (!files) {
        notSent(SpreadUploadPictures::noPictureMessage(spread.Name()));
        return;
    }
    // The picture is read whole and removed at once; nothing half-read or
    // empty is ever posted.
    QString error;
    const std::optional<QByteArray> picture = GalvoRequests::readFileBase64(files->picture, &error);
    QFile::remove(files->picture);
    if (!picture || picture->isEmpty()) {
        notSent(picture ? SpreadUploadPictures::noPictureMessage(spread.Name()) : error);
        return;
    }

    spread.spreadsocket = newSpreadClient();
    HttpCURLSMBS* client = spread.spreadsocket.get();
    // The reply belongs to this spread of this album: when either is gone
    // or another album is open by then, it changes nothing.
    const std::weak_ptr<Spread> sent = [&]() -> std::weak_ptr<Spread> {
        for (const auto& s : album->Spreads)
            if (s.get() == &spread)
                return s;
        return {};
    }();
    QObject::connect(client, &HttpCURLSMBS::Done, client, [sent, sentFor = SameAlbum(album), client](const QString& text) {
        const std::shared_ptr<Spread> target = sent.lock();
        const FolvaneProject* album = sentFor.in(openAlbum());
        if (!target || !album || !album->Spreads.contains(target))
            return;
        target->HandleSynchResponse(client, text);
    });
    GalvoRequests::post(*client,
                        GalvoRequests::updateSpreadImage(GalvoRequests::SpreadImageOrder::BeforeComment,
                                                         album->GalvoAlbID, QString::fromLatin1(*picture), QString(),
                                                         spread.GalvoSpreadNumber(), spread.Order + 1,
                                                         GalvoAccount::instance().GalvoAdminId,
                                                         files->pictureSize.width(), files->pictureSize.height()));
}

void GalvoSpreadUpload::reply(Spread& spread, HttpCURLSMBS* client, const QString& text)
{
    FolvaneProject* album = openAlbum();
    // A reply that did not come whole with a success status never counts
    // as an acceptance, whatever its text.
    const bool success = !client || GalvoRequests::verdict(client->reply()).answered();
    if (success && text.compare(kSpreadNumberMarker, Qt::CaseInsensitive) == 0) {
        Proofing::setSavedFlag(false);
    } else if (success && text.startsWith(kSpreadNumberMarker, Qt::CaseInsensitive)) {
        spread.setGalvoSpreadNumber(GalvoRequests::wholeNumber(text.mid(kSpreadNumberMarker.size())));
        if (album)
            album->needsVQPuploaded = true;
    } else if (success && text == QLatin1String("1")) {
        if (album)
            album->needsVQPuploaded = true;
    } else if (!success || text.isEmpty()) {
        Answers::notice(client ? GalvoRequests::noReplyMessage(client->reply(),
                                                               QStringLiteral("took ") + spread.Name().toLower(),
                                                               QStringLiteral("The album is synced again at the next save."))
                               : GalvoRequests::cannotContactMessage());
        Proofing::setSavedFlag(false);
    } else {
        Proofing::setSavedFlag(false);
    }
}

// Feeds arbitrary bytes to the readers of the maker's plain-text replies and
// of reply headers. The first byte picks the reader, the rest is the reply:
//   0  the software-update version text ("key=value" items joined by
//      "<newItem>"), asked for the major and minor numbers;
//   1  the proofing service's answer to a spread upload ("SpreadNumber=…",
//      "1", anything else), put on an album of two spreads;
//   2  raw reply header data, read into header lines and turned into the
//      log form;
//   3… one piece of the transfer library's debug transcript of that kind
//      (minus 3), made safe to keep, and an address for a log line.
// Nothing may crash; an accepted spread number is the number the reply
// begins with after its marker.
#include "FuzzSupport.h"

#include "app/VersionText.h"
#include "model/FolvaneProject.h"
#include "model/LeadingNumber.h"
#include "model/Spread.h"
#include "net/HTTPSocketVQ.h"
#include "net/InternetHeaders.h"
#include "net/TranscriptRedaction.h"
#include "proofing/GalvoAlbumSync.h"

#include <cstdlib>

namespace {
void readProofingReply(const QString& text)
{
    FolvaneProject album;
    album.GalvoAlbID = 1;
    for (int i = 0; i < 2; ++i) {
        auto spread = std::make_shared<Spread>();
        spread->vqp = &album;
        spread->Order = i;
        spread->setGalvoSpreadNumber(-1);
        album.Spreads << spread;
    }
    album.SpreadSynchIndex = 0;
    GalvoAlbumSync::reply(album, nullptr, text);
    static const QString marker = QStringLiteral("SpreadNumber=");
    const qint64 number = album.Spreads.at(0)->GalvoSpreadNumber();
    const bool numbered = text.startsWith(marker, Qt::CaseInsensitive) && text.size() > marker.size();
    if (numbered && number != leadingInteger(QStringView(text).mid(marker.size())))
        std::abort();
    if (!numbered && number != -1)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const int reader = data[0];
    const QByteArray reply = Fuzz::bytes(data + 1, size - 1);
    switch (reader) {
    case 0: {
        const QString text = QString::fromUtf8(reply);
        for (const char* key : {"majorversion", "minorversion"})
            SoftwareUpdate::getVersionOnline(QLatin1String(key), text);
        break;
    }
    case 1:
        readProofingReply(QString::fromUtf8(reply));
        break;
    case 2: {
        const InternetHeaders headers = InternetHeaders::fromHeaderData(reply);
        HTTPSocketVQ::headerText(headers);
        headers.value(QStringLiteral("Content-Type"));
        break;
    }
    default:
        Net::redactTranscriptPiece(reader - 3, reply);
        Net::addressForLog(QString::fromLatin1(reply));
        break;
    }
    return 0;
}

#include "suppliers/CatalogueCheck.h"

#include "app/StoreFileRead.h"
#include "prefs/PreferenceFileFormat.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"


namespace CatalogueCheck {
namespace {

const QString kEndWords = QStringLiteral("This is the End");

bool usable(const SupplierAlbum& size)
{
    return size.Width > 0 && size.Height > 0 && size.DPI > 0;
}

} // namespace

QString problem(const QByteArray& bytes)
{
    // A catalogue the next start would set aside unread is no catalogue.
    if (const QString tooLarge = StoreFileRead::sizeProblem(bytes.size()); !tooLarge.isEmpty())
        return tooLarge;
    const std::optional<QString> decoded = StoreFileRead::utf8Text(bytes);
    if (!decoded || decoded->contains(QChar(0)))
        return QStringLiteral("it is not UTF-8 text");
    const QString& text = *decoded;

    const QStringList pieces = text.split(PreferenceFileFormat::itemMarker);
    if (!pieces.first().trimmed().isEmpty())
        return QStringLiteral("it does not begin with a record");
    bool ended = false;
    for (qsizetype i = 1; i < pieces.size() && !ended; ++i) {
        const QString& piece = pieces.at(i);
        if (piece.trimmed().startsWith(kEndWords, Qt::CaseInsensitive))
            ended = true;
        else if (!piece.contains(PreferenceFileFormat::valueMarker))
            return QStringLiteral("record %1 cannot be read").arg(i);
    }
    if (!ended)
        return QStringLiteral("it has no end line");

    const auto store = SupplierPreferences::fromText(text);
    const QStringList names = store->getSavedSupplierNames();
    if (names.isEmpty())
        return QStringLiteral("it names no album supplier");
    for (const QString& name : names) {
        const auto supplier = store->getSupplier(name);
        for (const auto& size : supplier->AlbumSizes)
            if (size && usable(*size))
                return QString();
    }
    return QStringLiteral("it holds no album size with a width, a height and a resolution");
}

} // namespace CatalogueCheck

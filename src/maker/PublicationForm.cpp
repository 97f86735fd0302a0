#include "maker/PublicationForm.h"

#include "maker/MakerText.h"

#include <QUrl>

namespace PublicationForm {

QByteArray mimeBase64(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

QByteArray body(const CatalogueVersion& online, const CatalogueVersion& local, const QByteArray& storeFile)
{
    const auto pair = [](const char* name, const QByteArray& value) {
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(QString::fromLatin1(value));
    };
    return pair("majorVersionOnline", QByteArray::number(online.major)) + '&'
           + pair("minorVersionOnline", MakerText::twoDigits(online.minor).toLatin1()) + '&'
           + pair("supplier", mimeBase64(storeFile)) + '&'
           + pair("version", mimeBase64(local.versionFileText().toUtf8()));
}

} // namespace PublicationForm

#include "gallery/GalleryWebAddress.h"

#include "app/WholeNumbers.h"
#include "gallery/GallerySettings.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

namespace {

bool is(const QString& service, const char* name)
{
    return service.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool hasObject(const QVariant& tag)
{
    return tag.typeId() == QMetaType::QJsonObject;
}

// A member's value as text: a text as it is, a number in decimal; empty for
// a missing member, an object or an array.
QString member(const QVariant& tag, const char* name)
{
    const QJsonValue v = tag.toJsonObject().value(QLatin1String(name));
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        const std::optional<qint64> whole = exactInteger(d);
        return whole ? QString::number(*whole) : QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

bool empty(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("[]");
}

// The candidate, or nothing when it is not a page on the host.
QString checked(const QString& address, const QString& host)
{
    if (empty(address) || !GalleryWebAddress::onHost(address, host))
        return QString();
    return address;
}

QString smugMugOrganiser(const QString& username, const QString& domain)
{
    QString nickname = username;
    nickname.remove(QLatin1Char(' '));
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9-]+$"));
    if (nickname.isEmpty() || !allowed.match(nickname).hasMatch())
        return QString();
    return QStringLiteral("https://") + nickname + QLatin1Char('.') + domain + QStringLiteral("/organize/");
}

QString smugMug(const QString& username, const QVariant& tag, const QVariant& folder, const QString& domain)
{
    if (hasObject(tag)) {
        const QString own = member(tag, "WebUri");
        if (!empty(own))
            return checked(own, domain);
        return hasObject(folder) ? checked(member(folder, "WebUri"), domain) : QString();
    }
    if (hasObject(folder))
        return checked(member(folder, "WebUri"), domain);
    return checked(smugMugOrganiser(username, domain), domain);
}

QString shootProof(const QVariant& tag, const QVariant& folder, const QString& host)
{
    if (hasObject(tag))
        return checked(member(tag, "view_url"), host);
    return hasObject(folder) ? checked(member(folder, "view_url"), host) : QString();
}

QString photoShelter(const QVariant& tag, const QVariant& folder, const QString& host)
{
    const QVariant* collection = hasObject(tag) ? &tag : (hasObject(folder) ? &folder : nullptr);
    if (!collection)
        return checked(QStringLiteral("https://") + host + QStringLiteral("/mem/images/index#"), host);
    const QString id = member(*collection, "collection_id");
    if (empty(id))
        return QString();
    return checked(QStringLiteral("https://") + host + QStringLiteral("/mem/images/index#/")
                       + QString::fromLatin1(QUrl::toPercentEncoding(id)),
                   host);
}

QString zenfolio(const QVariant& tag, const QVariant& folder, const QString& host)
{
    const QVariant* group = hasObject(tag) ? &tag : (hasObject(folder) ? &folder : nullptr);
    if (!group)
        return QString();
    const QString page = member(*group, "PageUrl");
    if (empty(page))
        return QString();
    const QStringList pieces = page.split(QLatin1Char('/'));
    if (pieces.size() < 3)
        return QString();
    const QString owner = QString::fromLatin1(QUrl::toPercentEncoding(member(*group, "Owner")));
    const QString last = QString::fromLatin1(QUrl::toPercentEncoding(pieces.last()));
    return checked(QStringLiteral("https://") + host + QLatin1Char('/') + owner + QStringLiteral("/e/") + last, host);
}

} // namespace

namespace GalleryWebAddress {

Hosts Hosts::fromSettings()
{
    return {GallerySettings::smugMugWebDomain(), GallerySettings::shootProofWebHost(),
            GallerySettings::photoShelterWebHost(), GallerySettings::zenfolioWebHost()};
}

bool onHost(const QString& address, const QString& host)
{
    // The setting may carry a port ("host:port").
    const QUrl want(QStringLiteral("https://") + host);
    if (host.isEmpty() || !want.isValid() || want.host().isEmpty())
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty()
        || url.port(443) != want.port(443))
        return false;
    const QString h = url.host().toLower();
    const QString w = want.host().toLower();
    return h == w || h.endsWith(QLatin1Char('.') + w);
}

QString forRow(const QString& service, const QString& username, const QVariant& rowTag, const QVariant& folderTag,
               const Hosts& hosts)
{
    if (is(service, "ShootProof"))
        return shootProof(rowTag, folderTag, hosts.shootProofHost);
    if (is(service, "SmugMug"))
        return smugMug(username, rowTag, folderTag, hosts.smugMugDomain);
    if (is(service, "PhotoShelter"))
        return photoShelter(rowTag, folderTag, hosts.photoShelterHost);
    if (is(service, "Zenfolio"))
        return zenfolio(rowTag, folderTag, hosts.zenfolioHost);
    return QString();
}

} // namespace GalleryWebAddress

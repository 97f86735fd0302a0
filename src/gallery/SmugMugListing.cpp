// The SmugMug tree's data: the account's nickname, the root folders and
// albums when the panel loads, a folder's children on its first expansion.
// Each level is two signed GETs, "!folders" and "!albums".
#include "gallery/SmugMugClient.h"

#include "app/AppContext.h"
#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryServiceText.h"
#include "gallery/SmugMugAddress.h"
#include "gallery/SmugMugReply.h"
#include "net/CertificateRefusal.h"
#include "prefs/Preferences.h"

#include <QJsonObject>

using SmugMugReply::Listing;

namespace {

Preferences* store()
{
    return appContext().prefs;
}

const QString kFailedRow = QStringLiteral("Failed to Get Galleries");
const QString kService = QStringLiteral("SmugMug");
const QString kNotListed = QStringLiteral("SmugMug did not list your galleries.");

} // namespace

void SmugMugClient::smugMugGetUserName()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth || account->thisOauth->accessToken.isEmpty()
        || account->thisOauth->accessTokenSecret.isEmpty())
        return;
    const QString url = SmugMugAddress::apiUrl(QStringLiteral("/api/v2!authuser"));
    if (url.isEmpty() || !beginWait())
        return;
    const QString reply = signedGet(url, waits().user);
    endWait();
    if (reply.isEmpty())
        return;
    QJsonObject object;
    QString nickname;
    if (GalleryServiceText::parseObject(reply, object)) {
        const QJsonValue value =
            object.value(QLatin1String("Response")).toObject().value(QLatin1String("User")).toObject().value(QLatin1String("NickName"));
        if (!value.isObject() && !value.isArray())
            nickname = value.toVariant().toString();
    }
    account->username = nickname;
    if (store()) {
        store()->setValueGallery(account);
        store()->save();
    }
}

QVariant SmugMugClient::listLevel(const QString& path, bool rootListing, bool& rejected)
{
    rejected = false;
    const QString foldersUrl = SmugMugAddress::apiUrl(path + QStringLiteral("!folders"));
    const QString albumsUrl = SmugMugAddress::apiUrl(path + QStringLiteral("!albums"));
    if (foldersUrl.isEmpty() || albumsUrl.isEmpty() || !beginWait())
        return QVariant();
    int folderStatus = 0;
    int albumStatus = 0;
    const QString folders = signedGet(foldersUrl, waits().listing, &folderStatus);
    const QString albums = signedGet(albumsUrl, waits().listing, &albumStatus);
    endWait();
    // A busy service or its own error is told as such, whatever page came.
    for (const int status : {folderStatus, albumStatus}) {
        if (GalleryReplyStatus::isOutage(status)) {
            m_panel.showMessage(GalleryReplyStatus::withCause(kNotListed, kService, status));
            return QVariant();
        }
    }
    if (folderStatus == 0 || albumStatus == 0) {
        m_panel.showMessage(Net::noAnswerText(QStringLiteral("We didn't hear back from SmugMug, please try again later")));
        return QVariant();
    }
    QJsonObject folderReply;
    QJsonObject albumReply;
    const bool foldersRead = GalleryServiceText::parseObject(folders, folderReply);
    const bool albumsRead = GalleryServiceText::parseObject(albums, albumReply);
    if (!foldersRead || !albumsRead) {
        m_panel.showMessage(GalleryReplyStatus::unreadable(QStringLiteral("A JSONException has occurred."), kService,
                                                          !foldersRead ? folderStatus : albumStatus));
        return QVariant();
    }
    QJsonObject listing;
    bool any = false;
    // What the two replies have to tell goes in one box, each text once.
    QStringList told;
    const auto tell = [&told](const QString& text) {
        if (!told.contains(text))
            told << text;
    };
    const auto take = [&](const QJsonObject& reply, const char* listKey, const char* member, int status) {
        const Listing l = SmugMugReply::examine(reply, QLatin1String(listKey));
        switch (l.kind) {
        case Listing::Kind::NoStatus:
            tell(GalleryReplyStatus::withCause(QStringLiteral("Communication failed with SmugMug - no status"), kService, status));
            return true;
        case Listing::Kind::NoResponse:
            tell(GalleryReplyStatus::withCause(QStringLiteral("Communication failed with SmugMug - no Response"), kService, status));
            return true;
        case Listing::Kind::List:
            listing.insert(QLatin1String(member), l.list);
            any = true;
            return true;
        case Listing::Kind::NoList:
        case Listing::Kind::NotFound:
            return true;
        case Listing::Kind::TokenRejected:
            if (rootListing && qstrcmp(listKey, "Folder") == 0) {
                rejected = true;
                m_rejectedStatus = status;
                return false;
            }
            tell(GalleryReplyStatus::signInRefused(kService, status));
            return true;
        case Listing::Kind::Error:
        case Listing::Kind::Other:
            tell(GalleryReplyStatus::withCause(l.text, kService, status));
            return true;
        }
        return true;
    };
    if (!take(folderReply, "Folder", "Folders", folderStatus))
        return QVariant();
    take(albumReply, "Album", "Albums", albumStatus);
    if (!told.isEmpty())
        m_panel.showMessage(told.join(QStringLiteral("\n\n")));
    return any ? QVariant(listing) : QVariant();
}

void SmugMugClient::SmugMugGetRootCollection(bool)
{
    m_listing.begin();
    if (!IsCurrentGalleryAuthed(true))
        return;
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!SmugMugAddress::isUsableNickname(account->username))
        smugMugGetUserName();
    smugMugGroupHierarchy = QVariant();
    // Without the account's own nickname the paths would name somebody
    // else's folders.
    if (!SmugMugAddress::isUsableNickname(account->username)) {
        m_panel.DeleteAllRows();
        m_panel.AddStatusRow(kFailedRow);
        return;
    }
    bool rejected = false;
    const QVariant listing = listLevel(SmugMugAddress::rootPath(account->username), true, rejected);
    if (rejected) {
        account->thisOauth->accessToken.clear();
        if (store())
            store()->setValueGallery(account);
        m_panel.DeleteAllRows();
        m_panel.AddStatusRow(kFailedRow);
        // The stored token is one SmugMug no longer knows: only a new
        // sign-in mends that, and the photographer is told so.
        m_panel.showMessage(GalleryReplyStatus::signInRefused(kService, m_rejectedStatus));
        return;
    }
    smugMugGroupHierarchy = listing;
    m_listing.listed();
}

void SmugMugClient::SmugMugGetChildren(const QString& uri, int row)
{
    if (!IsCurrentGalleryAuthed(true) || uri.isEmpty() || !SmugMugAddress::isSafeUri(uri))
        return;
    bool rejected = false;
    const QVariant listing = listLevel(uri, false, rejected);
    if (!listing.isValid() || row < 0 || row >= m_panel.ListCount())
        return;
    // The row may have gone while the replies were awaited (the tree was
    // reloaded): only the row of the same folder takes the listing.
    if (m_panel.CellTag(row).toJsonObject().value(QLatin1String("Uri")).toString() != uri)
        return;
    m_panel.setRowTag(row, listing);
    smugMugexpandChildren(row);
}

void SmugMugClient::loadTree()
{
    m_panel.DeleteAllRows();
    m_panel.AddStatusRow(QStringLiteral("Loading Galleries..."));
    smugMugGetToken(false);
}

void SmugMugClient::expandRow(int row)
{
    if (row < 0 || row >= m_panel.ListCount())
        return;
    if (m_panel.RowTag(row).typeId() == QMetaType::QJsonObject) {
        smugMugexpandChildren(row);
        return;
    }
    const QVariant tag = m_panel.CellTag(row);
    if (tag.typeId() != QMetaType::QJsonObject || !tag.toJsonObject().contains(QLatin1String("Uri")))
        return;
    m_panel.setListEnabled(false);
    SmugMugGetChildren(tag.toJsonObject().value(QLatin1String("Uri")).toVariant().toString(), row);
    m_panel.setListEnabled(true);
}

// The PhotoShelter tree, one level at a time: the root collection's children
// when the panel loads, a collection's children on its first expansion.
#include "gallery/PhotoShelterClient.h"

#include "gallery/GalleryServiceText.h"
#include "net/CertificateRefusal.h"

#include <QJsonArray>
#include <QUrl>

using namespace PhotoShelterSignIn;

namespace {

// "Children" kept as it came: an object or an array; anything else is none.
QVariant childrenOf(const QJsonValue& data)
{
    const QJsonValue children = data.toObject().value(QLatin1String("Children"));
    if (children.isObject())
        return QVariant(children.toObject());
    if (children.isArray())
        return QVariant(children.toArray());
    return QVariant();
}

} // namespace

void PhotoShelterClient::showListingFailure(const Envelope& e)
{
    switch (e.kind) {
    case Envelope::Kind::NoReply:
        m_panel.showMessage(Net::noAnswerText(QStringLiteral("We didn't hear back from PhotoShelter, please try again later")));
        return;
    case Envelope::Kind::HttpFailure:
        m_panel.showMessage(unreadableText(e, QStringLiteral("PhotoShelter did not list your galleries.")));
        return;
    case Envelope::Kind::NotJson:
        m_panel.showMessage(unreadableText(e, QStringLiteral("A JSONException has occurred.")));
        return;
    case Envelope::Kind::NoStatus:
        m_panel.showMessage(QStringLiteral("Communication failed with PhotoShelter - no status"));
        return;
    case Envelope::Kind::OtherStatus:
        m_panel.showMessage(GalleryServiceText::shown(e.status));
        return;
    case Envelope::Kind::Error:
        m_panel.showMessage(e.hasError ? GalleryServiceText::shown(jsonText(e.error))
                                        : QStringLiteral("PhotoShelter reported an error without details."));
        return;
    case Envelope::Kind::Unreadable:
        m_panel.showMessage(QStringLiteral("Communication failed with PhotoShelter - unreadable status"));
        return;
    case Envelope::Kind::Ok:
        if (!e.hasData)
            m_panel.showMessage(QStringLiteral("Communication failed with PhotoShelter - no data"));
        else if (!e.data.toObject().contains(QLatin1String("Children")))
            m_panel.showMessage(QStringLiteral("Communication failed with PhotoShelter - no collections found"));
        return;
    }
}

void PhotoShelterClient::photoShelterGetRootCollection(bool isRetry)
{
    m_listing.begin();
    if (!IsCurrentGalleryAuthed(true))
        return;
    photoShelterGroupHierarchy = QVariant();
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!beginWait())
        return;
    int status = 0;
    const QString reply = post(QStringLiteral("/psapi/v3/mem/collection/root/children"), {}, waits().call, true,
                               account->thisOauth->accessToken, &status);
    endWait();
    const Envelope e = readEnvelope(reply, status);
    if (e.kind == Envelope::Kind::Error && !isRetry && errorClass(e.error) == QLatin1String("SessionRequiredErr")) {
        photoShelterGetToken(true);
        photoShelterGetRootCollection(true);
        return;
    }
    if (e.kind != Envelope::Kind::Ok || !e.hasData || !e.data.toObject().contains(QLatin1String("Children"))) {
        showListingFailure(e);
        return;
    }
    photoShelterGroupHierarchy = childrenOf(e.data);
    m_listing.listed();
}

void PhotoShelterClient::photoShelterGetChildCollection(const QString& collectionID, int row)
{
    if (!IsCurrentGalleryAuthed(true) || collectionID.isEmpty())
        return;
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!beginWait())
        return;
    const QString path = QStringLiteral("/psapi/v3/mem/collection/") + QString::fromLatin1(QUrl::toPercentEncoding(collectionID))
                         + QStringLiteral("/children");
    int status = 0;
    const QString reply = post(path, {{QStringLiteral("fields"), QStringLiteral("collection_id,gallery_id,name,description")}},
                               waits().call, true, account->thisOauth->accessToken, &status);
    endWait();
    const Envelope e = readEnvelope(reply, status);
    if (e.kind != Envelope::Kind::Ok || !e.hasData || !e.data.toObject().contains(QLatin1String("Children"))) {
        showListingFailure(e);
        return;
    }
    // The row may have gone while the reply was awaited (the tree was
    // reloaded): only the row of the same collection takes the listing.
    if (row < 0 || row >= m_panel.ListCount()
        || m_panel.CellTag(row).toJsonObject().value(QLatin1String("collection_id")).toVariant().toString() != collectionID)
        return;
    const QVariant children = childrenOf(e.data);
    if (children.isValid())
        m_panel.setRowTag(row, children);
    photoShelterExpandChildren(row);
}

void PhotoShelterClient::photoShelterLoadGrouplist()
{
    m_panel.DeleteAllRows();
    if (!photoShelterGroupHierarchy.isValid())
        m_panel.AddStatusRow(QStringLiteral("Error Loading Galleries"));
    else
        photoShelterShowJSONObject(photoShelterGroupHierarchy);
}

void PhotoShelterClient::loadTree()
{
    m_panel.DeleteAllRows();
    m_panel.AddStatusRow(QStringLiteral("Loading Galleries..."));
    photoShelterGetToken(false);
    photoShelterGetRootCollection(false);
    photoShelterLoadGrouplist();
}

void PhotoShelterClient::expandRow(int row)
{
    if (row < 0 || row >= m_panel.ListCount())
        return;
    const QVariant listing = m_panel.RowTag(row);
    if (listing.typeId() == QMetaType::QJsonObject || listing.typeId() == QMetaType::QJsonArray) {
        photoShelterExpandChildren(row);
        return;
    }
    const QVariant tag = m_panel.CellTag(row);
    if (tag.typeId() != QMetaType::QJsonObject)
        return;
    const QJsonObject collection = tag.toJsonObject();
    if (!collection.contains(QLatin1String("collection_id")))
        return;
    m_panel.setListEnabled(false);
    photoShelterGetChildCollection(collection.value(QLatin1String("collection_id")).toVariant().toString(), row);
    m_panel.setListEnabled(true);
}

// The ShootProof tree: events at the root, an event's albums fetched on its
// first expansion and kept in its row tag; creation of events and albums.
//
// Rows: an event row's cell tag is the event's JSON object; an album row's
// is the text "albumId,eventId", the upload target.
#include "gallery/ShootProofClient.h"

#include "gallery/GalleryServiceText.h"
#include "net/CertificateRefusal.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace ShootProofRequest;

namespace {
const QString kNoAnswer = QStringLiteral("no answer");
const QString kFailed = QStringLiteral("Communication failed with ShootProof");

QString nameOf(const QJsonObject& item)
{
    return GalleryServiceText::shown(GalleryServiceText::jsonText(item.value(QLatin1String("name"))));
}

QString idOf(const QJsonObject& item)
{
    return GalleryServiceText::idText(item.value(QLatin1String("id")));
}

// The reply as an object, or an empty one.
QJsonObject replyObject(const QString& reply)
{
    QJsonObject object;
    GalleryServiceText::parseObject(reply, object);
    return object;
}
} // namespace

QString ShootProofClient::callApi(const QString& method, const Fields& ownFields, int* status)
{
    *status = 0;
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth || !beginWait())
        return QString();
    const QString reply = post(apiAddress(), apiFields(method, account->thisOauth->accessToken, ownFields), status);
    endWait();
    return reply;
}

bool ShootProofClient::passedOrTold(const QString& lead, const QString& reply, int status)
{
    const QString failure = failureText(lead, reply, status);
    if (failure.isEmpty())
        return true;
    dropRejectedToken(judge(reply));
    m_panel.showMessage(failure);
    return false;
}

std::optional<QJsonObject> ShootProofClient::callForObject(const QString& method, const Fields& ownFields,
                                                           const QString& key)
{
    int status = 0;
    const QString reply = callApi(method, ownFields, &status);
    if (reply.isEmpty() && status == 0) {
        m_panel.showMessage(kNoAnswer);
        return std::nullopt;
    }
    if (!passedOrTold(kFailed, reply, status))
        return std::nullopt;
    QJsonObject object = replyObject(reply);
    if (!object.contains(key))
        return std::nullopt;
    return object;
}

void ShootProofClient::shootProofGetRootCollection(bool)
{
    m_listing.begin();
    if (!IsCurrentGalleryAuthed(true))
        return;
    shootProofGroupHierarchy = QVariant();
    if (m_busy)
        return;
    int status = 0;
    const QString reply = callApi(QStringLiteral("sp.event.get_list"), {}, &status);
    if (reply.isEmpty() && status == 0) {
        m_panel.showMessage(Net::noAnswerText(QStringLiteral("We didn't hear back from ShootProof, please try again later")));
        return;
    }
    if (!passedOrTold(QStringLiteral("ShootProof did not list your galleries."), reply, status))
        return;
    const QJsonObject object = replyObject(reply);
    if (!object.contains(QLatin1String("events")))
        return;
    shootProofGroupHierarchy = QJsonObject{{QStringLiteral("Events"), object.value(QLatin1String("events"))}};
    m_listing.listed();
}

void ShootProofClient::shoofProofGetChildren(const QString& eventId, int row)
{
    if (eventId.isEmpty() || !IsCurrentGalleryAuthed(true) || m_busy)
        return;
    const std::optional<QJsonObject> object = callForObject(QStringLiteral("sp.album.get_list"),
                                                            {{"event_id", eventId.toUtf8()}}, QStringLiteral("albums"));
    if (!object)
        return;
    // The tree may have been rebuilt while the reply was awaited: only the
    // row of the same event takes the listing.
    if (row < 0 || row >= m_panel.ListCount() || idOf(m_panel.CellTag(row).toJsonObject()) != eventId)
        return;
    m_panel.setRowTag(row, QJsonObject{{QStringLiteral("Albums"), object->value(QLatin1String("albums"))}});
    shootProofexpandChildren(row);
}

void ShootProofClient::shootProofLoadList(const QVariant& listing)
{
    m_panel.DeleteAllRows();
    if (listing.typeId() != QMetaType::QJsonObject) {
        m_panel.AddStatusRow(QStringLiteral("Error Loading Galleries"));
        return;
    }
    const QJsonValue events = listing.toJsonObject().value(QLatin1String("Events"));
    if (!events.isArray())
        return;
    for (const QJsonValue& event : events.toArray()) {
        if (!event.isObject())
            continue;
        m_panel.AddFolder(nameOf(event.toObject()));
        m_panel.setCellTag(m_panel.LastIndex(), event.toObject());
    }
}

void ShootProofClient::shootProofexpandChildren(int row)
{
    if (row < 0 || row >= m_panel.ListCount())
        return;
    const QVariant listing = m_panel.RowTag(row);
    if (listing.typeId() != QMetaType::QJsonObject)
        return;
    const QJsonValue albums = listing.toJsonObject().value(QLatin1String("Albums"));
    if (!albums.isArray())
        return;
    const QString eventId = idOf(m_panel.CellTag(row).toJsonObject());
    const int depth = m_panel.RowDepth(row) + 1;
    // Each album goes right below the event: the reply's last comes first.
    for (const QJsonValue& album : albums.toArray()) {
        if (!album.isObject())
            continue;
        m_panel.InsertRow(row + 1, nameOf(album.toObject()), depth);
        m_panel.setCellTag(m_panel.LastIndex(), idOf(album.toObject()) + QLatin1Char(',') + eventId);
    }
}

void ShootProofClient::loadTree()
{
    m_panel.DeleteAllRows();
    m_panel.AddStatusRow(QStringLiteral("Loading Galleries..."));
    shootProofGetToken(false);
}

void ShootProofClient::expandRow(int row)
{
    if (row < 0 || row >= m_panel.ListCount())
        return;
    if (m_panel.RowTag(row).typeId() == QMetaType::QJsonObject) {
        shootProofexpandChildren(row);
        return;
    }
    const QVariant tag = m_panel.CellTag(row);
    if (tag.typeId() != QMetaType::QJsonObject)
        return;
    m_panel.setListEnabled(false);
    shoofProofGetChildren(idOf(tag.toJsonObject()), row);
    m_panel.setListEnabled(true);
}

void ShootProofClient::shootProofCreateEvent(const QString& name, const QString&)
{
    if (!IsCurrentGalleryAuthed(true) || m_busy)
        return;
    if (!callForObject(QStringLiteral("sp.event.create"), {{"event_name", name.toUtf8()}}, QStringLiteral("event")))
        return;
    shootProofGetRootCollection(false);
    shootProofLoadList(shootProofGroupHierarchy);
    const int row = m_panel.ListIndex();
    if (row > -1) {
        m_panel.setExpanded(row, false);
        m_panel.setExpanded(row, true);
    }
}

void ShootProofClient::shootProofCreateAlbum(const QString& name, const QString&)
{
    const int row = m_panel.ListIndex();
    const QVariant tag = row >= 0 ? m_panel.CellTag(row) : QVariant();
    if (tag.typeId() != QMetaType::QJsonObject) {
        m_panel.showMessage(QStringLiteral("Selected item is not a Gallery"));
        return;
    }
    const QString eventId = idOf(tag.toJsonObject());
    if (eventId.isEmpty()) {
        m_panel.showMessage(QStringLiteral("Please select a valid Gallery"));
        return;
    }
    if (!IsCurrentGalleryAuthed(true) || m_busy)
        return;
    if (!callForObject(QStringLiteral("sp.album.create"),
                       {{"event_id", eventId.toUtf8()}, {"album_name", name.toUtf8()}}, QStringLiteral("album")))
        return;
    // The event's kept albums go, so its re-expansion fetches them afresh.
    const int selected = m_panel.ListIndex();
    if (selected > -1 && selected < m_panel.ListCount()) {
        m_panel.setRowTag(selected, QVariant());
        m_panel.setExpanded(selected, false);
        m_panel.setExpanded(selected, true);
    }
}

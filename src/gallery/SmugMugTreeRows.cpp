// Rows of the SmugMug tree from one listing: folders are folder rows
// carrying their JSON object, albums plain rows carrying their "Uri".
// Nothing is requested or shown here.
#include "gallery/SmugMugClient.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The member as an array; an absent member or one of another kind gives
// none, so its rows are skipped.
QJsonArray arrayMember(const QJsonObject& listing, const char* name)
{
    const QJsonValue value = listing.value(QLatin1String(name));
    return value.isArray() ? value.toArray() : QJsonArray();
}

QString text(const QJsonObject& item, const char* member)
{
    const QJsonValue value = item.value(QLatin1String(member));
    return value.isObject() || value.isArray() ? QString() : value.toVariant().toString();
}

} // namespace

void SmugMugClient::smugMugLoadList(const QVariant& listing)
{
    m_panel.DeleteAllRows();
    if (listing.typeId() != QMetaType::QJsonObject) {
        m_panel.AddStatusRow(QStringLiteral("Error Loading Galleries"));
        return;
    }
    const QJsonObject object = listing.toJsonObject();
    for (const QJsonValue element : arrayMember(object, "Folders")) {
        if (!element.isObject())
            continue;
        m_panel.AddFolder(text(element.toObject(), "Name"));
        m_panel.setCellTag(m_panel.LastIndex(), QVariant(element.toObject()));
    }
    for (const QJsonValue element : arrayMember(object, "Albums")) {
        if (!element.isObject())
            continue;
        m_panel.AddRow(text(element.toObject(), "Name"));
        m_panel.setCellTag(m_panel.LastIndex(), text(element.toObject(), "Uri"));
    }
}

void SmugMugClient::smugMugexpandChildren(int row)
{
    const QVariant tag = m_panel.RowTag(row);
    if (tag.typeId() != QMetaType::QJsonObject)
        return;
    const QJsonObject listing = tag.toJsonObject();
    const int depth = m_panel.RowDepth(row) + 1;
    // Each row goes directly below the folder, pushing the earlier ones
    // down: the children end in reverse order, albums first.
    for (const QJsonValue element : arrayMember(listing, "Folders")) {
        if (!element.isObject())
            continue;
        m_panel.InsertFolder(row + 1, text(element.toObject(), "Name"), depth);
        m_panel.setCellTag(m_panel.LastIndex(), QVariant(element.toObject()));
    }
    for (const QJsonValue element : arrayMember(listing, "Albums")) {
        if (!element.isObject())
            continue;
        m_panel.InsertRow(row + 1, text(element.toObject(), "Name"), depth);
        m_panel.setCellTag(m_panel.LastIndex(), text(element.toObject(), "Uri"));
    }
}

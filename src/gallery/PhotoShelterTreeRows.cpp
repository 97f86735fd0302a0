// Rows of the PhotoShelter tree from one "Children" listing: collections are
// folder rows carrying their JSON object, galleries plain rows carrying
// their id. Nothing is requested or shown here.
#include "gallery/PhotoShelterClient.h"

#include <QJsonArray>

namespace {

QJsonObject listingOf(const QVariant& children)
{
    return children.typeId() == QMetaType::QJsonObject ? children.toJsonObject() : QJsonObject();
}

// The member as an array; an absent member or one of another kind gives
// none, so its rows are skipped.
QJsonArray arrayMember(const QJsonObject& listing, const char* name)
{
    const QJsonValue value = listing.value(QLatin1String(name));
    return value.isArray() ? value.toArray() : QJsonArray();
}

QString nameOf(const QJsonObject& item)
{
    return item.value(QLatin1String("name")).toVariant().toString();
}

// The gallery id as the reply gives it: a text stays a text, a number a
// number (its text form is the upload's target).
QVariant galleryIdOf(const QJsonObject& item)
{
    return item.value(QLatin1String("gallery_id")).toVariant();
}

} // namespace

void PhotoShelterClient::photoShelterShowJSONObject(const QVariant& children)
{
    if (!children.isValid())
        return;
    const QJsonObject listing = listingOf(children);
    for (const QJsonValue element : arrayMember(listing, "Collection")) {
        if (!element.isObject())
            continue;
        m_panel.AddFolder(nameOf(element.toObject()));
        m_panel.setCellTag(m_panel.LastIndex(), QVariant(element.toObject()));
    }
    for (const QJsonValue element : arrayMember(listing, "Gallery")) {
        if (!element.isObject())
            continue;
        m_panel.AddRow(nameOf(element.toObject()));
        m_panel.setCellTag(m_panel.LastIndex(), galleryIdOf(element.toObject()));
    }
}

void PhotoShelterClient::photoShelterExpandChildren(int row)
{
    const QVariant tag = m_panel.RowTag(row);
    if (tag.typeId() != QMetaType::QJsonObject && tag.typeId() != QMetaType::QJsonArray)
        return;
    const QJsonObject listing = listingOf(tag);
    const int depth = m_panel.RowDepth(row) + 1;
    // Each row goes directly below the expanded one, pushing the earlier
    // ones down: the children end in reverse order, galleries first.
    for (const QJsonValue element : arrayMember(listing, "Collection")) {
        if (!element.isObject())
            continue;
        m_panel.InsertFolder(row + 1, nameOf(element.toObject()), depth);
        m_panel.setCellTag(m_panel.LastIndex(), QVariant(element.toObject()));
    }
    for (const QJsonValue element : arrayMember(listing, "Gallery")) {
        if (!element.isObject())
            continue;
        m_panel.InsertRow(row + 1, nameOf(element.toObject()), depth);
        m_panel.setCellTag(m_panel.LastIndex(), galleryIdOf(element.toObject()));
    }
}

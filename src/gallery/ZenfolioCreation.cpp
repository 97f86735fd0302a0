// New groups and photo sets inside the selected group; then the hierarchy
// is loaded again and the tree opened down to that group.
#include "gallery/ZenfolioClient.h"

#include "gallery/GalleryServiceText.h"

#include <QJsonObject>

using namespace ZenfolioRpc;

namespace {

QString updater(const QString& name, const QString& description)
{
    using GalleryServiceText::jsonString;
    return QStringLiteral("{\"Title\":") + jsonString(name) + QStringLiteral(",\"Caption\":") + jsonString(description)
           + QLatin1Char('}');
}

QString idOf(const QVariant& tag)
{
    return GalleryServiceText::jsonText(tag.toJsonObject().value(QLatin1String("Id")));
}

} // namespace

void ZenfolioClient::ZenCreateFolder(const QString& name, const QString& description)
{
    createItem(QStringLiteral("CreateGroup"), name, description);
}

void ZenfolioClient::ZenCreateGallery(const QString& name, const QString& description)
{
    createItem(QStringLiteral("CreatePhotoSet"), name, description);
}

void ZenfolioClient::createItem(const QString& method, const QString& name, const QString& description)
{
    const int selected = m_panel.ListIndex();
    const QVariant tag = selected >= 0 ? m_panel.CellTag(selected) : QVariant();
    QString parent;
    if (tag.typeId() == QMetaType::QJsonObject) {
        if (tag.toJsonObject().contains(QLatin1String("Id")))
            parent = idOf(tag);
    } else {
        m_panel.showMessage(QStringLiteral("Selected item is not a Group"));
    }
    // The id goes out as a whole 64-bit number, digit for digit.
    bool whole = false;
    const qint64 parentId = parent.toLongLong(&whole);
    if (parent.isEmpty() || !whole) {
        m_panel.showMessage(QStringLiteral("not a valid parent group"));
        return;
    }
    Params params{Param::integer(parentId)};
    if (method == QLatin1String("CreatePhotoSet"))
        params << Param::string(QStringLiteral("Gallery"));
    params << Param::object(updater(name, description));
    zenJSONRPC(method, params, 1, false);
    if (zenJsonErrored)
        return;

    QStringList path;
    for (int row = m_panel.ListIndex(); row >= 0;) {
        const QVariant rowTag = m_panel.CellTag(row);
        if (rowTag.typeId() != QMetaType::QJsonObject) {
            path.clear();
            break;
        }
        path << idOf(rowTag);
        row = getParentRow(row);
    }
    zenGetGroupHierarchy();
    if (zenGroupHierarchy.isValid())
        zenLoadGrouplist();
    for (auto id = path.crbegin(); id != path.crend(); ++id) {
        for (int row = 0; row < m_panel.ListCount(); ++row) {
            const QVariant rowTag = m_panel.CellTag(row);
            if (rowTag.typeId() == QMetaType::QJsonObject && rowTag.toJsonObject().contains(QLatin1String("Id"))
                && idOf(rowTag) == *id) {
                m_panel.setExpanded(row, true);
                break;
            }
        }
    }
}

// The Zenfolio tree from the stored group hierarchy, one level at a time:
// a group's folder row carries its "Elements", from which its children are
// made when it is expanded, without a request.
#include "gallery/ZenfolioClient.h"

#include "gallery/GalleryServiceText.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace ZenfolioRpc;

namespace {

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QVariant asVariant(const QJsonValue& value)
{
    if (value.isObject())
        return QVariant(value.toObject());
    if (value.isArray())
        return QVariant(value.toArray());
    return QVariant();
}

QJsonValue asJson(const QVariant& item)
{
    if (item.typeId() == QMetaType::QJsonObject)
        return item.toJsonObject();
    if (item.typeId() == QMetaType::QJsonArray)
        return item.toJsonArray();
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

void ZenfolioClient::zenGetGroupHierarchy()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    if (account->thisOauth->accessToken.isEmpty()) {
        m_panel.showMessage(QStringLiteral("need to authenticate first"));
        return;
    }
    zenJSONRPC(QStringLiteral("LoadGroupHierarchy"), {Param::string(account->username)}, 1, false);
}

void ZenfolioClient::zenLoadGrouplist()
{
    m_panel.DeleteAllRows();
    if (zenGroupHierarchy.typeId() != QMetaType::QJsonObject)
        return;
    const QJsonObject hierarchy = zenGroupHierarchy.toJsonObject();
    Placement at;
    showItem(hierarchy.contains(QLatin1String("result")) ? hierarchy.value(QLatin1String("result")) : QJsonValue(hierarchy),
             at);
}

void ZenfolioClient::zenShowJSONObject(const QVariant& item)
{
    Placement at;
    showItem(asJson(item), at);
}

void ZenfolioClient::addRow(const QString& text, bool folder, Placement& at)
{
    if (!at.inserting) {
        if (folder)
            m_panel.AddFolder(text);
        else
            m_panel.AddRow(text);
        return;
    }
    if (folder)
        m_panel.InsertFolder(at.next, text, at.depth);
    else
        m_panel.InsertRow(at.next, text, at.depth);
    ++at.next;
}

void ZenfolioClient::showItem(const QJsonValue& item, Placement& at)
{
    if (item.isArray()) {
        for (const QJsonValue element : item.toArray())
            if (element.isObject() || element.isArray())
                showItem(element, at);
        return;
    }
    if (!item.isObject())
        return;
    const QJsonObject object = item.toObject();
    if (!object.contains(QLatin1String("$type")))
        return;
    const QString kind = GalleryServiceText::jsonText(object.value(QLatin1String("$type")));
    const QString title = GalleryServiceText::jsonText(object.value(QLatin1String("Title")));
    if (title.isEmpty())
        return;
    if (same(kind, "Group")) {
        const QJsonValue elements = object.value(QLatin1String("Elements"));
        const bool folder = object.contains(QLatin1String("Elements"))
                            && !(elements.isArray() && elements.toArray().isEmpty());
        addRow(title, folder, at);
        const int row = m_panel.LastIndex();
        if (folder)
            m_panel.setRowTag(row, asVariant(elements));
        m_panel.setCellTag(row, QVariant(object));
        return;
    }
    if ((same(kind, "PhotoSet") || same(kind, "Gallery")) && object.contains(QLatin1String("UploadUrl"))) {
        addRow(title, false, at);
        m_panel.setCellTag(m_panel.LastIndex(), GalleryServiceText::jsonText(object.value(QLatin1String("UploadUrl"))));
    }
}

void ZenfolioClient::loadTree()
{
    m_listing.begin();
    m_panel.DeleteAllRows();
    m_panel.AddStatusRow(QStringLiteral("Loading Galleries..."));
    const GalleryObjectPtr account = m_panel.currentGO();
    // Without a kept password nothing is sent: the service would only
    // refuse the empty one, and that is not why it did not sign in.
    if (!account || !account->thisOauth || !passwordHeld(account))
        return;
    zenJSONRPC(QStringLiteral("AuthenticatePlain"), {Param::string(account->username), Param::string(account->password)},
               1, true);
    if (!account->thisOauth->accessToken.isEmpty()) {
        zenJSONRPC(QStringLiteral("LoadGroupHierarchy"), {Param::string(account->username)}, 1, false);
        if (zenJsonErrored) {
            // Told already; the tree says it holds nothing, not that the
            // account has no galleries.
            m_panel.DeleteAllRows();
            m_panel.AddStatusRow(QStringLiteral("Error Loading Galleries"));
            return;
        }
        zenLoadGrouplist();
        m_listing.listed();
    } else if (zenJsonErrored) {
        m_panel.DeleteAllRows();
        m_panel.AddStatusRow(QStringLiteral("Error Loading Galleries"));
    }
}

void ZenfolioClient::expandRow(int row)
{
    if (row < 0 || row >= m_panel.ListCount())
        return;
    const QJsonValue elements = asJson(m_panel.RowTag(row));
    if (elements.isUndefined())
        return;
    if (elements.isObject() && elements.toObject().value(QLatin1String("Elements")) == QJsonValue(QJsonArray()))
        return;
    // Children go directly below the row, one level deeper, in the
    // service's order.
    Placement at;
    at.inserting = true;
    at.next = row + 1;
    at.depth = m_panel.RowDepth(row) + 1;
    showItem(elements, at);
}

int ZenfolioClient::getParentRow(int row) const
{
    if (row < 0 || row >= m_panel.ListCount())
        return -1;
    const int depth = m_panel.RowDepth(row) - 1;
    for (int r = row - 1; r >= 0; --r)
        if (m_panel.RowDepth(r) == depth && m_panel.CellTag(r).typeId() == QMetaType::QJsonObject)
            return r;
    return -1;
}

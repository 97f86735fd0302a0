// New folders and albums inside the selected folder (or at the top of the
// user's tree), then the tree shows them.
#include "gallery/SmugMugClient.h"

#include "gallery/GalleryServiceText.h"
#include "gallery/SmugMugAddress.h"
#include "net/HTTPSocketVQ.h"

#include <QJsonObject>

using GalleryServiceText::jsonString;

namespace {

QString urlName(const QString& name, bool folder)
{
    QString result = name;
    if (folder)
        result.replace(QLatin1Char(' '), QLatin1Char('-'));
    else
        result.remove(QLatin1Char(' '));
    QString removed = QStringLiteral(",!#$%?*&)(");
    if (folder)
        removed += QStringLiteral("'\"");
    for (const QChar c : removed)
        result.remove(c);
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

// The request body with its members in the service's documented order.
QString body(const QString& name, const QString& urlNameMember, const QString& urlNameValue, const QString& description)
{
    QString text = QStringLiteral("{\"Name\":") + jsonString(name) + QStringLiteral(",\"AutoRename\":true,\"")
                   + urlNameMember + QStringLiteral("\":") + jsonString(urlNameValue);
    if (!description.isEmpty())
        text += QStringLiteral(",\"Description\":") + jsonString(description);
    return text + QLatin1Char('}');
}

} // namespace

QString SmugMugClient::folderUrlName(const QString& name)
{
    return urlName(name, true);
}

QString SmugMugClient::albumNiceName(const QString& name)
{
    return urlName(name, false);
}

QString SmugMugClient::parentPath()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    QString root;
    if (account && SmugMugAddress::isUsableNickname(account->username))
        root = SmugMugAddress::rootPath(account->username);
    QString parent;
    const int selected = m_panel.ListIndex();
    const QVariant tag = selected > -1 ? m_panel.CellTag(selected) : QVariant();
    if (tag.typeId() == QMetaType::QJsonObject) {
        const QJsonValue uri = tag.toJsonObject().value(QLatin1String("Uri"));
        if (!uri.isUndefined() && !uri.isObject() && !uri.isArray())
            parent = uri.toVariant().toString();
    } else {
        if (root.isEmpty()) {
            m_panel.showMessage(QStringLiteral("Selected item is not a Folder"));
            return QString();
        }
        parent = root;
    }
    if (parent.isEmpty() || !SmugMugAddress::isSafeUri(parent)) {
        m_panel.showMessage(QStringLiteral("Selected item is not a valid Folder"));
        return QString();
    }
    return parent;
}

void SmugMugClient::createItem(const QString& suffix, const QString& content)
{
    const QString parent = parentPath();
    if (parent.isEmpty() || !IsCurrentGalleryAuthed(true))
        return;
    const QString url = SmugMugAddress::apiUrl(parent + suffix);
    if (url.isEmpty() || !beginWait())
        return;
    HTTPSocketVQ socket;
    socket.Yield = true;
    socket.SetRequestHeader(QStringLiteral("Accept"), QStringLiteral("application/json"));
    socket.SetRequestHeader(QStringLiteral("Authorization"), smugMugGetAuthHeader(url, QStringLiteral("POST")));
    socket.SetRequestContent(content.toUtf8(), QStringLiteral("application/json"));
    const QString reply = socket.Post(url, waits().create);
    endWait();
    if (!smugMugResultPassed(reply, false))
        return;
    if (suffix == QLatin1String("!folders"))
        refreshAfterFolder();
    else
        refreshAfterAlbum();
}

void SmugMugClient::smugMugCreateFolder(const QString& name, const QString& description)
{
    createItem(QStringLiteral("!folders"), body(name, QStringLiteral("UrlName"), folderUrlName(name), description));
}

void SmugMugClient::smugMugCreateAlbum(const QString& name, const QString& description)
{
    createItem(QStringLiteral("!albums"), body(name, QStringLiteral("NiceName"), albumNiceName(name), description));
}

void SmugMugClient::refreshAfterFolder()
{
    const int row = m_panel.ListIndex();
    if (row > -1 && row < m_panel.ListCount()) {
        m_panel.setRowTag(row, QVariant());
        m_panel.setExpanded(row, false);
        m_panel.setExpanded(row, true);
    } else {
        m_panel.loadGallery(false);
    }
}

void SmugMugClient::refreshAfterAlbum()
{
    const int row = m_panel.ListIndex();
    if (row > -1 && row < m_panel.ListCount()) {
        m_panel.setRowTag(row, QVariant());
        if (m_panel.Expanded(row)) {
            expandRow(row); // DeleteChildrenRows: fetch afresh and insert
            m_panel.setExpanded(row, false);
            m_panel.setExpanded(row, true);
        } else {
            m_panel.setExpanded(row, true);
        }
    } else {
        m_panel.loadGallery(false);
    }
}

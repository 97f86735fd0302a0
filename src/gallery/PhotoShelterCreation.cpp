// New collections and galleries inside the selected collection (or at the
// top when no row is selected), then the tree shows them.
#include "gallery/PhotoShelterClient.h"

using namespace PhotoShelterSignIn;

void PhotoShelterClient::photoShelterCreateFolder(const QString& name, const QString& description)
{
    createItem(QStringLiteral("/psapi/v3/mem/collection/insert"), name, description);
}

void PhotoShelterClient::photoShelterCreateGallery(const QString& name, const QString& description)
{
    createItem(QStringLiteral("/psapi/v3/mem/gallery/insert"), name, description);
}

void PhotoShelterClient::createItem(const QString& path, const QString& name, const QString& description)
{
    QString parent;
    const int selected = m_panel.ListIndex();
    if (selected >= 0) {
        const QVariant tag = m_panel.CellTag(selected);
        if (tag.typeId() != QMetaType::QJsonObject) {
            m_panel.showMessage(QStringLiteral("Selected item is not a Collection/Folder"));
            return;
        }
        parent = tag.toJsonObject().value(QLatin1String("collection_id")).toVariant().toString();
        if (parent.isEmpty()) {
            m_panel.showMessage(QStringLiteral("Please select a valid folder"));
            return;
        }
    }
    if (!IsCurrentGalleryAuthed(true))
        return;
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!beginWait())
        return;
    int status = 0;
    const QString reply = post(path,
                               {{QStringLiteral("parent"), parent},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("description"), description}},
                               waits().call, true, account->thisOauth->accessToken, &status);
    endWait();
    if (!photoShelterResultPassed(reply, status))
        return;
    const int now = m_panel.ListIndex();
    if (now >= 0 && now < m_panel.ListCount()) {
        // The re-expansion lists the collection afresh, the new item among
        // its children.
        m_panel.setRowTag(now, QVariant());
        m_panel.setExpanded(now, false);
        m_panel.setExpanded(now, true);
    } else {
        m_panel.loadGallery(false);
    }
}

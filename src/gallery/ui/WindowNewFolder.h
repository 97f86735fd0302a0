#pragma once
// Names and describes a new folder on the current account's service (an
// event on ShootProof, which the dialog calls a gallery) and hands both
// texts to the panel's createFolder.
#include "gallery/ui/GalleryNameDialog.h"

class WindowNewFolder : public GalleryNameDialog {
    Q_OBJECT
public:
    explicit WindowNewFolder(QWidget* parent = nullptr);
    // A new dialog for the panel, under the panel's window, shown without
    // waiting.
    static WindowNewFolder* openFor(GalleryPanelHost& panel);

protected:
    void word(const QString& type, bool shootProof, const QString& quotedRow, bool rowSelected) override;
    void create(GalleryPanelHost& panel, const QString& name, const QString& description) override;
};

#pragma once
// Names and describes a new gallery on the current account's service (an
// album on ShootProof) and hands both texts to the panel's createGallery.
#include "gallery/ui/GalleryNameDialog.h"

class WindowNewGallery : public GalleryNameDialog {
    Q_OBJECT
public:
    explicit WindowNewGallery(QWidget* parent = nullptr);
    // A new dialog for the panel, under the panel's window, shown without
    // waiting.
    static WindowNewGallery* openFor(GalleryPanelHost& panel);

protected:
    void word(const QString& type, bool shootProof, const QString& quotedRow, bool rowSelected) override;
    void create(GalleryPanelHost& panel, const QString& name, const QString& description) override;
};

#pragma once
// The main window as the album forms see it: it holds the open album and
// records what the forms asked of it.
#include "albums/AlbumFormHost.h"
#include "model/FolvaneProject.h"

#include <QStringList>

class FakeMainWindow : public AlbumFormHost {
public:
    FolvaneProject* openAlbum() const override { return album.get(); }
    void openCreatedAlbum(std::shared_ptr<FolvaneProject> created) override
    {
        album = std::move(created);
        steps << "open";
    }
    void showEditorForNewAlbum() override { steps << "editor"; }
    double editorDisplayScale() const override { return scale; }
    void reloadOpenAlbum() override { steps << "reload"; }

    std::shared_ptr<FolvaneProject> album;
    QStringList steps;
    double scale = 0;
};

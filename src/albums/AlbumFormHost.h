#pragma once
// What the album forms (custom size, preset size, and the resize window that
// hosts both) need of the main window, which lives in a higher layer. The
// main window installs itself while it exists; tests install a fake.
#include <functional>
#include <memory>

class FolvaneProject;

class AlbumFormHost {
public:
    virtual ~AlbumFormHost() = default;
    // The album open in the editor, or null.
    virtual FolvaneProject* openAlbum() const = 0;
    // Makes the album the open one and shows it in the editor afresh (window
    // title, image strip, spread strip, first spread).
    virtual void openCreatedAlbum(std::shared_ptr<FolvaneProject> album) = 0;
    // After a new album: it is marked as never saved, the editor view takes
    // the place of the home screen, is redrawn, and its first-run tip timer
    // is armed.
    virtual void showEditorForNewAlbum() = 0;
    // The scale at which the editor shows its current spread; 0 when it
    // shows none.
    virtual double editorDisplayScale() const = 0;
    // The editor shows the open album afresh from the document.
    virtual void reloadOpenAlbum() = 0;
    // Changes the open album's size: `resize` writes the new size into it
    // and its design is refitted to it (AlbumRefit::resizeAlbum). The main
    // window goes on answering meanwhile; this one only does the work.
    virtual void resizeOpenAlbum(const std::function<void(FolvaneProject&)>& resize);
};

// The installed host, or null.
AlbumFormHost* albumFormHost();
void setAlbumFormHost(AlbumFormHost* host);

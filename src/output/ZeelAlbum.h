#pragma once
// What a zeel run needs of the album it writes: a copy taken on the GUI
// thread when the run starts, used only by the output thread. The spread
// model supplies the real one; tests supply small drawn albums.
#include "app/PhotoAsRead.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class ZeelAlbum {
public:
    virtual ~ZeelAlbum() = default;
    virtual int spreadCount() const = 0;
    // "Spread " and the one-based number.
    virtual QString spreadName(int index) const { return QStringLiteral("Spread %1").arg(index + 1); }
    // Loads the spread's images at full size. Loader messages (a missing
    // file, an image without profile, one enlarged too far) go to
    // `warnings`. Throws RuntimeException when the spread could only be
    // partly prepared; it is rendered all the same.
    virtual void prepareForZeel(int index, QStringList& warnings) = 0;
    // How many photos of the spread last prepared gave no full picture
    // (missing or unreadable; `warnings` named them). The other lines are
    // advice (enlargement, colour profile) on photos that print.
    virtual int unloadedPhotos() const { return 0; }
    // The photos of the spread last prepared whose files the preparation
    // found otherwise than the album held them when the run began: back
    // (they printed) or failing (they printed their placeholder), each with
    // its cause and the state of the file read. A photo whose orientation
    // cannot be read is judged by each of its groups, not by its file: it
    // is not among them.
    virtual QList<PhotoAsRead> photosReadOtherwise() const { return {}; }
    // The whole spread at the album's full output size, without captions.
    virtual QImage renderSpread(int index, int width, int height) = 0;
    // Drops the full-size pictures again.
    virtual void restoreForRuntime(int index) = 0;
    // Starts loading the pictures of spread `index` while the run renders
    // and writes the one before; prepareForZeel(index) takes them. At most
    // one spread is loaded ahead: a new call drops what an earlier one
    // loaded and nobody took.
    virtual void loadAhead(int) {}
    // Drops (waiting for) what was loaded ahead and not taken.
    virtual void dropLoadAhead() {}
};

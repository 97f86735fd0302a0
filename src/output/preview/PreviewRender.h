#pragma once
// The sharpening preview's renderings. The preview works on its own render
// copy of the editor's spread, taken on the GUI thread, and raises it for
// print exactly as a zeel run raises a spread: decodes planned for the
// print, photos loaded at "Full" size in the working profile, the sharpen
// marks the zeel run's loading sets. Its 100 % pictures are therefore the
// zeel run's pixels; a picture fitted to the screen is drawn from photos
// decoded no larger than it needs. The copy is loaded once and drawn again for every new
// setting; the editor's spread, its warnings and the stored settings are
// never touched. Used on one worker thread at a time.
#include "imaging/pipeline/Sharpening.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <atomic>
#include <memory>

class FolvaneProject;

class PreviewRender {
public:
    // GUI thread: takes the render copy, and the open album's size its
    // groups are placed on wherever it is drawn. `album` is the album's
    // output size in pixels (FolvaneProject Width x Height).
    PreviewRender(Spread& source, QSize album);
    ~PreviewRender();
    PreviewRender(const PreviewRender&) = delete;
    PreviewRender& operator=(const PreviewRender&) = delete;

    QSize albumSize() const { return m_album; }
    // Loads the copy for print, once, each photo decoded no larger than a
    // picture of `size` needs; later calls do nothing. What the loading
    // reports (missing files, pixelation, missing profiles, each measured
    // against the photo's full size) becomes the preview's own warnings.
    void prepare(QSize size);
    bool prepared() const { return m_prepared; }
    const QStringList& warnings() const { return m_warnings; }
    // What it draws (tests).
    const Spread& renderCopy() const { return *m_copy; }

    // The spread drawn as the zeel run draws it, fitted into `size` (the
    // album's output size for the 100 % pictures). Unsharpened, or with the
    // image items and the background image sharpened by `settings` (text and
    // colour items never are). While `superseded` reads true the sharpening
    // is skipped: a picture nobody will see is finished quickly. The marks
    // are taken off again on every path.
    // With a `region` (in the pixels of the picture fitted into `size`),
    // only that rectangle of the picture, with the same pixels: the groups
    // wholly outside it are not drawn and their photos not loaded. A null
    // region draws the whole picture.
    QImage unsharpened(QSize size, const QRect& region = QRect());
    QImage sharpened(QSize size, const Sharpening& settings, const std::atomic<bool>* superseded = nullptr,
                     const QRect& region = QRect());

private:
    QImage draw(QSize size, bool sharpen, const QRect& region);
    void setMarks(bool sharpen);
    // Output pixels a picture of `size` draws per pixel of the album's (at
    // most 1).
    double scaleOf(QSize size) const;
    // The background photo decoded as a picture of `size` needs it, when it
    // loaded at all.
    void holdBackgroundFor(QSize size);

    std::shared_ptr<FolvaneProject> m_frame; // what the copy renders against
    SpreadPtr m_copy;
    QSize m_album;
    std::optional<OpenAlbum::Size> m_openAlbum;
    bool m_prepared = false;
    QStringList m_warnings;
    // Whether the print loading marked the background image (it does when
    // the image loaded).
    bool m_backgroundMarked = false;
    // The reduction the background picture held was decoded at (0: none
    // held), and the one the first drawing's size needed.
    int m_backgroundHeld = 0;
    int m_backgroundFirst = 0;
};

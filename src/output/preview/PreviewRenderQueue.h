#pragma once
// Runs the sharpening preview's renderings on a worker thread so that the
// window stays responsive. The window asks for a rendering with the settings
// of the moment; a newer request supersedes one under way (its sharpening is
// skipped and its pictures are never delivered), and only the latest is
// made. The unsharpened fitted picture is made once, by the first rendering;
// the 100 % pictures only for the part of the spread the window asks for
// (the part its 100 % view shows, with a margin), a spread at print size
// being the largest thing the preview would otherwise hold.
// Deleting the queue mid-render is safe: the rendering finishes on its own
// and its pictures are dropped; the worker holds the render copy until then.
#include "imaging/pipeline/Sharpening.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <memory>

class PreviewRender;

struct PreviewPictures {
    QImage original;       // unsharpened, fitted into the canvas's device pixels
    QImage sharpened;      // sharpened, fitted
    // The 100 % pictures: the part `region100` of the spread at the album's
    // output size (in its pixels), with the print's pixels there; null when
    // no part was asked for.
    QImage original100;    // unsharpened
    QImage sharpened100;   // sharpened
    QRect region100;
    QStringList warnings;  // what loading and drawing the copy reported
    int request = 0;       // the number of the request they answer
};

class PreviewRenderQueue : public QObject {
    Q_OBJECT
public:
    // `render` holds the copy to draw (taken on the GUI thread).
    explicit PreviewRenderQueue(std::unique_ptr<PreviewRender> render, QObject* parent = nullptr);
    ~PreviewRenderQueue() override;

    // Asks for the pictures with `settings`, the fitted ones made to fit
    // `fitted` device pixels, and the 100 % ones of `region100` (album
    // pixels; null: none). Pictures already made for the same settings,
    // size or region are given again rather than drawn anew. GUI thread.
    // Answers the request's number (counting from 1).
    int request(const Sharpening& settings, QSize fitted, const QRect& region100 = QRect());
    // Waits until no rendering runs (tests and benches).
    static void waitForIdle();

signals:
    // The latest request's pictures, on the GUI thread.
    void rendered(const PreviewPictures& pictures);

private:
    struct State;
    // Renders the latest request until none is left; delivers each result
    // that no newer request has overtaken. On a worker thread.
    static void work(const std::shared_ptr<State>& state);
    // Memory ran out in the drawing: the receiver is told, and the next
    // request draws again.
    static void ranOut(const std::shared_ptr<State>& state);
    std::shared_ptr<State> m_state;
};

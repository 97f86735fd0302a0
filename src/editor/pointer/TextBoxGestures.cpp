#include "editor/pointer/TextBoxGestures.h"

#include <cmath>

namespace TextBoxGestures {

namespace {

qint64 nearest(double v)
{
    return static_cast<qint64>(std::llround(v));
}

} // namespace

TextPressResult press(TextList& txt, qint64 X, qint64 Y, double scale, bool shift)
{
    qint64 hitIndex = -1;
    for (qint64 i = txt.size() - 1; i >= 0; --i) {
        const TextPicturePtr& t = txt[i];
        if (!t || scale <= 0 || !t->withinMyBounds(X, Y, scale))
            continue;
        if (t->withinMyResizer(X, Y, scale)) {
            t->lastTop = kResizeMarker;
            t->lastLeft = nearest(double(t->left) * scale);
            t->lastWidth = nearest(double(t->width) * scale);
            for (qint64 j = txt.size() - 1; j >= 0; --j) {
                if (j == i || !txt[j])
                    continue;
                txt[j]->lastLeft = nearest(double(txt[j]->left) * scale);
                txt[j]->lastTop = nearest(double(txt[j]->top) * scale);
                txt[j]->selected = false;
                txt[j]->shouldDrawTextBound = false;
            }
            return {TextHit::ResizeStrip, i};
        }
        // Shift, or a press on a box already selected, leaves the others' selection as it is.
        if (!shift && !t->selected)
            hitIndex = i;
        t->selected = true;
        t->shouldDrawTextBound = true;
        TextPressResult result{TextHit::Body, i};
        for (qint64 j = txt.size() - 1; j >= 0; --j) {
            if (!txt[j])
                continue;
            txt[j]->lastLeft = nearest(double(txt[j]->left) * scale);
            txt[j]->lastTop = nearest(double(txt[j]->top) * scale);
            if (hitIndex >= 0 && j != hitIndex) {
                txt[j]->selected = false;
                txt[j]->shouldDrawTextBound = false;
            }
        }
        return result;
    }
    for (const TextPicturePtr& t : txt) {
        if (!t)
            continue;
        t->lastLeft = nearest(double(t->left) * scale);
        t->lastTop = nearest(double(t->top) * scale);
        t->selected = false;
        t->shouldDrawTextBound = false;
    }
    return {};
}

QString getLayerDragAction(const TextList& txt, qint64& index)
{
    index = -1;
    for (qint64 i = txt.size() - 1; i >= 0; --i) {
        if (txt[i] && txt[i]->selected && txt[i]->lastTop != kResizeMarker) {
            index = i;
            return kDragText;
        }
    }
    for (qint64 i = txt.size() - 1; i >= 0; --i) {
        if (txt[i] && txt[i]->selected && txt[i]->lastTop == kResizeMarker) {
            index = i;
            return kResizeText;
        }
    }
    return QString();
}

qint64 moveSelected(TextList& txt, qint64 dx, qint64 dy, double scale)
{
    qint64 reference = -1;
    for (qint64 i = txt.size() - 1; i >= 0; --i) {
        TextPicture* t = txt[i].get();
        if (!t || !t->selected)
            continue;
        t->left = nearest(double(t->lastLeft + dx) / scale);
        t->top = nearest(double(t->lastTop + dy) / scale);
        if (reference == -1)
            reference = i;
    }
    return reference;
}

QString moveLabel(const QString& current, qint64 dx, qint64 dy)
{
    return (dx != 0 || dy != 0) ? QString(QStringLiteral("Dragging Text")) : current;
}

void resize(TextPicture& box, qint64 dx, double scale)
{
    box.width = static_cast<qint64>(std::trunc(double(box.lastWidth + dx) / scale));
    if (box.width < kMinimumWidth)
        box.width = kMinimumWidth;
}

void adjustSelectedTextsLeft(TextList& txt, double delta)
{
    for (const TextPicturePtr& t : txt)
        if (t && t->selected)
            t->left = static_cast<qint64>(std::trunc(double(t->left) + delta));
}

void adjustSelectedTextsTop(TextList& txt, double delta)
{
    for (const TextPicturePtr& t : txt)
        if (t && t->selected)
            t->top = static_cast<qint64>(std::trunc(double(t->top) + delta));
}

void releaseSnapshots(TextList& txt)
{
    for (qint64 i = txt.size() - 1; i >= 0; --i) {
        if (!txt[i])
            continue;
        txt[i]->lastLeft = txt[i]->left;
        txt[i]->lastTop = txt[i]->top;
    }
}

bool anySelected(const TextList& txt)
{
    for (const TextPicturePtr& t : txt)
        if (t && t->selected)
            return true;
    return false;
}

} // namespace TextBoxGestures

#pragma once
// Text boxes on the canvas: the press's hit order and selection, which text
// gesture a drag serves, moving the selected boxes together and resizing one
// box by its right-edge strip. Boxes are in album pixels; pointer positions
// in spread pixels; scale is the spread's spreadRTScale.
#include "model/TextPicture.h"

#include <QList>
#include <QString>

namespace TextBoxGestures {

using TextList = QList<TextPicturePtr>;

inline constexpr qint64 kResizeMarker = -1000;
inline constexpr qint64 kMinimumWidth = 80;
inline const QString kDragText = QStringLiteral("dragtext");
inline const QString kResizeText = QStringLiteral("resizetext");

enum class TextHit { None, ResizeStrip, Body };

struct TextPressResult {
    TextHit hit = TextHit::None;
    qint64 index = -1; // the box pressed, when one was
};

// The text part of a press: the top box (highest index) under the pointer
// wins. Its resize strip marks it for a resize and deselects the others; its
// body selects it (alone unless shift is held or it was already selected).
// Every box's press snapshot is written; a press that hits no box deselects
// them all. With scale ≤ 0 nothing can be hit.
TextPressResult press(TextList& txt, qint64 X, qint64 Y, double scale, bool shift);

// "dragtext" for the top selected box without the resize marker, else
// "resizetext" for the top selected box with it, else empty; index receives
// the box found, −1 for none.
QString getLayerDragAction(const TextList& txt, qint64& index);

// Places every selected box at its press snapshot plus (dx, dy) spread
// pixels; the answer is the highest index moved (the snapping reference), −1
// when none was selected.
qint64 moveSelected(TextList& txt, qint64 dx, qint64 dy, double scale);

// The undo label after a move step: a step that moved at all, on either axis,
// asks for "Dragging Text"; a step without movement keeps what was there.
QString moveLabel(const QString& current, qint64 dx, qint64 dy);

// The resize step: width from the press width plus dx, cut, at least 80.
void resize(TextPicture& box, qint64 dx, double scale);

// Shift every selected box by delta album pixels, cut toward zero.
void adjustSelectedTextsLeft(TextList& txt, double delta);
void adjustSelectedTextsTop(TextList& txt, double delta);

// The release overwrites the press snapshots with the album positions, which
// also clears the resize marker.
void releaseSnapshots(TextList& txt);

// True when any box is selected.
bool anySelected(const TextList& txt);

} // namespace TextBoxGestures

#pragma once
// The pointer cursor for a group's resize handle name (currentResizeAnchor):
// a resize cursor on one of the eight handles, the open hand anywhere else.
#include <QString>
#include <Qt>

namespace EditorPreview {
// Case is ignored; nothing else (no trimming, no partial names).
Qt::CursorShape determineCursor(const QString& name);
} // namespace EditorPreview

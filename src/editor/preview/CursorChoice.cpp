#include "editor/preview/CursorChoice.h"

#include <array>
#include <utility>

namespace EditorPreview {

Qt::CursorShape determineCursor(const QString& name)
{
    static const std::array<std::pair<const char*, Qt::CursorShape>, 8> table{{
        {"TopLeft", Qt::SizeFDiagCursor},
        {"TopRight", Qt::SizeBDiagCursor},
        {"BottomLeft", Qt::SizeBDiagCursor},
        {"BottomRight", Qt::SizeFDiagCursor},
        {"TopCenter", Qt::SizeVerCursor},
        {"BottomCenter", Qt::SizeVerCursor},
        {"LeftCenter", Qt::SizeHorCursor},
        {"RightCenter", Qt::SizeHorCursor},
    }};
    for (const auto& [handle, cursor] : table) {
        if (name.compare(QLatin1String(handle), Qt::CaseInsensitive) == 0)
            return cursor;
    }
    return Qt::OpenHandCursor;
}

} // namespace EditorPreview

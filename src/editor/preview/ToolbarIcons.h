#pragma once
// The sizes of the per-image toolbar's pictures, which place its buttons.
// A picture that cannot be loaded has no size (std::nullopt); the drawing
// then skips it and the button tests that need it answer false.
#include <QImage>
#include <QSize>
#include <optional>

namespace EditorPreview {

struct ToolbarIcons {
    std::optional<QSize> optionsDelete; // "zeeloptionsdelete", drawn
    std::optional<QSize> optionsCrop;   // "zeeloptionscrop", drawn
    std::optional<QSize> optionsMore;   // "zeeloptionsmore", drawn
    std::optional<QSize> itLock;        // "zeelitlock", drawn while the crop is locked
    std::optional<QSize> itUnlock;      // "zeelitunlock", drawn while it is not
    std::optional<QSize> lock;          // "lock", measured only
    std::optional<QSize> out;           // "out", measured only
    std::optional<QSize> del;           // "del", measured only

    // The sizes of the application's own pictures, read once.
    static const ToolbarIcons& fromResources();
};

// The size of a named picture, or nothing when it cannot be loaded.
std::optional<QSize> pictureSize(const QImage& picture);

} // namespace EditorPreview

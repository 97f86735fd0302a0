#include "editor/preview/ToolbarIcons.h"

#include "editor/preview/PreviewBasics.h"

namespace EditorPreview {

std::optional<QSize> pictureSize(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    return picture.size();
}

const ToolbarIcons& ToolbarIcons::fromResources()
{
    static const ToolbarIcons icons = [] {
        ToolbarIcons i;
        i.optionsDelete = pictureSize(namedPicture(QStringLiteral("zeeloptionsdelete")));
        i.optionsCrop = pictureSize(namedPicture(QStringLiteral("zeeloptionscrop")));
        i.optionsMore = pictureSize(namedPicture(QStringLiteral("zeeloptionsmore")));
        i.itLock = pictureSize(namedPicture(QStringLiteral("zeelitlock")));
        i.itUnlock = pictureSize(namedPicture(QStringLiteral("zeelitunlock")));
        i.lock = pictureSize(namedPicture(QStringLiteral("lock")));
        i.out = pictureSize(namedPicture(QStringLiteral("out")));
        i.del = pictureSize(namedPicture(QStringLiteral("del")));
        return i;
    }();
    return icons;
}

} // namespace EditorPreview

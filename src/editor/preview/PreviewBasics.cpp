#include "editor/preview/PreviewBasics.h"

#include "widgets/PictureResources.h"

namespace EditorPreview {

QColor highlightBlue() { return QColor(0, 148, 174, 102); }
QColor brandColour() { return QColor(0, 148, 174); }

QImage namedPicture(const QString& name) { return PictureResources::picture(name); }

} // namespace EditorPreview

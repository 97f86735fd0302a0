#pragma once
// What a drag over the canvas carries, read once from the platform's drag
// data: its text (a picked-up image is dragged with "draglayer"), its local
// files and folders in drag order, and whether it comes out of the image
// strip. The strip marks its drags with kStripDragFormat and also attaches
// the thumbnail as the drag's picture; either mark tells the two apart, as
// files dragged in from outside carry neither.
#include <QString>
#include <QStringList>

class QMimeData;

struct DragPayload {
    bool present = false;
    QString text;
    QStringList files;
    bool fromStrip = false;
};

namespace DragMarks {
inline const QString kStripDragFormat = QStringLiteral("application/x-folvane-strip-cells");
inline const QString kPickUpText = QStringLiteral("dragLayer");

DragPayload payloadOf(const QMimeData* data);
// True for the text of a picked-up image's drag (any letter case).
bool isPickUpText(const QString& text);
// The program's JPEG file type: .jpg .jpeg .jpe .jfif in any letter case.
bool isJpegFile(const QString& path);
// The JPEG files directly inside a folder, by file name.
QStringList jpegFilesIn(const QString& folder);
} // namespace DragMarks

#include "editor/drops/DragPayload.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace DragMarks {

DragPayload payloadOf(const QMimeData* data)
{
    DragPayload payload;
    if (!data)
        return payload;
    payload.present = true;
    if (data->hasText())
        payload.text = data->text();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            payload.files.append(url.toLocalFile());
    }
    payload.fromStrip = data->hasFormat(kStripDragFormat) || data->hasImage();
    return payload;
}

bool isPickUpText(const QString& text)
{
    return text.compare(kPickUpText, Qt::CaseInsensitive) == 0;
}

bool isJpegFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe")
        || suffix == QLatin1String("jfif");
}

QStringList jpegFilesIn(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (isJpegFile(entry.fileName()))
            files.append(entry.absoluteFilePath());
    }
    return files;
}

} // namespace DragMarks

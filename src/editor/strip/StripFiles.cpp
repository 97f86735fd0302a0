#include "editor/strip/StripFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <algorithm>

bool StripFiles::isJpegFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("jpe")
           || suffix == QLatin1String("jfif");
}

QStringList StripFiles::expandDroppedFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) {
            QFileInfoList entries = QDir(info.absoluteFilePath()).entryInfoList(QDir::Files);
            std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
                return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
            });
            for (const QFileInfo& entry : entries)
                if (isJpegFileName(entry.fileName()))
                    files << entry.absoluteFilePath();
        } else if (info.isFile() && isJpegFileName(info.fileName())) {
            files << info.absoluteFilePath();
        }
    }
    return files;
}

QMimeData* StripFiles::makeDragData(const QList<WQCellRef>& cells)
{
    QList<QUrl> urls;
    QStringList paths;
    QImage picture;
    for (const WQCellRef& cell : cells) {
        if (!cell || cell->filePath.isEmpty())
            continue;
        urls << QUrl::fromLocalFile(cell->filePath);
        paths << cell->filePath;
        if (picture.isNull())
            picture = cell->thumbnail();
    }
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(kStripDragFormat, paths.join(QLatin1Char('\n')).toUtf8());
    if (!picture.isNull())
        data->setImageData(picture);
    return data;
}

bool StripFiles::isStripDrag(const QMimeData* data)
{
    return data && data->hasFormat(kStripDragFormat);
}

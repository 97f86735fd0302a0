#include "output/ZeelNaming.h"

#include <QFileInfo>

namespace ZeelNaming {

QString folderName(const QString& safeName)
{
    return safeName + QStringLiteral(" Zeeled!");
}

QString baseName(const QString& safeName)
{
    return safeName.trimmed();
}

QString spreadNumber(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString fileName(const QString& safeName, int index, const QString& side, bool pdf)
{
    return baseName(safeName) + QLatin1Char(' ') + spreadNumber(index) + side + (pdf ? pdfMarker : QString())
           + QStringLiteral(".jpg");
}

QString pdfFileName(const QString& safeName, bool entireAlbum, const QString& firstJpegName)
{
    QString name = entireAlbum ? baseName(safeName) + QStringLiteral(".pdf")
                               : QFileInfo(firstJpegName).completeBaseName() + QStringLiteral(".pdf");
    const int marker = name.indexOf(pdfMarker, 0, Qt::CaseInsensitive);
    if (marker >= 0)
        name.remove(marker, pdfMarker.size());
    return name;
}

bool hasPdfMarker(const QString& fileName)
{
    return fileName.contains(pdfMarker, Qt::CaseInsensitive);
}

} // namespace ZeelNaming

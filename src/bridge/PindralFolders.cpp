// The sibling store's "Image Edges" and "Patterns" folders beside its file.
#include "bridge/PindralPreferences.h"

#include "app/Exceptions.h"
#include "bridge/PatternTextures.h"
#include "imaging/pipeline/JpegEncoder.h"

#include <QDir>
#include <QFileInfo>

QString PindralPreferences::getImageEdgeFolder() const
{
    const QString folder = QDir(baseFolder()).filePath(QStringLiteral("Image Edges"));
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    return folder;
}

QString PindralPreferences::getPatternFolder(bool rewritePatterns) const
{
    const QString folder = QDir(baseFolder()).filePath(QStringLiteral("Patterns"));
    if (QFileInfo(folder).isDir()) {
        if (!rewritePatterns)
            return folder;
    } else {
        QDir().mkdir(folder);
    }
    for (const PatternTextures::Pattern& pattern : PatternTextures::all()) {
        const QImage texture = PatternTextures::picture(pattern.texture);
        if (texture.isNull())
            throw IOException(QStringLiteral("The built-in pattern %1 is missing").arg(pattern.texture));
        const QString file = QDir(folder).filePath(pattern.fileName);
        // Encoded anew at the encoder's default quality; a failure ends the
        // run at this row (IOException).
        JpegEncoder::writeFile(texture, file, JpegEncoder::Settings());
    }
    return folder;
}

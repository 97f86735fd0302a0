#include "app/SameFile.h"

#include <QDir>
#include <QFileInfo>

namespace SameFile {

QString key(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Gone, or a link leading nowhere: the folder it lies in still says
    // where it was.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool same(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && key(a) == key(b);
}

} // namespace SameFile

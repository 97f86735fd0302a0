#include "editor/strip/FolderContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

int FolderContents::unlinkFile(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

int FolderContents::deleteFiles(const QString& folder, bool goOnAfterFailure, const Remover& remove)
{
    if (folder.isEmpty())
        return 0;
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return 0;
    QStringList files;
    const QFileInfoList entries = QDir(info.absoluteFilePath())
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    for (const QFileInfo& entry : entries)
        if (entry.isSymLink() || !entry.isDir())
            files << entry.absoluteFilePath();
    int first = 0;
    for (const QString& file : files) {
        const int error = remove(file);
        if (error == 0)
            continue;
        if (!goOnAfterFailure)
            return error;
        if (first == 0)
            first = error;
    }
    return first;
}

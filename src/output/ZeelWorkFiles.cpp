#include "output/ZeelWorkFiles.h"

#include "app/StoreFileWrite.h"
#include "output/ZeelNaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <future>
#include <memory>
#include <thread>

namespace ZeelWorkFiles {

bool isWorkFileName(const QString& fileName)
{
    // The file a print is written through until it is whole.
    if (StoreFileWrite::isTemporaryName(fileName))
        return true;
    // The marker right before the extension, as the run names its files;
    // a name with the marker anywhere else is not the run's. (The file a
    // marked JPEG was written through once carried its name and six
    // letters.)
    static const QRegularExpression workName(
        QStringLiteral("^.+") + QRegularExpression::escape(ZeelNaming::pdfMarker)
            + QStringLiteral("\\.(jpg(\\.[A-Za-z0-9]{6})?|pdf)$"),
        QRegularExpression::CaseInsensitiveOption);
    return workName.match(fileName).hasMatch();
}

int removeStale(const QString& folder, const QDateTime& before)
{
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (file.isSymLink() || !isWorkFileName(file.fileName()))
            continue;
        if (!(file.lastModified() < before))
            continue; // written by the run that clears, or since the start
        if (QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QStringList zeelFoldersIn(const QStringList& parents)
{
    const QString ending = ZeelNaming::folderName(QString());
    QStringList folders;
    for (const QString& parent : parents) {
        if (parent.isEmpty())
            continue;
        const QFileInfoList found = QDir(parent).entryInfoList({QLatin1Char('*') + ending},
                                                               QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& folder : found)
            if (!folders.contains(folder.absoluteFilePath()))
                folders << folder.absoluteFilePath();
    }
    return folders;
}

Clearing clearAtStart(const QStringList& parents, const QDateTime& before)
{
    // A folder on a slow or gone disk must not hold the start.
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> finished = done->get_future().share();
    std::thread([parents, before, done] {
        for (const QString& folder : zeelFoldersIn(parents))
            removeStale(folder, before);
        done->set_value();
    }).detach();
    return Clearing{[finished] { finished.wait(); }};
}

} // namespace ZeelWorkFiles

// The folder fills and the filtered rebuild: one cell per picture file of a
// folder, in the folder's listing order. Decoding runs ahead on worker
// threads; the cells, events, messages and event-loop turns follow the entry
// order on the GUI thread exactly as a one-by-one fill would.
#include "app/Answers.h"
#include "app/Exceptions.h"
#include "widgets/grid/FolderThumbnails.h"
#include "widgets/grid/GridFillGuard.h"

#include <QDir>
#include <optional>
#include <vector>

namespace {

const QString kCmykSorry = QStringLiteral(" is a CMYK jpg.  Sorry, We only support RGB at this time.");
const QString kCmyk = QStringLiteral(" is a CMYK jpg.  We only support RGB at this time");
const QString kOverload = QStringLiteral("This is Folvane's Thermal Overload Protection :)");

// A folder's entries. The order is the listing order of the file system the
// program was made for, which lists names alphabetically.
QFileInfoList folderEntries(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
}

// An alias is taken as the item it points to; a broken one as no item.
std::optional<QFileInfo> resolveEntry(const QFileInfo& entry)
{
    if (!entry.isSymLink())
        return entry;
    const QString target = entry.symLinkTarget();
    if (target.isEmpty() || !QFileInfo::exists(target))
        return std::nullopt;
    return QFileInfo(target);
}

bool isDirectory(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

bool WQGridListbox::IsValidForWQCELL(const QFileInfo* file)
{
    return file && file->exists() && !file->isHidden() && !file->isDir();
}

qint64 WQGridListbox::ContainsThisFile(const QList<WQCellRef>& cells, const QFileInfo* file)
{
    if (!file)
        return -1;
    const QString path = file->absoluteFilePath();
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells.at(i) && cells.at(i)->filePath.compare(path, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QDateTime WQGridListbox::entryCreationTime(const QFileInfo& entry) const
{
    const QDateTime born = entry.birthTime();
    return born.isValid() ? born : entry.lastModified();
}

void WQGridListbox::SetCurrentFolder(const QString& folder)
{
    if (!isDirectory(folder) || loading)
        return;
    try {
        runFolderFill(folder, static_cast<int>(FolderDecoding::ScaledJpeg), kCmykSorry, false);
    } catch (...) {
        // Whatever went wrong, the user gets one message and the grid stays
        // usable with the cells placed so far.
        loading = false;
        Answers::notice(kOverload);
    }
}

void WQGridListbox::SetCurrentFolderJPEG(const QString& folder)
{
    if (!isDirectory(folder))
        return;
    runFolderFill(folder, static_cast<int>(FolderDecoding::FullJpeg), kCmyk, false);
}

void WQGridListbox::SetCurrentFolderALL(const QString& folder)
{
    if (!isDirectory(folder))
        return;
    runFolderFill(folder, static_cast<int>(FolderDecoding::AnyFormat), QString(), false);
}

void WQGridListbox::RedrawFilter()
{
    if (currentFolder.isEmpty())
        return;
    runFolderFill(currentFolder, static_cast<int>(FolderDecoding::ScaledJpeg), kCmyk, true);
}

void WQGridListbox::runFolderFill(const QString& folder, int decodingValue, const QString& cmykSuffix,
                                  bool filtered)
{
    const auto decoding = static_cast<FolderDecoding>(decodingValue);
    GridFillGuard guard(*this, filtered);

    QList<WQCellRef> earlierCells;
    if (filtered) {
        const int rows = ListCount();
        const int columns = ColumnCount();
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (WQCellRef cell = CellTag(row, column))
                    earlierCells << cell;
    } else {
        currentFolder = folder;
    }
    DeleteAllRows();
    const QFileInfoList entries = folderEntries(folder);
    const qint64 count = entries.size();
    setGridCount(0);
    const QDateTime reference = QDateTime::currentDateTime();

    // What becomes of each entry is settled before the first turn of the
    // event loop, so the files to decode can be handed to the workers.
    struct Plan {
        QFileInfo file;
        bool skip = true;
        WQCellRef reuse;
        int decodeJob = -1;
    };
    std::vector<Plan> plans(static_cast<size_t>(count));
    QStringList toDecode;
    for (qint64 k = 0; k < count; ++k) {
        Plan& plan = plans[static_cast<size_t>(k)];
        const std::optional<QFileInfo> resolved = resolveEntry(entries.at(k));
        if (!resolved || !IsValidForWQCELL(&*resolved))
            continue;
        plan.file = *resolved;
        if (filtered && maxTime != -1) {
            const double age = entryCreationTime(plan.file).msecsTo(reference) / 1000.0;
            if (age > maxTime)
                continue;
        }
        plan.skip = false;
        if (filtered) {
            const qint64 found = ContainsThisFile(earlierCells, &plan.file);
            if (found >= 0) {
                plan.reuse = earlierCells.takeAt(found);
                continue;
            }
        }
        plan.decodeJob = static_cast<int>(toDecode.size());
        toDecode << plan.file.absoluteFilePath();
    }
    FolderThumbnailPrefetcher thumbnails(toDecode, decoding);

    setUpColumns();
    int row = 0;
    int column = 0;
    for (qint64 k = 1; k <= count; ++k) {
        if (k % 2 == 0) {
            if (filtered)
                InvalidateCell(row, column);
            else
                Invalidate(true);
            emit ProgressUpdate(gridProgressPercent(k, count));
            gridDoEvents();
        }
        const Plan& plan = plans[static_cast<size_t>(k - 1)];
        if (plan.skip)
            continue;
        WQCellRef cell = plan.reuse;
        if (!cell) {
            const FolderThumbnail decoded = thumbnails.take(plan.decodeJob);
            if (decoded.cmyk) {
                if (!cmykSuffix.isEmpty()) {
                    Answers::notice(plan.file.fileName() + cmykSuffix);
                    continue;
                }
            }
            if (decoded.thumbnail.isNull())
                continue;
            cell = WQCell::create();
            cell->filePath = plan.file.absoluteFilePath();
            cell->fileName = plan.file.fileName();
            cell->setThumbnail(decoded.thumbnail);
            cell->selected = false;
        }
        if (row > ListCount() - 1 || column > ColumnCount() - 1)
            throw OutOfBoundsException(QStringLiteral("The grid lost the position of its next cell"));
        setCellTag(row, column, cell);
        setGridCount(gridCount() + 1);
        advance(row, column);
    }
    emit gridCountChanged(gridCount());
    if (filtered) {
        suppressResizing = false;
        if (needResize) {
            needResize = false;
            RedrawSizing();
        }
    }
    emit ProgressDone();
}

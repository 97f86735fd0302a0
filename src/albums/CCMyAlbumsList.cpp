// The album list: one row per recent album (newest first) and per autosave
// copy on the desktop (named after the album the copy records), each with its album read quietly from its file on
// the home screen's threads, hover and selection colours, an
// unread-comments badge, and a context menu that shows the project file's
// folder.
#include "albums/AlbumDetails.h"
#include "albums/AlbumPictures.h"
#include "albums/AlbumRelease.h"
#include "albums/CCMyAlbums.h"
#include "albums/HomeScreenHost.h"
#include "albums/HomeScreenThreads.h"
#include "albums/QuietAlbumRead.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/HandOff.h"
#include "app/LooksBeside.h"
#include "app/TaskMemory.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "widgets/WQListbox.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/DesktopOpen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QThreadPool>
#include <cmath>

namespace {
constexpr int kRowHeight = 50;
const QString kShowProjectFile = QStringLiteral("Show Project File");
} // namespace

namespace {

// What a look at a recent album's file found: whether a regular file is
// there, and the name a desktop copy is listed by (the album it records).
struct Looked {
    bool file = false;
    QString copyName;
};

Looked lookAt(const QString& path)
{
    const QFileInfo file(path);
    Looked looked;
    looked.file = file.isFile();
    if (looked.file)
        looked.copyName = Autosave::displayName(file.absoluteFilePath());
    return looked;
}

AlbumFileLook lookAtFile(const QString& path)
{
    const QFileInfo info(path);
    AlbumFileLook look;
    look.file = info.isFile();
    look.readable = look.file && Globals::isFileReadable(path, false);
    if (look.file)
        look.saved = info.lastModified();
    return look;
}

} // namespace

void CCMyAlbums::lookBesideThen(const QString& path, std::function<void(const AlbumFileLook&)> then)
{
    TaskMemory::startHandingBack<AlbumFileLook>(
        LooksBeside::apart(), this, [path]() -> std::optional<AlbumFileLook> { return lookAtFile(path); },
        []() -> std::optional<AlbumFileLook> { return AlbumFileLook{true, true, QDateTime()}; },
        [then = std::move(then)](AlbumFileLook look) { then(look); });
}

void CCMyAlbums::loadAlbums()
{
    if (m_host && m_host->isRegistered())
        m_host->hideEditorFileNames();
    const QStringList recent = appContext().prefs ? appContext().prefs->getRecentProjects() : QStringList();

    {
        // The fill selects its first row itself, once the rows are there.
        // Only the fill is quiet: the card and the notifications below may
        // wait for the proofing service, and clicks on the rows are handled
        // meanwhile; a list still quiet then would select a row without
        // telling the card, and swallow the double-click that opens it.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        // The rows get new album objects: the card takes its row's, so what
        // the notifications fetch and mark lands in the album the list walks.
        // The albums they replace go beside the window (a long album takes
        // tens of milliseconds to free).
        QList<std::shared_ptr<FolvaneProject>> replaced = std::exchange(m_rowProjects, {});
        replaced << std::exchange(cp, nullptr);
        for (std::shared_ptr<FolvaneProject>& album : replaced)
            AlbumRelease::inTheBackground(std::move(album));
        m_rowReading.clear();
        m_rowLooking.clear();
        m_rowKeys.clear();
        m_rowReads->begin(++m_fill);
        // The settings as they stand as the fill starts: every read of the
        // fill gets them as a value, whatever becomes of the store meanwhile.
        m_fillSettings = std::make_shared<const PreferenceValues>(FolvaneProject::settingsNow());
        // Every listed file has its row at once, named by its path alone:
        // whether it is there is looked at beside the window (it may lie on
        // a disk that does not answer), and a row whose file is not there
        // goes once that is known (listed again once it is back).
        for (qsizetype i = recent.size() - 1; i >= 0; --i) {
            const QFileInfo file(recent.at(i));
            auto* row = new QListWidgetItem(AlbumDetails::displayName(file.fileName()));
            row->setData(Qt::UserRole, file.absoluteFilePath());
            row->setSizeHint(QSize(1, kRowHeight));
            m_list->addItem(row);
            m_rowProjects << nullptr;
            m_rowReading << true;
            m_rowLooking << true;
            m_rowKeys << ++m_lastRowKey;
        }
        m_albumReadsLeft = int(m_rowReading.size());
        m_cardWaiting = false;
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    }
    // Reading a long album's file takes longer than the window may wait
    // (after Close Project, File > New, at start): the rows are read beside
    // it, and the card shows its album once that has come.
    readRowAlbums();
    if (m_list->count() > 0)
        ListboxMyAlbums_Change();
    loadUnreadComments();
    if (m_albumReadsLeft == 0)
        emit albumsRead();
}

void CCMyAlbums::readRowAlbums()
{
    // In the rows' order: the selected first row comes first. A file whose
    // look of an earlier fill has not ended (its disk does not answer) is
    // not looked at again: its row waits for that look.
    for (int row = 0; row < m_list->count(); ++row)
        if (!m_looksOut.contains(rowPath(row)))
            lookAtRow(rowPath(row));
}

void CCMyAlbums::lookAtRow(const QString& path)
{
    m_looksOut.insert(path);
    // Memory that runs out in the look leaves the row as one whose file is
    // there, to be read (and told) as any other.
    TaskMemory::startHandingBack<Looked>(
        LooksBeside::apart(), this, [path]() -> std::optional<Looked> { return lookAt(path); },
        []() -> std::optional<Looked> { return Looked{true, QString()}; },
        [this, path](Looked looked) { rowLooked(path, looked.file, looked.copyName); });
}

void CCMyAlbums::rowLooked(const QString& path, bool file, const QString& copyName)
{
    m_looksOut.remove(path);
    bool currentGone = false;
    for (int row = m_list->count() - 1; row >= 0; --row) {
        if (!m_rowLooking.at(row) || rowPath(row) != path)
            continue;
        if (file) {
            m_rowLooking[row] = false;
            // A desktop copy is listed by the album it records, so two
            // albums' numbered copies never read as each other's.
            if (!copyName.isEmpty())
                m_list->item(row)->setText(copyName);
            readRowAlbum(m_rowKeys.at(row));
            continue;
        }
        // Moved away: no row, and nothing to wait for.
        currentGone = currentGone || row == m_list->currentRow();
        {
            const QSignalBlocker quiet(m_list);
            delete m_list->takeItem(row);
        }
        m_rowProjects.removeAt(row);
        m_rowReading.removeAt(row);
        m_rowLooking.removeAt(row);
        m_rowKeys.removeAt(row);
        --m_albumReadsLeft;
    }
    if (currentGone && m_list->count() > 0) {
        {
            const QSignalBlocker quiet(m_list);
            m_list->setCurrentRow(0);
        }
        ListboxMyAlbums_Change();
    }
    if (m_albumReadsLeft == 0)
        emit albumsRead();
}

void CCMyAlbums::readRowAlbum(quint64 key)
{
    const QPointer<CCMyAlbums> self(this);
    const quint64 fill = m_fill;
    const std::shared_ptr<HomeScreenThreads::Receiver> receiver = m_rowReads;
    const PreferenceValues settings = *m_fillSettings;
    // The call back is made here: a read that finds no memory, to read or
    // to tell it, is handed back as one whose reading failed (the row
    // stays, without an album behind it), and the card that waits for the
    // row hears of it.
    const auto read = std::make_shared<QuietAlbumRead>();
    const auto back = std::make_shared<HandOff::HandBack>(this, [self, fill, key, read] {
        if (self)
            self->rowAlbumRead(fill, key, *read);
    });
    const int row = int(m_rowKeys.indexOf(key));
    HandOff::start(HomeScreenThreads::albumFiles(), [back, read, fill, receiver, settings, path = rowPath(row)] {
        if (!receiver->current(fill))
            return; // a later fill reads the files again
        TaskMemory::run([&] { *read = readAlbumQuietly(path, settings); }, [] {});
        receiver->send(fill, *back);
    });
}

void CCMyAlbums::rowAlbumRead(quint64 fill, quint64 key, const QuietAlbumRead& read)
{
    const std::shared_ptr<FolvaneProject>& album = read.album;
    const int row = int(m_rowKeys.indexOf(key));
    if (fill != m_fill || row < 0 || !m_rowReading.at(row))
        return; // the rows have been filled again since
    m_rowProjects[row] = album;
    m_rowReading[row] = false;
    --m_albumReadsLeft;
    if (QListWidgetItem* item = m_list->item(row))
        m_list->viewport()->update(m_list->visualItemRect(item)); // its badge
    if (m_cardWaiting && row == m_list->currentRow()) {
        m_cardWaiting = false;
        ListboxMyAlbums_Change();
    }
    if (m_albumReadsLeft == 0)
        emit albumsRead();
    // Told last: a message box runs the event loop. The list reads its
    // files again at every fill (at start, at every return to the list):
    // what a file gave is told once, and again only once the file changed.
    const QString file = rowPath(row) + QLatin1Char('\n') + read.fileStamp + QLatin1Char('\n');
    for (const QString& notice : read.notices) {
        if (!m_noticesTold.contains(file + notice)) {
            m_noticesTold.insert(file + notice);
            MessageSink::show(notice);
        }
    }
}

QString CCMyAlbums::rowPath(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

std::shared_ptr<FolvaneProject> CCMyAlbums::rowProject(int row) const
{
    return row >= 0 && row < m_rowProjects.size() ? m_rowProjects.at(row) : nullptr;
}

bool CCMyAlbums::rowAlbumPending(int row) const
{
    return row >= 0 && row < m_rowReading.size() && m_rowReading.at(row);
}

void CCMyAlbums::RefreshMyAlbumsRow(qint64 albumId)
{
    for (int row = 0; row < m_list->count(); ++row) {
        const auto project = rowProject(row);
        if (project && project->GalvoAlbID == albumId) {
            m_list->viewport()->update(m_list->visualItemRect(m_list->item(row)));
            return;
        }
    }
}

int CCMyAlbums::hoverRow() const
{
    if (mX < 0 || mY < 0)
        return -1;
    const QListWidgetItem* item = m_list->itemAt(QPoint(static_cast<int>(mX), static_cast<int>(mY)));
    return item ? m_list->row(item) : -1;
}

bool CCMyAlbums::CellBackgroundPaint(QPainter& g, const QSize& cell, int row)
{
    g.fillRect(QRect(QPoint(0, 0), cell), m_list->Selected(row) ? QColor(0xF2, 0xF2, 0xF2) : QColor(0xEA, 0xEA, 0xEA));
    g.setPen(QColor(0xF2, 0xF2, 0xF2));
    g.drawLine(0, 0, cell.width(), 0);
    return true;
}

bool CCMyAlbums::CellTextPaint(QPainter& g, const QSize& cell, int row, int, int y)
{
    const WidgetTheme& theme = widgetTheme();
    g.setPen(theme.dayModeTextColor);
    if (const auto project = rowProject(row)) {
        for (const unreadcomment& record : unreadComments) {
            if (record.albumid != project->GalvoAlbID || record.numberOfUnread <= 0)
                continue;
            const QImage badge = AlbumPictures::namedPicture("notification");
            g.drawImage(QPoint(11, static_cast<int>((cell.height() - 0.65 * badge.height()) / 2)), badge);
            QFont small = g.font();
            small.setPixelSize(9);
            g.setFont(small);
            const QString count = QString::number(record.numberOfUnread);
            const int countWidth = g.fontMetrics().horizontalAdvance(count);
            g.drawText(QPoint(11 + static_cast<int>(std::lround((badge.width() - countWidth) / 2.0)), y), count);
            break;
        }
    }
    const bool lit = m_list->Selected(row) || row == hoverRow();
    g.setPen(lit ? theme.vqbrandcolor : theme.dayModeTextColor);
    QFont font = m_list->font();
    font.setPixelSize(theme.FontSizeRegular);
    g.setFont(font);
    const QString name = m_list->Cell(row, 0);
    g.drawText(QPoint(42, y), g.fontMetrics().elidedText(name, Qt::ElideRight, cell.width() - kRowHeight));
    return true;
}

void CCMyAlbums::ListboxMyAlbums_Change()
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->Selected(row))
        return;
    const QString path = rowPath(row);
    if (cp && !cp->vqp.isEmpty() && QFileInfo(cp->vqp).absoluteFilePath().compare(path, Qt::CaseInsensitive) == 0)
        return; // the card shows this album already
    try {
        loadAlbum();
    } catch (const OutOfBoundsException&) {
        return;
    } catch (const NilObjectException&) {
        return;
    }
    // The row and the card share one album.
    if (cp && !cp->vqp.isEmpty() && QFileInfo(cp->vqp).absoluteFilePath().compare(path, Qt::CaseInsensitive) == 0)
        m_rowProjects[row] = cp;
}

void CCMyAlbums::ListboxMyAlbums_ConstructContextualMenu(QMenu& menu)
{
    menu.addAction(kShowProjectFile);
}

void CCMyAlbums::ListboxMyAlbums_ContextualMenuAction(const QAction* item)
{
    if (!item || item->text().compare(kShowProjectFile, Qt::CaseInsensitive) != 0)
        return;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.size() != 1)
        return;
    const QString path = selected.first()->data(Qt::UserRole).toString();
    if (path.isEmpty())
        return;
    // Looked at beside the window: the album may lie on a disk that does
    // not answer, and the folder opens once it has.
    lookBesideThen(path, [path](const AlbumFileLook& look) {
        if (!look.readable) {
            Answers::notice(QStringLiteral("Error: Cannot open file ") + QFileInfo(path).fileName());
            return;
        }
        DesktopOpen::open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
}

// Recent projects and recent album sizes: two ten-slot lists under numbered
// keys. "recentProject" runs oldest first, "recentAlbumSize" newest first.
// Each add rewrites all ten slots (empty ones as empty text) and saves.
#include "prefs/Preferences.h"

#include "app/AutosaveCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {
const QString kRecentProject = QStringLiteral("recentProject");
const QString kRecentAlbumSize = QStringLiteral("recentAlbumSize");
constexpr int kRecentSlots = 10;

// Autosave copies ("<name> autosave.folvane", any case) never enter the list.
bool isAutosaveName(const QString& path)
{
    return path.toLower().endsWith(QLatin1String(" autosave.folvane"));
}

void removeCaseInsensitive(QStringList& list, const QString& text)
{
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            list.removeAt(i);
}
} // namespace

QStringList Preferences::slotValues(const QString& prefix, int count) const
{
    QMutexLocker lock(&m_mutex);
    QStringList values;
    for (int n = 1; n <= count; ++n) {
        const QString value = valueText(prefix + QString::number(n));
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

void Preferences::writeSlots(const QString& prefix, int count, const QStringList& values)
{
    QMutexLocker lock(&m_mutex);
    for (int n = 1; n <= count; ++n)
        setValue(prefix + QString::number(n), n <= values.size() ? values.at(n - 1) : QString());
}

void Preferences::AddRecentProject(const QString& path)
{
    if (isAutosaveName(path))
        return;
    QMutexLocker lock(&m_mutex);
    QStringList list = slotValues(kRecentProject, kRecentSlots);
    removeCaseInsensitive(list, path);
    list.append(path);
    while (list.size() > kRecentSlots)
        list.removeFirst();
    writeSlots(kRecentProject, kRecentSlots, list);
    // The album has just been opened or saved: the window does not wait
    // for the disk to record it.
    saveBeside();
}

QStringList Preferences::getRecentProjects() const
{
    QStringList list;
    {
        QMutexLocker lock(&m_mutex);
        for (int n = 1; n <= kRecentSlots; ++n) {
            QString value = valueText(kRecentProject + QString::number(n));
            while (value.contains(QLatin1String("::")))
                value.replace(QLatin1String("::"), QLatin1String(":"));
            if (!value.isEmpty())
                list.append(value);
        }
    }

    // Autosave copies on the Desktop never enter the stored list; they are
    // offered after it so an unsaved album can be found again.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QFileInfoList items = QDir(desktop).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& item : items) {
        if (item.isSymLink() || item.isDir() || !isAutosaveName(item.fileName()))
            continue;
        const QString path = item.absoluteFilePath();
        if (Globals::CheckForAutoSave(path, false).compare(path, Qt::CaseInsensitive) == 0)
            list.append(path);
    }
    return list;
}

QString Preferences::albumFolder() const
{
    QStringList stored = slotValues(kRecentProject, kRecentSlots);
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        QString path = *it;
        while (path.contains(QLatin1String("::")))
            path.replace(QLatin1String("::"), QLatin1String(":"));
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return documentsFolder();
}

QString Preferences::documentsFolder()
{
    // A dialog given a folder that does not exist opens in the program's
    // working folder instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void Preferences::AddRecentAlbumSize(double width, double height, const QString& units, int resolution,
                                     const QString& company, const QString& sizeName)
{
    const QLocale c = QLocale::c();
    QString record = c.toString(width, 'g', 15) + QLatin1Char(',') + c.toString(height, 'g', 15)
        + QLatin1Char(',') + units + QLatin1Char(',') + QString::number(resolution);
    if (!company.isEmpty() && !sizeName.isEmpty())
        record += QLatin1Char(',') + company + QLatin1Char(',') + sizeName;

    QMutexLocker lock(&m_mutex);
    QStringList list = slotValues(kRecentAlbumSize, kRecentSlots);
    removeCaseInsensitive(list, record);
    list.prepend(record);
    while (list.size() > kRecentSlots)
        list.removeLast();
    writeSlots(kRecentAlbumSize, kRecentSlots, list);
    // Recorded as the album takes its new size: the window does not wait
    // for the disk to keep it.
    saveBeside();
}

QStringList Preferences::getRecentAlbumSizes() const
{
    return slotValues(kRecentAlbumSize, kRecentSlots);
}

#include "output/ZeelProgress.h"

#include "output/ZeelWarningList.h"

#include <QMutexLocker>

void ZeelProgress::reset()
{
    QMutexLocker lock(&m_mutex);
    m_value.store(0);
    m_cancel->store(false);
    m_outcome.store(Outcome::Running);
    m_text.clear();
    m_folder.clear();
    m_warnings.clear();
    m_loaderWarnings.clear();
    m_photosRead.clear();
    m_counts = Counts{};
}

void ZeelProgress::setText(const QString& text)
{
    QMutexLocker lock(&m_mutex);
    m_text = text;
}

QString ZeelProgress::text() const
{
    QMutexLocker lock(&m_mutex);
    return m_text;
}

void ZeelProgress::setZeeledFolder(const QString& folder)
{
    QMutexLocker lock(&m_mutex);
    m_folder = folder;
}

QString ZeelProgress::zeeledFolder() const
{
    QMutexLocker lock(&m_mutex);
    return m_folder;
}

int ZeelProgress::addWarning(const QString& text)
{
    QMutexLocker lock(&m_mutex);
    m_warnings << text;
    return int(m_warnings.size()) - 1;
}

void ZeelProgress::replaceWarning(int index, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    if (index >= 0 && index < m_warnings.size())
        m_warnings[index] = text;
}

void ZeelProgress::addPhotosRead(const QList<PhotoAsRead>& photos)
{
    QMutexLocker lock(&m_mutex);
    for (const PhotoAsRead& photo : photos) {
        m_photosRead.removeIf([&photo](const PhotoAsRead& earlier) { return earlier.path == photo.path; });
        m_photosRead.append(photo);
    }
}

QList<PhotoAsRead> ZeelProgress::photosRead() const
{
    QMutexLocker lock(&m_mutex);
    return m_photosRead;
}

void ZeelProgress::setCounts(const Counts& counts)
{
    QMutexLocker lock(&m_mutex);
    m_counts = counts;
}

ZeelProgress::Counts ZeelProgress::counts() const
{
    QMutexLocker lock(&m_mutex);
    return m_counts;
}

void ZeelProgress::addLoaderWarnings(const QStringList& texts)
{
    QMutexLocker lock(&m_mutex);
    for (const QString& text : texts)
        if (!m_loaderWarnings.contains(text))
            m_loaderWarnings << text;
}

QStringList ZeelProgress::warnings() const
{
    QMutexLocker lock(&m_mutex);
    if (m_untold.isEmpty() || m_warnings.contains(m_untold))
        return m_warnings;
    return m_warnings + QStringList{m_untold};
}

void ZeelProgress::finishUntold(Outcome outcome, const QString& text) noexcept
{
    {
        QMutexLocker lock(&m_mutex);
        m_untold = text;
    }
    finish(outcome);
}

QStringList ZeelProgress::loaderWarnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_loaderWarnings;
}

QStringList ZeelProgress::allWarnings() const
{
    const QStringList own = warnings();
    QMutexLocker lock(&m_mutex);
    return ZeelWarningList::ending(own, m_loaderWarnings);
}

bool ZeelProgress::madeNothing(const Counts& c)
{
    return c.pdf ? !c.pdfMade : c.written == 0;
}

QString ZeelProgress::endHeading(Outcome outcome, const Counts& c)
{
    if (c.due <= 0)
        return QString();
    if (outcome == Outcome::Finished && c.whole < c.due)
        return QStringLiteral("Zeeling is complete: %1 of %2 %3 whole. Please see the warnings!")
            .arg(c.whole)
            .arg(c.due)
            .arg(c.due == 1 ? QStringLiteral("spread is") : QStringLiteral("spreads are"));
    if (outcome == Outcome::Failed && !c.pdf) {
        if (c.written == 0)
            return QStringLiteral("Zeeling failed! No spread was written.");
        return QStringLiteral("Zeeling failed! Only %1 of %2 spreads were written.").arg(c.written).arg(c.due);
    }
    if (outcome == Outcome::Failed && c.pdf && !c.pdfMade)
        return QStringLiteral("Zeeling failed! The PDF was not made.");
    return QString();
}

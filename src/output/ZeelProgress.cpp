#include "output/ZeelProgress.h"

#include "output/ZeelWarningList.h"

#include <QMutexLocker>

void ZeelProgress::reset()
{
    QMutexLocker lock(&m_mutex);
    m_value.store(0);
    m_cancel.store(false);
    m_outcome.store(Outcome::Running);
    m_text.clear();
    m_folder.clear();
    m_warnings.clear();
    m_loaderWarnings.clear();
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

void ZeelProgress::addWarning(const QString& text)
{
    QMutexLocker lock(&m_mutex);
    m_warnings << text;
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
    return m_warnings;
}

QStringList ZeelProgress::loaderWarnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_loaderWarnings;
}

QStringList ZeelProgress::allWarnings() const
{
    QMutexLocker lock(&m_mutex);
    return ZeelWarningList::ending(m_warnings, m_loaderWarnings);
}

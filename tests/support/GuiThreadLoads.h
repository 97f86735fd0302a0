#pragma once
// Counts the pictures and headers the model asks of the image files on the
// GUI thread, through the loader and the probe it is given
// (PictureSource::install): a window must not decode a photo there, nor read
// a header again that it read before. Wraps the given loader and probe (the
// stand-ins when none); the stand-ins come back when it goes. Header-only:
// the test that includes it links the model.
#include "model/PictureSource.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

class GuiThreadLoads {
public:
    explicit GuiThreadLoads(PictureSource::JpegLoader loader = {}, PictureSource::HeaderProbe probe = {})
    {
        PictureSource::install(
            [this, loader](const QString& path, const QString& size, bool quiet, const QString& profile,
                           const PictureSource::PrintLoad& print) {
                if (onGuiThread())
                    record(m_loads, path + QLatin1Char(' ') + size);
                return loader ? loader(path, size, quiet, profile, print)
                              : PictureSource::defaultLoadJPEG(path, size, quiet, profile);
            },
            [this, probe](const QString& path) {
                if (onGuiThread())
                    record(m_headers, path);
                return probe ? probe(path) : PictureSource::defaultImageFileFrame(path);
            });
    }
    ~GuiThreadLoads() { PictureSource::install({}, {}); }
    GuiThreadLoads(const GuiThreadLoads&) = delete;
    GuiThreadLoads& operator=(const GuiThreadLoads&) = delete;

    // "path size" of each picture loaded on the GUI thread, in order.
    QStringList loads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_loads;
    }
    // The path of each header read on the GUI thread, in order.
    QStringList headerReads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_headers;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_loads.clear();
        m_headers.clear();
    }

private:
    static bool onGuiThread()
    {
        const auto* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }
    void record(QStringList& list, const QString& what)
    {
        QMutexLocker lock(&m_mutex);
        list << what;
    }

    mutable QMutex m_mutex;
    QStringList m_loads;
    QStringList m_headers;
};

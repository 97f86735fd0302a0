#pragma once
// Small helpers shared by the transport tests.
#include "support/Patience.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <unistd.h>

// Runs the event loop until the condition holds; false when it never did
// within the (generous) limit.
inline bool waitUntil(const std::function<bool()>& condition, int limitMs = Patience::kMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Lets the event loop run for a while, so that events that should not come
// have had their chance.
inline void drainEvents(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Sends everything written to standard error into a file while it lives.
class StderrCapture {
public:
    StderrCapture()
        : m_path(m_dir.filePath(QStringLiteral("stderr.txt")))
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        std::FILE* f = std::fopen(m_path.toLocal8Bit().constData(), "w");
        ::dup2(::fileno(f), 2);
        std::fclose(f);
    }
    ~StderrCapture() { restore(); }
    QByteArray text()
    {
        restore();
        QFile file(m_path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryDir m_dir;
    QString m_path;
    int m_saved = -1;
};

// Gives a program setting a value through the environment while it lives.
class ScopedSetting {
public:
    ScopedSetting(const char* key, const QByteArray& value)
        : m_name("FOLVANE_SETTING_" + QByteArray(key).toUpper())
    {
        qputenv(m_name.constData(), value);
    }
    ~ScopedSetting() { qunsetenv(m_name.constData()); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    QByteArray m_name;
};

inline QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

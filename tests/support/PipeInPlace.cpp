#include "support/PipeInPlace.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PipeInPlace::PipeInPlace(const QString& path, int releaseAfterMs)
    : m_path(path)
{
    m_ok = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (!m_ok)
        return;
    m_writer = std::thread([this, releaseAfterMs] {
        const auto release = std::chrono::steady_clock::now() + std::chrono::milliseconds(releaseAfterMs);
        while (!m_done && std::chrono::steady_clock::now() < release)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!m_done)
            m_released = true;
        while (!m_done) {
            // Succeeds only while a reader waits in open(); it then reads an
            // empty file once this end is closed.
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            // Lets a writer waiting in open() go on.
            const int reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
            if (reader >= 0)
                ::close(reader);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

PipeInPlace::~PipeInPlace()
{
    m_done = true;
    if (m_writer.joinable())
        m_writer.join();
}

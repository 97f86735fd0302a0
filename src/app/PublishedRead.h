#pragma once
// A value that only one thread may read at its source (the GUI thread reading
// the album open in the main window), offered to every thread. The reader is
// called only on the thread that installed it; what it last gave there is kept
// under a lock, and every other thread gets that copy, never the source.
#include <QMutex>
#include <QMutexLocker>

#include <functional>
#include <thread>
#include <utility>

template <class T>
class PublishedRead {
public:
    using Reader = std::function<T()>;

    // Installs the reader (an empty function: the value's default) for the
    // calling thread, and reads it once for the other threads.
    void install(Reader reader)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_reader = std::move(reader);
            m_readerThread = std::this_thread::get_id();
            m_published = T{};
        }
        read();
    }

    // On the reader's thread: the reader's answer, kept for the other
    // threads. Elsewhere: the answer last kept.
    T read()
    {
        Reader reader;
        {
            QMutexLocker lock(&m_mutex);
            if (std::this_thread::get_id() != m_readerThread)
                return m_published;
            reader = m_reader;
        }
        // Called unlocked: the reader may itself ask for the value (it is a
        // copy, so an install meanwhile cannot pull it away).
        T value = reader ? reader() : T{};
        QMutexLocker lock(&m_mutex);
        if (std::this_thread::get_id() == m_readerThread)
            m_published = value;
        return value;
    }

    // Reads anew for the other threads; does nothing off the reader's thread.
    void publish() { read(); }

private:
    QMutex m_mutex;
    Reader m_reader;
    std::thread::id m_readerThread;
    T m_published{};
};

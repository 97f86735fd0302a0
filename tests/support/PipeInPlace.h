#pragma once
// A named pipe put where the program expects a file. Opening it for reading
// would wait for a writer for ever, and opening it for writing for a
// reader; should the code under test ever do either, the other end comes
// after a few seconds and goes again, so the reader sees an empty file (the
// writer a pipe) and the test ends (and fails, released() tells) instead of
// hanging.
#include <QString>

#include <atomic>
#include <thread>

class PipeInPlace {
public:
    // Makes the pipe at path (its folder must exist); ok() tells.
    explicit PipeInPlace(const QString& path, int releaseAfterMs = 3000);
    ~PipeInPlace();
    PipeInPlace(const PipeInPlace&) = delete;
    PipeInPlace& operator=(const PipeInPlace&) = delete;

    bool ok() const { return m_ok; }
    // True once the few seconds have passed and the other end has come.
    bool released() const { return m_released; }

private:
    QString m_path;
    bool m_ok = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_writer;
};

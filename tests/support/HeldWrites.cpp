#include "support/Patience.h"
#include "support/HeldWrites.h"

#include "app/StoreFileWrite.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace {
struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    std::string prefix; // the temporary files' path up to their random letters; empty: nothing held
    int waiting = 0;
};

Held& held()
{
    static Held h;
    return h;
}

std::string pathOf(int fd)
{
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(proc.c_str(), link, sizeof link - 1);
    return length > 0 ? std::string(link, size_t(length)) : std::string();
}

using Fsync = int (*)(int);
} // namespace

// The store's writes sync through this one: it is found in the test
// program before the system library's.
extern "C" int fsync(int fd)
{
    static const auto system = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    {
        Held& h = held();
        std::unique_lock lock(h.mutex);
        if (!h.prefix.empty() && pathOf(fd).starts_with(h.prefix)) {
            const std::string prefix = h.prefix;
            ++h.waiting;
            h.changed.notify_all();
            h.changed.wait_for(lock, std::chrono::milliseconds(Patience::kMs), [&] { return h.prefix != prefix; });
            --h.waiting;
            h.changed.notify_all();
        }
    }
    return system ? system(fd) : 0;
}

HeldWrites::HeldWrites(const QString& file)
{
    const QFileInfo info(file);
    const QString folder = info.absoluteDir().canonicalPath();
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.prefix = QFile::encodeName(folder + QLatin1Char('/') + StoreFileWrite::temporaryPrefix(info.fileName()))
                   .toStdString();
}

HeldWrites::~HeldWrites()
{
    release();
    Held& h = held();
    std::unique_lock lock(h.mutex);
    h.changed.wait(lock, [&] { return h.waiting == 0; });
}

void HeldWrites::release()
{
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.prefix.clear();
    h.changed.notify_all();
}

int HeldWrites::waiting() const
{
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    return h.waiting;
}

bool HeldWrites::waitForOne() const
{
    Held& h = held();
    std::unique_lock lock(h.mutex);
    return h.changed.wait_for(lock, std::chrono::milliseconds(Patience::kMs), [&] { return h.waiting > 0; });
}

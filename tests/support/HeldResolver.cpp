#include "support/Patience.h"
#include "support/HeldResolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace {
struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    std::string name; // empty: nothing held
    int begun = 0;
    int waiting = 0;
};

Held& held()
{
    static Held h;
    return h;
}

using GetAddrInfo = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
} // namespace

// The transfer library looks names up through this one: it is found in the
// test program before the system library's.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result)
{
    static const auto system = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    {
        Held& h = held();
        std::unique_lock lock(h.mutex);
        if (node && !h.name.empty() && h.name == node) {
            const std::string name = h.name;
            ++h.begun;
            ++h.waiting;
            h.changed.notify_all();
            // Never past the tests' patience: a test whose stop does not work
            // fails then rather than hang.
            h.changed.wait_for(lock, std::chrono::milliseconds(Patience::kMs), [&] { return h.name != name; });
            --h.waiting;
            h.changed.notify_all();
            return EAI_AGAIN;
        }
    }
    return system ? system(node, service, hints, result) : EAI_SYSTEM;
}

HeldResolver::HeldResolver(const QString& hostName)
{
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    h.name = hostName.toStdString();
    h.begun = 0;
}

HeldResolver::~HeldResolver()
{
    Held& h = held();
    std::unique_lock lock(h.mutex);
    h.name.clear();
    h.changed.notify_all();
    h.changed.wait(lock, [&] { return h.waiting == 0; });
}

int HeldResolver::lookups() const
{
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    return h.begun;
}

int HeldResolver::waiting() const
{
    Held& h = held();
    const std::lock_guard lock(h.mutex);
    return h.waiting;
}

bool HeldResolver::waitForLookups(int count, int limitMs) const
{
    Held& h = held();
    std::unique_lock lock(h.mutex);
    return h.changed.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return h.begun >= count; });
}

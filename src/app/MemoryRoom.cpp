#include "app/MemoryRoom.h"

#include <QFile>
#include <QLocale>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>

namespace MemoryRoom {

namespace {

QString megabytes(qint64 bytes)
{
    return QLocale(QLocale::English).toString(qint64((bytes + (qint64(1) << 19)) >> 20));
}

// A field of /proc/self/statm (the address space is the first, the data the
// sixth), in bytes.
std::optional<qint64> statmBytes(int field)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 pages = statm.readLine().simplified().split(' ').value(field).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return pages * qint64(::sysconf(_SC_PAGESIZE));
}

// A line of /proc/meminfo ("MemTotal:  24000000 kB"), in bytes.
std::optional<qint64> meminfoBytes(const QByteArray& text, const char* key)
{
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(key))
            continue;
        bool ok = false;
        const qint64 kb = line.mid(qsizetype(qstrlen(key))).simplified().split(' ').value(0).toLongLong(&ok);
        return ok ? std::optional<qint64>(kb * 1024) : std::nullopt;
    }
    return std::nullopt;
}

// The limit `resource` sets, when it sets one, and the process passes it
// with `bytes` more than `used`.
std::optional<qint64> passedLimit(int resource, std::optional<qint64> used, qint64 bytes)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || !used)
        return std::nullopt;
    if (*used + bytes <= qint64(limit.rlim_cur))
        return std::nullopt;
    return qint64(limit.rlim_cur);
}

QString whyNot(qint64 bytes)
{
    const QString more = QStringLiteral("about %1 MB more").arg(megabytes(bytes));
    const std::optional<qint64> space = statmBytes(0);
    if (const std::optional<qint64> limit = passedLimit(RLIMIT_AS, space, bytes))
        return QStringLiteral("%1, and this process may use no more than %2 MB (its address limit, %3 MB of it in use)")
            .arg(more, megabytes(*limit), megabytes(*space));
    const std::optional<qint64> data = statmBytes(5);
    if (const std::optional<qint64> limit = passedLimit(RLIMIT_DATA, data, bytes))
        return QStringLiteral("%1, and this process may use no more than %2 MB for its data (its data limit, %3 MB "
                              "of it in use)")
            .arg(more, megabytes(*limit), megabytes(*data));
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    const QByteArray info = meminfo.open(QIODevice::ReadOnly) ? meminfo.readAll() : QByteArray();
    QFile mode(QStringLiteral("/proc/sys/vm/overcommit_memory"));
    const bool strict = mode.open(QIODevice::ReadOnly) && mode.readAll().trimmed() == "2";
    const std::optional<qint64> commitLimit = meminfoBytes(info, "CommitLimit:");
    const std::optional<qint64> committed = meminfoBytes(info, "Committed_AS:");
    if (strict && commitLimit && committed)
        return QStringLiteral("%1, and this machine promises its programs no more than %2 MB in all (its commit "
                              "limit, %3 MB of it promised)")
            .arg(more, megabytes(*commitLimit), megabytes(*committed));
    const std::optional<qint64> memory = meminfoBytes(info, "MemTotal:");
    const std::optional<qint64> swap = meminfoBytes(info, "SwapTotal:");
    const std::optional<qint64> available = meminfoBytes(info, "MemAvailable:");
    const std::optional<qint64> swapFree = meminfoBytes(info, "SwapFree:");
    if (memory && swap && available && swapFree)
        return QStringLiteral("%1, and this machine has %2 MB of memory and swap (%3 MB of it free)")
            .arg(more, megabytes(*memory + *swap), megabytes(*available + *swapFree));
    return QStringLiteral("%1, which the system does not give this process").arg(more);
}

} // namespace

QString whyNoRoomFor(qint64 bytes)
{
    if (bytes <= 0)
        return QString();
    void* room = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room != MAP_FAILED) {
        ::munmap(room, size_t(bytes));
        return QString();
    }
    return whyNot(bytes);
}

} // namespace MemoryRoom

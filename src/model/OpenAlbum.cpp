#include "model/OpenAlbum.h"

#include <QMutex>

namespace OpenAlbum {

namespace {
QMutex& guard()
{
    static QMutex mutex;
    return mutex;
}
Reader& installed()
{
    static Reader reader;
    return reader;
}
thread_local std::optional<Size> tStandIn;
} // namespace

StandIn::StandIn(const Size& size)
    : m_before(tStandIn)
{
    tStandIn = size;
}

StandIn::~StandIn()
{
    tStandIn = m_before;
}

void install(Reader reader)
{
    QMutexLocker lock(&guard());
    installed() = std::move(reader);
}

std::optional<Size> current()
{
    if (tStandIn)
        return tStandIn;
    Reader reader;
    {
        QMutexLocker lock(&guard());
        reader = installed();
    }
    if (!reader)
        return std::nullopt;
    return reader();
}

} // namespace OpenAlbum

#include "model/OpenAlbum.h"

#include "app/PublishedRead.h"

namespace OpenAlbum {

namespace {
PublishedRead<std::optional<Size>>& installed()
{
    static PublishedRead<std::optional<Size>> reader;
    return reader;
}
thread_local const std::optional<Size>* tStandIn = nullptr;
} // namespace

StandIn::StandIn(const std::optional<Size>& size)
    : m_size(size)
    , m_before(tStandIn)
{
    tStandIn = &m_size;
}

StandIn::~StandIn()
{
    tStandIn = m_before;
}

void install(Reader reader)
{
    installed().install(std::move(reader));
}

std::optional<Size> current()
{
    if (tStandIn)
        return *tStandIn;
    return installed().read();
}

void publish()
{
    installed().publish();
}

} // namespace OpenAlbum

#include "albums/AlbumFormHost.h"

namespace {
AlbumFormHost* g_host = nullptr;
}

AlbumFormHost* albumFormHost()
{
    return g_host;
}

void setAlbumFormHost(AlbumFormHost* host)
{
    g_host = host;
}

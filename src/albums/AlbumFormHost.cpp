#include "albums/AlbumFormHost.h"

#include "albums/AlbumRefit.h"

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

void AlbumFormHost::resizeOpenAlbum(const std::function<void(FolvaneProject&)>& resize)
{
    if (FolvaneProject* album = openAlbum())
        AlbumRefit::resizeAlbum(*album, editorDisplayScale(), resize);
}

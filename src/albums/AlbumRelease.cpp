#include "albums/AlbumRelease.h"

#include "app/HandOff.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"

#include <QList>
#include <QThreadPool>

void AlbumRelease::inTheBackground(std::shared_ptr<FolvaneProject> album)
{
    if (!album)
        return;
    // Still held elsewhere (a proofing sync's walk, a form): only this hold
    // goes.
    if (album.use_count() > 1)
        return;
    QList<std::shared_ptr<HttpCURLSMBS>> sockets;
    sockets << std::exchange(album->SynchSocket, nullptr);
    for (const std::shared_ptr<Spread>& spread : album->Spreads)
        if (spread)
            sockets << std::exchange(spread->spreadsocket, nullptr);
    sockets.clear();
    HandOff::start(*QThreadPool::globalInstance(), [album = std::move(album)]() mutable { album.reset(); });
}

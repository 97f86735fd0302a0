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
} // namespace

void install(Reader reader)
{
    QMutexLocker lock(&guard());
    installed() = std::move(reader);
}

std::optional<Size> current()
{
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

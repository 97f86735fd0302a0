#include "model/GroupHooks.h"

#include <QMutex>

namespace GroupHooks {

namespace {
struct Installed {
    QMutex mutex;
    Sharpener sharpener;
    StripLookup lookup;
};
Installed& installed()
{
    static Installed state;
    return state;
}
} // namespace

void installSharpener(Sharpener sharpener)
{
    QMutexLocker lock(&installed().mutex);
    installed().sharpener = std::move(sharpener);
}

QImage sharpen(const QImage& frame)
{
    Sharpener sharpener;
    {
        QMutexLocker lock(&installed().mutex);
        sharpener = installed().sharpener;
    }
    if (!sharpener || frame.isNull())
        return frame;
    const QImage sharpened = sharpener(frame);
    return sharpened.isNull() ? frame : sharpened;
}

void installStripLookup(StripLookup lookup)
{
    QMutexLocker lock(&installed().mutex);
    installed().lookup = std::move(lookup);
}

QImage stripPicture(const QString& path)
{
    StripLookup lookup;
    {
        QMutexLocker lock(&installed().mutex);
        lookup = installed().lookup;
    }
    if (!lookup || path.isEmpty())
        return QImage();
    return lookup(path);
}

} // namespace GroupHooks

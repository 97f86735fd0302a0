#include "model/GroupHooks.h"

#include <QMutex>

namespace GroupHooks {

namespace {
struct Installed {
    QMutex mutex;
    Sharpener sharpener;
    ColourConverter converter;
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

namespace {
thread_local const Sharpener* scopedSharpener = nullptr;
} // namespace

SharpenerScope::SharpenerScope(Sharpener sharpener) : m_sharpener(std::move(sharpener)), m_previous(scopedSharpener)
{
    scopedSharpener = &m_sharpener;
}

SharpenerScope::~SharpenerScope()
{
    scopedSharpener = m_previous;
}

Sharpener currentSharpener()
{
    if (scopedSharpener)
        return *scopedSharpener;
    QMutexLocker lock(&installed().mutex);
    return installed().sharpener;
}

QImage sharpenWith(const Sharpener& sharpener, QImage frame)
{
    if (!sharpener || frame.isNull())
        return frame;
    return sharpener(std::move(frame));
}

QImage sharpen(QImage frame)
{
    return sharpenWith(currentSharpener(), std::move(frame));
}

void installColourConverter(ColourConverter converter)
{
    QMutexLocker lock(&installed().mutex);
    installed().converter = std::move(converter);
}

bool hasColourConverter()
{
    QMutexLocker lock(&installed().mutex);
    return bool(installed().converter);
}

QImage convertColour(QImage frame, const QByteArray& sourceProfile, const QString& target)
{
    ColourConverter converter;
    {
        QMutexLocker lock(&installed().mutex);
        converter = installed().converter;
    }
    if (!converter || frame.isNull() || sourceProfile.isEmpty())
        return frame;
    // A converter gives the frame back as it was when it cannot convert it;
    // null only when memory ran out, which the frame's drawing reports.
    return converter(std::move(frame), sourceProfile, target);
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

#include "albums/HeadingChord.h"

#include <QGuiApplication>

namespace HeadingChord {
namespace {
std::function<Qt::KeyboardModifiers()>& reader()
{
    static std::function<Qt::KeyboardModifiers()> r;
    return r;
}
std::function<void()>& opener()
{
    static std::function<void()> o;
    return o;
}
} // namespace

bool opens(Qt::KeyboardModifiers keys)
{
    return keys.testFlag(Qt::AltModifier)
           && (keys.testFlag(Qt::ControlModifier) || keys.testFlag(Qt::MetaModifier));
}

Qt::KeyboardModifiers held()
{
    if (reader())
        return reader()();
    return QGuiApplication::keyboardModifiers() | QGuiApplication::queryKeyboardModifiers();
}

void setReader(std::function<Qt::KeyboardModifiers()> r)
{
    reader() = std::move(r);
}

void setOpener(std::function<void()> o)
{
    opener() = std::move(o);
}

void headingClicked()
{
    if (opener() && opens(held()))
        opener()();
}

} // namespace HeadingChord

#include "render/EditorLink.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex hooksMutex;
EditorLink::Hooks& hooks()
{
    static EditorLink::Hooks installed;
    return installed;
}

EditorLink::Hooks snapshot()
{
    QMutexLocker lock(&hooksMutex);
    return hooks();
}
} // namespace

void EditorLink::install(Hooks replacement)
{
    QMutexLocker lock(&hooksMutex);
    hooks() = std::move(replacement);
}

std::optional<bool> EditorLink::showFilename()
{
    const Hooks h = snapshot();
    return h.showFilename ? h.showFilename() : std::nullopt;
}

bool EditorLink::canvasExists()
{
    const Hooks h = snapshot();
    return h.canvasExists && h.canvasExists();
}

int EditorLink::getSpreadMouseX()
{
    const Hooks h = snapshot();
    return h.spreadMouseX ? h.spreadMouseX() : -1;
}

int EditorLink::getSpreadMouseY()
{
    const Hooks h = snapshot();
    return h.spreadMouseY ? h.spreadMouseY() : -1;
}

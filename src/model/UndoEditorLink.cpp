#include "model/UndoEditorLink.h"

namespace UndoEditorLink {

namespace {
std::shared_ptr<UndoEditor>& installedEditor()
{
    static std::shared_ptr<UndoEditor> editor;
    return editor;
}
std::function<void()>& installedBeep()
{
    static std::function<void()> beep;
    return beep;
}
} // namespace

void install(std::shared_ptr<UndoEditor> editor)
{
    installedEditor() = std::move(editor);
}

std::shared_ptr<UndoEditor> editor()
{
    return installedEditor();
}

void installBeep(std::function<void()> beep)
{
    installedBeep() = std::move(beep);
}

void beep()
{
    if (installedBeep())
        installedBeep()();
}

} // namespace UndoEditorLink

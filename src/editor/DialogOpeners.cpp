#include "editor/DialogOpeners.h"

namespace {
DialogOpeners::TextBoxOpener& textBoxOpener()
{
    static DialogOpeners::TextBoxOpener opener;
    return opener;
}
DialogOpeners::GeometryOpener& geometryOpener()
{
    static DialogOpeners::GeometryOpener opener;
    return opener;
}
} // namespace

namespace DialogOpeners {

void installTextBox(TextBoxOpener opener)
{
    textBoxOpener() = std::move(opener);
}

void installGeometry(GeometryOpener opener)
{
    geometryOpener() = std::move(opener);
}

GuardedWindow<TextBoxDialog> newTextBoxDialog(ccZeel& editor, const TextBoxDialogFields& fields)
{
    // A copy, so an opener that installs another one while it runs stays alive.
    const TextBoxOpener opener = textBoxOpener();
    return opener ? opener(editor, fields) : GuardedWindow<TextBoxDialog>();
}

GuardedWindow<GeometryDialog> newGeometryDialog(ccZeel& editor)
{
    const GeometryOpener opener = geometryOpener();
    return opener ? opener(editor) : GuardedWindow<GeometryDialog>();
}

} // namespace DialogOpeners

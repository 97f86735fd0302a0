#include "output/preview/PreviewSubject.h"

#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"

#include <QPointer>
#include <cmath>

PreviewSubject PreviewSubject::ofEditor(ccZeel* editor)
{
    QPointer<ccZeel> panel(editor);
    PreviewSubject subject;
    subject.currentSpread = [panel]() -> SpreadPtr { return panel ? panel->currentSpread : SpreadPtr(); };
    subject.albumSize = [panel]() -> QSize {
        const FolvaneProject* album = panel && panel->parentWindow ? panel->parentWindow->openAlbum() : nullptr;
        if (!album && panel && panel->currentSpread)
            album = panel->currentSpread->vqp;
        if (!album)
            return QSize();
        return QSize(int(std::lround(album->Width())), int(std::lround(album->Height())));
    };
    subject.redrawEditor = [panel] {
        if (panel)
            panel->DrawPreview(true, -1);
    };
    return subject;
}

// The commands that open a window or a mode: the geometry dialog, the
// text-box dialog, the sharpening preview and crop mode. They change no
// album data; what they open records its own undo states.
#include "editor/DialogOpeners.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

void ccZeel::ActionZGProperties()
{
    if (!currentZG) {
        emit beep();
        return;
    }
    if (!wazg)
        wazg = DialogOpeners::newGeometryDialog(*this);
    if (!wazg)
        return;
    if (const FolvaneProject* album = openProject())
        wazg->setUnitText(album->Units.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("Millimetres")
                              : QStringLiteral("Inches"));
    wazg->Update();
    wazg->showWindow();
}

void ccZeel::ActionTextProperties(qint64 textIndex)
{
    if (!currentSpread || textIndex < 0 || textIndex >= currentSpread->txt.size())
        return;
    closeTextBoxDialog();
    TextBoxDialogFields fields;
    fields.spreadToEdit = currentSpread;
    fields.txtIndexToEdit = textIndex;
    wfd = DialogOpeners::newTextBoxDialog(*this, fields);
    if (!wfd)
        return;
    wfd->setup();
    wfd->showWindow();
}

void ccZeel::WQButtonText_Action()
{
    if (!currentSpread)
        return;
    closeTextBoxDialog();
    // A new text box: the dialog edits no existing one.
    wfd = DialogOpeners::newTextBoxDialog(*this, TextBoxDialogFields{});
    if (!wfd)
        return;
    wfd->setup();
    wfd->showWindow();
}

void ccZeel::ActionPreview()
{
    PreviewWindow* preview = parentWindow ? parentWindow->newPreviewWindow(*this) : nullptr;
    if (!preview)
        return;
    // On screen first: the rendering takes a while.
    preview->showWindow();
    preview->Setup();
}

QList<QWidget*> ccZeel::cropModeHiddenControls() const
{
    return {CanvasPreview(),        ZSPopupSpreads(),       ImageBrowser1(),          WQGridListboxDesigns(),
            WQButtonShuffle(),      WQButtonZeel(),         WQButtonConfigureZeel(),  WQButtonBack(),
            WQButtonIconNext(),     WQButtonIconPrevious(), ZSScrollBar1(),           ZSButtonIconTools(),
            ZSButtonIconFeedback(), ZSButtonIconLayout()};
}

void ccZeel::ActionCropCC(const LayerPtr& layer)
{
    // Without an image there would be nothing to crop and no way back.
    if (!layer)
        return;
    CCCrop* crop = CCCrop1();
    // Placed through the locks, so that a later layout pass keeps it over
    // the whole editor.
    placeControl(crop, QRect(0, 0, width(), height()));
    crop->currentLayer = layer;
    crop->Setup();
    crop->ccs = this;
    for (QWidget* control : cropModeHiddenControls())
        control->setVisible(false);
    crop->raise();
    crop->setVisible(true);
}

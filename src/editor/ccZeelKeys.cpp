// The editor's key handler. The canvas, the designs grid and the panel hand
// it the one-character text of a key press (EditorKeys::keyText); it tests
// the keys in a fixed order, some of which act and let the key go on, and
// answers true when the key was used. The arrow keys are in ccZeelNudge.cpp.
#include "editor/ccZeel.h"
#include "editor/commands/EditorKeys.h"

#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

using EditorKeys::PointerBand;

namespace {

// Hands the key presses of a control that has no key event of its own to
// the editor.
class KeyForwarder : public QObject {
public:
    KeyForwarder(QObject* parent, std::function<bool(const QString&)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_handler(EditorKeys::keyText(*static_cast<QKeyEvent*>(event))))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QString&)> m_handler;
};

void setAllSelected(Spread* spread, bool selected)
{
    // Without a spread there is nothing to select or deselect.
    if (!spread)
        return;
    for (const ZeelGroupPtr& group : spread->ZeelGroups)
        if (group)
            group->selected = selected;
}

} // namespace

void ccZeel::connectKeys()
{
    WQGridListbox* grid = WQGridListboxDesigns();
    auto* forwarder =
        new KeyForwarder(grid, [this, grid](const QString& key) { return WQGridListboxDesigns_KeyDown(grid, key); });
    grid->installEventFilter(forwarder);
    grid->viewport()->installEventFilter(forwarder);
}

bool ccZeel::WQGridListboxDesigns_KeyDown(WQGridListbox*, const QString& key)
{
    return KeyHandler(key);
}

Qt::KeyboardModifiers ccZeel::modifiersNow() const
{
    return inputState.modifiers ? inputState.modifiers() : QGuiApplication::keyboardModifiers();
}

EditorKeys::PointerBand ccZeel::pointerBandNow() const
{
    const QPoint pointer = inputState.pointerInPanel ? inputState.pointerInPanel() : mapFromGlobal(QCursor::pos());
    const ImageBrowser* strip = ImageBrowser1();
    return EditorKeys::pointerBand(pointer, width(), CanvasPreview()->height(), strip->y(), strip->height());
}

bool ccZeel::KeyHandler(const QString& key)
{
    try {
        return handleKey(key);
    } catch (const OutOfBoundsException&) {
        // What was done before the failure stays done.
        return false;
    }
}

bool ccZeel::handleKey(const QString& key)
{
    using namespace EditorKeys;
    if (!isVisible())
        return false;
    const ushort code = keyCode(key);
    const Qt::KeyboardModifiers modifiers = modifiersNow();

    // Escape, first: what lies under the pointer is deselected; the key goes
    // on to the crop-mode test below.
    if (code == kEscape) {
        const PointerBand band = pointerBandNow();
        if (band == PointerBand::Canvas) {
            setAllSelected(currentSpread.get(), false);
            currentDragLayer.reset();
            dragLayerPicture = QImage();
            DrawPreview(true, -1);
        } else if (band == PointerBand::Strip) {
            ImageBrowser1()->ClearSelection();
        }
    }
    if (key.compare(QLatin1String("g"), Qt::CaseInsensitive) == 0) {
        grid = !grid;
        DrawPreview(true, -1);
        return true;
    }
    if (key.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0
        && (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        const PointerBand band = pointerBandNow();
        if (band == PointerBand::Canvas) {
            setAllSelected(currentSpread.get(), true);
            DrawPreview(true, -1);
            return true;
        }
        if (band == PointerBand::Strip) {
            ImageBrowser1()->selectAll();
            return true;
        }
    }
    if (code == 'b' && currentSpread) {
        ActionPrevSpread();
        return true;
    }
    if (code == 'n' && currentSpread) {
        ActionNextSpread();
        return true;
    }
    // While an image is cropped in the crop panel, no further key may change
    // the design behind it.
    if (CCCrop1()->isVisible())
        return false;
    const int nudgeStep = modifiers & Qt::ShiftModifier ? 10 : 1;

    if (code == kDelete || code == kBackspace) {
        ActionDeleteZGs();
        return true;
    }
    if (code == kSpace) {
        if (modifiers & Qt::ShiftModifier)
            shuffleBackwards();
        else
            shuffleimages(false);
        return true;
    }
    if (code == 'm') {
        if (!currentZG)
            return false;
        const FolvaneProject* album = openProject();
        if (!album)
            return false;
        if (maximisesToSpread(*currentZG, album->Width()))
            ActionMaxSpread(nullptr);
        else
            ActionMaxPage(nullptr);
        return true;
    }
    if (code == 'c') {
        if (!currentZG)
            return false;
        const FolvaneProject* album = openProject();
        if (!album || !currentSpread)
            return false;
        switch (centringFor(currentSpread->ZeelGroups, album->Width())) {
        case Centring::LeftPage:
            ActionCenterLeft();
            break;
        case Centring::RightPage:
            ActionCenterRight();
            break;
        case Centring::Spread:
            ActionCenter();
            break;
        }
        return true;
    }
    if (code == kReturn) {
        cropaliciousNew(false, false, false);
        return true;
    }
    if (code == 's') {
        squarify();
        return true;
    }
    if (code == 'd') {
        threeFour();
        return true;
    }
    if (code == 'f') {
        twoThree();
        return true;
    }
    if (code == '-') {
        ActionStepSizeDown();
        return true;
    }
    if (code == '=' || code == '+') {
        ActionStepSizeUp();
        return true;
    }
    // Escape, second: leaves the crop mode the image toolbar started.
    if (code == kEscape) {
        if (!CropItLikeItsHot)
            return false;
        CropItLikeItsHot = false;
        cropLayerPicture = QImage();
        DrawPreview(true, -1);
        return true;
    }
    if (code >= kLeft && code <= kDown)
        return nudge(code, nudgeStep);
    return false;
}

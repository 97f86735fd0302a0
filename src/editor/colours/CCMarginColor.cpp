#include "editor/colours/CCMarginColor.h"

#include "editor/ccZeel.h"
#include "editor/colours/ChooserButton.h"
#include "model/Spread.h"

CCMarginColor::CCMarginColor(QWidget* parent)
    : QWidget(parent)
{
    resize(121, 76);
    // The bubble behind the chooser shows through: no background of its own.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);

    m_trans = makeChooserButton(this, "ZSButtonPictureTrans", "colourmenutransparent", QRect(15, 15, 25, 18),
                                "No Color");
    m_black = makeChooserButton(this, "ZSButtonPictureBlack", "colourmenublack", QRect(49, 15, 25, 18), "Black");
    m_white = makeChooserButton(this, "ZSButtonPictureWhite", "colourmenuwhite", QRect(83, 15, 25, 18), "White");
    m_other = makeChooserButton(this, "ZSButtonPictureOther", "colourmenuother", QRect(15, 43, 93, 18),
                                "Choose Color...");
    setTabOrder(m_trans, m_black);
    setTabOrder(m_black, m_white);
    setTabOrder(m_white, m_other);

    connect(m_trans, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureTrans_Action(m_trans); });
    connect(m_black, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureBlack_Action(m_black); });
    connect(m_white, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureWhite_Action(m_white); });
    connect(m_other, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureOther_Action(m_other); });
}

void CCMarginColor::leaveEvent(QEvent*)
{
    emit MouseExit();
}

ccZeel* CCMarginColor::editorWithGroup() const
{
    ccZeel* editor = ccs.data();
    if (!editor || !editor->currentSpread || !editor->currentZG)
        return nullptr;
    return editor;
}

void CCMarginColor::finishFixedColour(ccZeel& editor, const QString& label)
{
    editor.CanvasMarginColor()->repaint();
    editor.addUndoState(label);
    editor.DrawPreview(true, -1);
    emit hideParent();
}

namespace {

// The flag and the colour say "no colour" together: the flag is set first
// and cleared last.
void writeMargin(ZeelGroup& group, const Color& colour)
{
    if (colour.alpha == 255) {
        group.transparentMargin = true;
        group.marginColor = colour;
    } else {
        group.marginColor = colour;
        group.transparentMargin = false;
    }
}

} // namespace

void CCMarginColor::ZSButtonPictureTrans_Action(ZSButtonPicture* button)
{
    emit buttonClicked(button->objectName());
    if (ccZeel* editor = editorWithGroup()) {
        writeMargin(*editor->currentZG, Color{0, 0, 0, 255});
        finishFixedColour(*editor, QStringLiteral("Changing margin to no color"));
    }
}

void CCMarginColor::ZSButtonPictureBlack_Action(ZSButtonPicture* button)
{
    emit buttonClicked(button->objectName());
    if (ccZeel* editor = editorWithGroup()) {
        writeMargin(*editor->currentZG, Color{0, 0, 0, 0});
        finishFixedColour(*editor, QStringLiteral("Changing margin color to black"));
    }
}

void CCMarginColor::ZSButtonPictureWhite_Action(ZSButtonPicture* button)
{
    emit buttonClicked(button->objectName());
    if (ccZeel* editor = editorWithGroup()) {
        writeMargin(*editor->currentZG, Color{255, 255, 255, 0});
        finishFixedColour(*editor, QStringLiteral("Changing margin color to white"));
    }
}

void CCMarginColor::ZSButtonPictureOther_Action(ZSButtonPicture* button)
{
    emit buttonClicked(button->objectName());
    emit hideParent();
    ccZeel* editor = editorWithGroup();
    if (!editor)
        return;
    Color chosen;
    if (!pickChooserColour(editor->currentZG->marginColor, chosen))
        return;
    // The editor, its spread or its group may have gone during the picker.
    editor = editorWithGroup();
    if (!editor)
        return;
    editor->currentZG->transparentMargin = false;
    editor->currentZG->marginColor = chosen;
    editor->addUndoState(QStringLiteral("Changing margin color"));
    editor->CanvasMarginColor()->repaint();
    editor->DrawPreview(true, -1);
}

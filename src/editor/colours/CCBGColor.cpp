#include "editor/colours/CCBGColor.h"

#include "editor/ccZeel.h"
#include "editor/colours/BackgroundDialogOpener.h"
#include "editor/colours/ChooserButton.h"
#include "model/Spread.h"

#include <QApplication>

CCBGColor::CCBGColor(QWidget* parent)
    : QWidget(parent)
    , systemBeep([] { QApplication::beep(); })
{
    resize(125, 100);
    // The bubble behind the chooser shows through: no background of its own.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);

    m_black = makeChooserButton(this, "ZSButtonPictureBlack", "colourmenublack", QRect(15, 15, 25, 18),
                                "Black Background");
    m_white = makeChooserButton(this, "ZSButtonPictureWhite", "colourmenuwhite", QRect(49, 15, 25, 18),
                                "White Background");
    m_other = makeChooserButton(this, "ZSButtonPictureOther", "colourmenuother", QRect(15, 42, 95, 18),
                                "Choose Color...");
    m_image = makeChooserButton(this, "ZSButtonPictureImage", "colourmenuimage", QRect(15, 69, 95, 18),
                                "Image for Background...");
    // No transparent background is offered: the button is kept out of sight.
    m_trans = makeChooserButton(this, "ZSButtonPictureTrans", "colourmenutransparent", QRect(20, -97, 25, 18),
                                "Transparent Background");
    m_trans->setVisible(false);

    connect(m_black, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureBlack_Action(m_black); });
    connect(m_white, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureWhite_Action(m_white); });
    connect(m_other, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureOther_Action(m_other); });
    connect(m_image, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureImage_Action(m_image); });
    connect(m_trans, &ZSButtonPicture::Action, this, [this] { ZSButtonPictureTrans_Action(m_trans); });
}

void CCBGColor::leaveEvent(QEvent*)
{
    emit MouseExit();
}

void CCBGColor::beep()
{
    if (ccs)
        emit ccs->beep();
    else if (systemBeep)
        systemBeep();
}

void CCBGColor::setFixedColour(ZSButtonPicture* button, const Color& colour, const QString& label)
{
    emit ButtonClicked(button->objectName());
    ccZeel* editor = ccs.data();
    if (!editor || !editor->currentSpread)
        return;
    editor->currentSpread->bgColor = colour; // a background image stays
    editor->CanvasBGColor()->repaint();
    editor->addUndoState(label);
    editor->DrawPreview(true, -1);
    emit hideParent();
    if (ccs && ccs->currentSpread && !(ccs->currentSpread->bgColor == oldBGColor))
        ccs->BGColorShowTip();
}

void CCBGColor::ZSButtonPictureBlack_Action(ZSButtonPicture* button)
{
    setFixedColour(button, Color{0, 0, 0, 0}, QStringLiteral("Changing background color to black"));
}

void CCBGColor::ZSButtonPictureWhite_Action(ZSButtonPicture* button)
{
    setFixedColour(button, Color{255, 255, 255, 0}, QStringLiteral("Changing background color to white"));
}

void CCBGColor::ZSButtonPictureOther_Action(ZSButtonPicture* button)
{
    emit ButtonClicked(button->objectName());
    // The bubble goes before the picker opens.
    emit hideParent();
    if (!ccs || !ccs->currentSpread)
        return;
    Color chosen;
    if (!pickChooserColour(ccs->currentSpread->bgColor, chosen))
        return;
    // The editor or its spread may have gone while the picker was open.
    if (!ccs || !ccs->currentSpread)
        return;
    ccZeel* editor = ccs.data();
    editor->currentSpread->bgColor = chosen;
    editor->CanvasBGColor()->repaint();
    editor->addUndoState(QStringLiteral("Changing background color"));
    editor->DrawPreview(true, -1);
    if (ccs && ccs->currentSpread && !(ccs->currentSpread->bgColor == oldBGColor))
        ccs->BGColorShowTip();
}

void CCBGColor::ZSButtonPictureImage_Action(ZSButtonPicture* button)
{
    emit ButtonClicked(button->objectName());
    emit hideParent();
    if (!ccs || !ccs->currentSpread) {
        beep();
        return;
    }
    // The dialog applies the background, records its own undo state and
    // redraws; nothing is left to do here once it closes.
    if (!BackgroundDialogOpener::open(*ccs, ccs->currentSpread))
        beep();
}

void CCBGColor::ZSButtonPictureTrans_Action(ZSButtonPicture*)
{
}

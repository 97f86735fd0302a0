// The default background and margin colours of the Output pane: the two
// swatches, the chooser each opens in a speech bubble under it, and the
// question whether a new default applies to the whole open album. A Yes
// records one undo state on every spread it changes, so each can be undone
// and the album counts as changed.
#include "output/prefs/CCPrefOutput.h"
#include "output/prefs/OutputPaneLinks.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/colours/ChooserButton.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QPainter>

namespace {

const Color kBlack{0, 0, 0, 0};
const Color kWhite{255, 255, 255, 0};
// White with transparency 255: no colour at all.
const Color kNoColour{255, 255, 255, 255};

bool isTransparent(const Color& colour)
{
    return colour.alpha == 255;
}

// Half a width, halves rounded up.
int halfUp(int width)
{
    return (width + 1) / 2;
}

QImage downArrow()
{
    return PictureResources::picture(QStringLiteral("downarrow"));
}

// The light backdrop of a swatch and the arrow that marks it as a pop-up.
void paintSwatchFrame(QPainter& g, int w, int h)
{
    g.fillRect(QRect(0, 0, w, h), widgetEnvironment().theme.dayModeBackgroundLight);
}

void paintSwatchArrow(QPainter& g, int h)
{
    const QImage arrow = downArrow();
    g.drawImage(QPoint(40, (h - arrow.height()) / 2), arrow);
}

// Records a spread's state around a change made to it by `apply`: a spread
// the editor has not shown yet gets its first state before the change.
void changeWithUndo(Spread& spread, const QString& label, const std::function<void(Spread&)>& apply)
{
    if (spread.History.isEmpty())
        ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
    apply(spread);
    ModuleUndoRedo::AddState(&spread, label);
}

bool marginDiffers(const ZeelGroup& group, const Color& colour)
{
    return !(group.marginColor == colour) || group.transparentMargin != isTransparent(colour);
}

QString albumQuestion(const QString& first, const QString& second)
{
    return first + QStringLiteral("\n") + second;
}

// Sets a default colour by the name of the chooser button pressed: black,
// white, no colour (margins only) or the picker's choice; any other button,
// or a cancelled picker, leaves it as it is.
void setByChooserButton(Color& colour, const QString& name, bool offersNoColour)
{
    auto is = [&name](const char* button) {
        return name.compare(QLatin1String(button), Qt::CaseInsensitive) == 0;
    };
    Color chosen;
    if (is("ZSButtonPictureBlack"))
        colour = kBlack;
    else if (is("ZSButtonPictureWhite"))
        colour = kWhite;
    else if (offersNoColour && is("ZSButtonPictureTrans"))
        colour = kNoColour;
    else if (is("ZSButtonPictureOther") && pickChooserColour(colour, chosen))
        colour = chosen;
}

} // namespace

void CCPrefOutput::ConnectColourDefaults()
{
    CanvasBGColor()->Paint = [this](QPainter& g) { CanvasBGColor_Paint(g); };
    CanvasMarginColor()->Paint = [this](QPainter& g) { CanvasMarginColor_Paint(g); };
    // The press takes the focus; the release opens or closes the chooser.
    for (PaneCanvas* swatch : {CanvasBGColor(), CanvasMarginColor()})
        connect(swatch, &PaneCanvas::MouseDown, swatch, [swatch] { swatch->setFocus(Qt::MouseFocusReason); });
    connect(CanvasBGColor(), &PaneCanvas::MouseUp, this, &CCPrefOutput::CanvasBGColor_MouseUp);
    connect(CanvasMarginColor(), &PaneCanvas::MouseUp, this, &CCPrefOutput::CanvasMarginColor_MouseUp);

    CCBGColor* bgChooser = CCBGColor1();
    CCMarginColor* marginChooser = CCMarginColor1();
    connect(bgChooser, &CCBGColor::ButtonClicked, this, &CCPrefOutput::CCBGColor1_ButtonClicked);
    connect(marginChooser, &CCMarginColor::buttonClicked, this, &CCPrefOutput::CCMarginColor1_buttonClicked);
    connect(bgChooser, &CCBGColor::hideParent, this, [this, bgChooser] { hideChooser(bgChooser); });
    connect(marginChooser, &CCMarginColor::hideParent, this, [this, marginChooser] { hideChooser(marginChooser); });
    // Leaving an open chooser closes it.
    connect(bgChooser, &CCBGColor::MouseExit, this, [this, bgChooser] {
        if (bgChooser->isVisible())
            hideChooser(bgChooser);
    });
    connect(marginChooser, &CCMarginColor::MouseExit, this, [this, marginChooser] {
        if (marginChooser->isVisible())
            hideChooser(marginChooser);
    });
    CCBubbleWindowBGColor* unused = CCBubbleWindowBGColor1();
    connect(unused, &CCBubbleWindowGeneric::MouseExit, this, [this, unused] {
        if (unused->isVisible())
            hideChooser(unused);
    });
}

void CCPrefOutput::CanvasBGColor_Paint(QPainter& g)
{
    const int w = CanvasBGColor()->width();
    const int h = CanvasBGColor()->height();
    paintSwatchFrame(g, w, h);
    const int top = (h - 22) / 2;
    g.setPen(Qt::NoPen);
    g.setBrush(backgroundColorDefault.toQColor());
    // The two pages of a spread, 2 pixels apart.
    g.setRenderHint(QPainter::Antialiasing, true);
    g.drawRoundedRect(QRectF(0, top, 15, 22), 1.5, 1.5);
    g.drawRoundedRect(QRectF(17, top, 15, 22), 1.5, 1.5);
    g.setRenderHint(QPainter::Antialiasing, false);
    paintSwatchArrow(g, h);
}

void CCPrefOutput::CanvasMarginColor_Paint(QPainter& g)
{
    const int w = CanvasMarginColor()->width();
    const int h = CanvasMarginColor()->height();
    paintSwatchFrame(g, w, h);
    const int top = (h - 22) / 2;
    constexpr int pen = 3;
    const QColor colour = marginColorDEfault.toQColor();
    // A group of three images, one above and two below, whose margins are
    // drawn 3 pixels wide in the colour: the frame inside 30 x 22, the
    // middle line across and the line between the lower two.
    QPen framePen(colour, pen);
    framePen.setJoinStyle(Qt::MiterJoin);
    g.setPen(framePen);
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(pen / 2.0, top + pen / 2.0, 30 - pen, 22 - pen));
    g.fillRect(QRect(0, top + 11, 30, pen), colour);
    g.fillRect(QRect(15 - pen / 2, top + 11, pen, 11), colour);
    if (isTransparent(marginColorDEfault))
        g.drawImage(QPoint(0, top), PictureResources::picture(QStringLiteral("margintrans")));
    paintSwatchArrow(g, h);
}

void CCPrefOutput::CanvasBGColor_MouseUp()
{
    openChooser(CanvasBGColor(), CCBGColor1());
}

void CCPrefOutput::CanvasMarginColor_MouseUp()
{
    openChooser(CanvasMarginColor(), CCMarginColor1());
}

void CCPrefOutput::openChooser(QWidget* swatch, QWidget* chooser)
{
    if (chooser->isVisible()) {
        hideChooser(chooser);
        return;
    }
    // Under the swatch, centred on its arrow; the bubble behind reaches 20
    // pixels higher so that its pointer touches the swatch.
    const QPoint at = swatch->mapTo(this, QPoint(0, 0));
    const int left = at.x() - halfUp(chooser->width()) + 38 + halfUp(downArrow().width());
    chooser->move(left, at.y() + swatch->height() + 20);
    chooser->show();
    CCBubbleWindowGeneric* backdrop = CCBubbleWindowGeneric1();
    backdrop->setGeometry(left, at.y() + swatch->height(), chooser->width(), chooser->height() + 30);
    // Made before the choosers, the bubble lies beneath both.
    backdrop->show();
}

void CCPrefOutput::hideChooser(QWidget* chooser)
{
    chooser->hide();
    CCBubbleWindowGeneric1()->hide();
}

void CCPrefOutput::CCBGColor1_ButtonClicked(const QString& name)
{
    const Color previous = backgroundColorDefault;
    setByChooserButton(backgroundColorDefault, name, false);
    CanvasBGColor()->update();
    promptBGChange(previous);
}

void CCPrefOutput::CCMarginColor1_buttonClicked(const QString& name)
{
    const Color previous = marginColorDEfault;
    setByChooserButton(marginColorDEfault, name, true);
    CanvasMarginColor()->update();
    promptMarginColorChange(previous);
}

// The editor shows the recoloured album: its canvas once, its tool
// swatches, and every thumbnail of its spread strip.
void CCPrefOutput::redrawEditor()
{
    ccZeel* editor = paneEditor();
    if (!editor)
        return;
    editor->DrawPreview(true, -1);
    editor->CanvasBGColor()->update();
    editor->CanvasMarginColor()->update();
    editor->refreshAllWQCinCCSS();
}

void CCPrefOutput::promptBGChange(const Color& previous)
{
    const Color colour = backgroundColorDefault;
    if (!(previous == colour)
        && Answers::yesNo(albumQuestion(QStringLiteral("Would you like apply to all spreads in the current album?"),
                                        QStringLiteral("If not only newly created spreads will use your new "
                                                       "background color.")))) {
        if (FolvaneProject* album = paneOpenAlbum()) {
            for (const SpreadPtr& spread : album->Spreads) {
                if (!spread || spread->bgColor == colour)
                    continue;
                changeWithUndo(*spread, QStringLiteral("Changing background color"),
                               [&colour](Spread& s) { s.bgColor = colour; });
            }
            redrawEditor();
        }
    }
    CanvasBGColor()->update();
}

void CCPrefOutput::promptMarginColorChange(const Color& previous)
{
    const Color colour = marginColorDEfault;
    if (!(previous == colour)
        && Answers::yesNo(albumQuestion(QStringLiteral("Would you like apply to all images in the current album?"),
                                        QStringLiteral("If not only newly added images will use your new margin "
                                                       "color.")))) {
        if (FolvaneProject* album = paneOpenAlbum()) {
            for (const SpreadPtr& spread : album->Spreads) {
                if (!spread)
                    continue;
                bool differs = false;
                for (const ZeelGroupPtr& group : spread->ZeelGroups)
                    differs = differs || (group && marginDiffers(*group, colour));
                if (!differs)
                    continue;
                changeWithUndo(*spread, QStringLiteral("Changing margin color"), [&colour](Spread& s) {
                    for (const ZeelGroupPtr& group : s.ZeelGroups) {
                        if (!group)
                            continue;
                        group->marginColor = colour;
                        group->transparentMargin = isTransparent(colour);
                    }
                });
            }
            redrawEditor();
        }
    }
    CanvasMarginColor()->update();
}

// The Color row of the tools panel: the spread background and margin
// swatches, the bubbles they open, and the tip that points the photographer
// at the design defaults once the background has been changed twice.
#include "editor/EditorHost.h"
#include "editor/PreferenceColour.h"
#include "editor/ccZeel.h"

#include "app/AppContext.h"
#include "app/FirstRunTips.h"
#include "model/LeadingNumber.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Layer.h"
#include "render/DisplayFlags.h"
#include "ui/PopupDismissal.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The arrow beside a swatch says it opens a chooser; a pop-up's middle
// lies under it.
constexpr int kArrowLeft = 38;

QImage downArrow()
{
    return PictureResources::picture(QStringLiteral("downarrow"));
}

// The left of a w-wide pop-up whose middle points at a swatch's arrow.
int underSwatchArrow(int swatchLeft, int w)
{
    return swatchLeft - int(std::lround(w / 2.0)) + kArrowLeft + int(std::lround(downArrow().width() / 2.0));
}

QString storedText(Preferences& prefs, const char* key)
{
    return prefs.getValue(QString::fromLatin1(key)).toString().trimmed();
}

} // namespace

void ccZeel::wireColourChoosers()
{
    EditorCanvas* bgSwatch = CanvasBGColor();
    bgSwatch->Paint = [this](QPainter& g) { CanvasBGColor_Paint(g); };
    bgSwatch->MouseUp = [this](int x, int y) { CanvasBGColor_MouseUp(x, y); };
    EditorCanvas* marginSwatch = CanvasMarginColor();
    marginSwatch->Paint = [this](QPainter& g) { CanvasMarginColor_Paint(g); };
    marginSwatch->MouseUp = [this](int x, int y) { CanvasMarginColor_MouseUp(x, y); };
    connect(WQColorSelectorSpreadBackground(), &WQColorSelector::Action, this,
            &ccZeel::WQColorSelectorSpreadBackground_Action);

    CCBubbleWindowBGColor* bubble = CCBubbleWindowBGColor1();
    connect(bubble, &CCBubbleWindowBGColor::MouseExit, this, &ccZeel::CCBubbleWindowBGColor1_MouseExit);
    // However the bubble goes (its chooser, the window losing focus, the
    // pointer, a second click), the buttons it greyed come back.
    connect(bubble, &CCBubbleWindowBGColor::hidden, this, [this] {
        if (!m_bubbleDisabledButtons)
            return;
        m_bubbleDisabledButtons = false;
        WQButtonText()->setEnabled(true);
        WQButtonIconColorBox()->setEnabled(true);
    });
    CCMarginColor* margin = CCMarginColor1();
    connect(margin, &CCMarginColor::hideParent, this, &ccZeel::CCMarginColor1_hideParent);
    connect(margin, &CCMarginColor::MouseExit, this, &ccZeel::CCMarginColor1_MouseExit);

    // Like a menu, each bubble goes on Escape, on a click outside it and the
    // controls that open it (a click there toggles it), when the pointer
    // moves away from them and when another window takes the input.
    const auto zoneOf = [](std::initializer_list<const QWidget*> widgets) {
        QRect zone;
        for (const QWidget* w : widgets)
            if (w && w->isVisible())
                zone = zone.united(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
        return zone;
    };
    new PopupDismissal(
        bubble,
        [this, zoneOf] {
            return zoneOf({CCBubbleWindowBGColor1(), CanvasBGColor(), WQColorSelectorSpreadBackground()});
        },
        [this] { CCBubbleWindowBGColor1()->hide(); });
    new PopupDismissal(
        margin,
        [this, zoneOf] { return zoneOf({CCMarginColor1(), CCBubbleWindowGeneric1(), CanvasMarginColor()}); },
        [this] {
            if (CCMarginColor1()->isVisible())
                CCMarginColor1_hideParent();
        });
}

void ccZeel::closeColourBubbles()
{
    if (CCBubbleWindowBGColor1()->isVisible())
        CCBubbleWindowBGColor1()->hide();
    if (CCMarginColor1()->isVisible())
        CCMarginColor1_hideParent();
}

void ccZeel::CanvasBGColor_Paint(QPainter& g)
{
    // Two small pages of the spread in its background colour, or showing a
    // miniature of its background image, then the drop-down arrow.
    const int h = CanvasBGColor()->height();
    const int y = (h - 22) / 2;
    const QColor fill = currentSpread ? currentSpread->bgColor.toQColor() : widgetTheme().dayModeBackgroundLight;
    QPainterPath pages;
    pages.addRoundedRect(QRectF(0, y, 15, 22), 3, 3);
    pages.addRoundedRect(QRectF(17, y, 15, 22), 3, 3);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillPath(pages, fill);
    // A spread always holds a background layer; it shows an image only
    // when the layer names a file.
    if (currentSpread && currentSpread->BGimage && !currentSpread->BGimage->ImagePath.isEmpty()) {
        const double s = ModuleImage::Retina;
        QImage miniature(int(32 * s), int(22 * s), QImage::Format_ARGB32_Premultiplied);
        miniature.fill(Qt::transparent);
        const QImage source = currentSpread->BGimage->p();
        const QImage scaled
            = source.isNull() ? QImage()
                              : ModuleImage::scaleDown(std::max(miniature.width(), miniature.height()), source, false);
        if (!scaled.isNull()) {
            {
                // Stretched over the whole miniature: the aspect is not kept.
                QPainter m(&miniature);
                m.setRenderHint(QPainter::SmoothPixmapTransform);
                m.drawImage(miniature.rect(), scaled);
            }
            g.save();
            g.setClipPath(pages);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            g.drawImage(QRectF(0, y, 32, 22), miniature);
            g.restore();
        }
    }
    const QImage arrow = downArrow();
    g.drawImage(QPoint(40, (h - arrow.height()) / 2), arrow);
}

void ccZeel::CanvasMarginColor_Paint(QPainter& g)
{
    // The outline of a group of three cells in the margin colour; a fully
    // transparent colour is marked as such.
    Color colour{0, 0, 0, 255};
    if (currentSpread && currentZG) {
        colour = currentZG->marginColor;
    } else if (Preferences* prefs = appContext().prefs) {
        // An unset or unreadable default means no margin colour, as for the
        // groups the editor makes.
        colour = colourFromPreference(storedText(*prefs, "marginColorDefault")).value_or(Color{0, 0, 0, 255});
    }
    const int h = CanvasMarginColor()->height();
    const int y = (h - 22) / 2;
    g.setPen(QPen(colour.toQColor(), 3));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(QRectF(1.5, y + 1.5, 27, 19), 1, 1);
    g.drawLine(QPointF(0, y + 11), QPointF(30 - 3, y + 11));
    g.drawLine(QPointF(13, y + 11), QPointF(13, y + 22 - 3));
    if (colour.alpha == 255)
        g.drawImage(QPoint(0, y), PictureResources::picture(QStringLiteral("margintrans")));
    const QImage arrow = downArrow();
    g.drawImage(QPoint(40, (h - arrow.height()) / 2), arrow);
}

void ccZeel::CanvasBGColor_MouseUp(int, int)
{
    if (!currentSpread)
        return;
    CCBubbleWindowBGColor* bubble = CCBubbleWindowBGColor1();
    if (bubble->isVisible()) {
        bubble->hide();
        return;
    }
    closeColourBubbles();
    bubble->CCBGColor1()->ccs = this;
    EditorCanvas* swatch = CanvasBGColor();
    const QPoint at = swatch->mapTo(this, QPoint(0, 0));
    placeControl(bubble, QRect(underSwatchArrow(at.x(), bubble->width()), at.y() + swatch->height(), bubble->width(),
                               bubble->height()));
    bubble->show();
    bubble->raise();
    if (currentSpread)
        bubble->CCBGColor1()->oldBGColor = currentSpread->bgColor;
}

void ccZeel::WQColorSelectorSpreadBackground_Action()
{
    if (!currentSpread)
        return;
    CCBubbleWindowBGColor* bubble = CCBubbleWindowBGColor1();
    if (bubble->isVisible()) {
        bubble->hide(); // its hidden signal enables the two buttons again
        WQButtonText()->setEnabled(true);
        WQButtonIconColorBox()->setEnabled(true);
        return;
    }
    closeColourBubbles();
    WQButtonText()->setEnabled(false);
    WQButtonIconColorBox()->setEnabled(false);
    m_bubbleDisabledButtons = true;
    bubble->CCBGColor1()->ccs = this;
    const QWidget* selector = WQColorSelectorSpreadBackground();
    const int left = int(std::trunc(selector->x() + selector->width() / 2.0 + x() - bubble->width() / 2.0));
    const int top = y() + selector->y() + selector->height();
    placeControl(bubble, QRect(left, top, bubble->width(), bubble->height()));
    bubble->show();
    bubble->raise();
}

void ccZeel::CCBubbleWindowBGColor1_MouseExit()
{
    if (!CCBubbleWindowBGColor1()->isVisible())
        return;
    CCBubbleWindowBGColor1()->hide();
    CCBubbleWindowGeneric1()->hide();
}

void ccZeel::CanvasMarginColor_MouseUp(int, int)
{
    if (!currentSpread)
        return;
    if (!currentZG) {
        emit beep();
        return;
    }
    CCMarginColor* chooser = CCMarginColor1();
    CCBubbleWindowGeneric* bubble = CCBubbleWindowGeneric1();
    if (chooser->isVisible()) {
        chooser->hide();
        bubble->hide();
        return;
    }
    closeColourBubbles();
    chooser->ccs = this;
    EditorCanvas* swatch = CanvasMarginColor();
    const QPoint at = swatch->mapTo(this, QPoint(0, 0));
    const int bottom = at.y() + swatch->height();
    const int left = underSwatchArrow(at.x(), chooser->width());
    placeControl(chooser, QRect(left, bottom + 5, chooser->width(), chooser->height()));
    chooser->show();
    placeControl(bubble, QRect(left, bottom, chooser->width(), chooser->height() + 5));
    bubble->show();
    // The bubble is a backdrop: the chooser lies on it.
    bubble->raise();
    chooser->raise();
}

void ccZeel::CCMarginColor1_hideParent()
{
    CCMarginColor1()->hide();
    CCBubbleWindowGeneric1()->hide();
}

void ccZeel::CCMarginColor1_MouseExit()
{
    if (CCMarginColor1()->isVisible())
        CCMarginColor1_hideParent();
}

void ccZeel::BGColorShowTip()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    // A count stored with a fraction or after other text still counts: the
    // number it starts with, plus this change, the fraction dropped.
    const QString stored = storedText(*prefs, "BackgroundColor");
    const qint64 count = stored.isEmpty() ? 1 : truncatedInteger(leadingNumber(stored) + 1);
    prefs->setValue(QStringLiteral("BackgroundColor"), count);
    const QString keptAlbum = storedText(*prefs, "BGColorPrevAlbum");
    const QString album = openProject() ? openProject()->Name : QString();
    prefs->setValue(QStringLiteral("BGColorPrevAlbum"), album);
    if (count != 2)
        return;
    if (album.compare(keptAlbum, Qt::CaseInsensitive) != 0) {
        prefs->setValue(QStringLiteral("BackgroundColor"), 1);
        return;
    }
    if (!parentWindow)
        return;
    EditorCanvas* swatch = CanvasBGColor();
    const QRect frame = parentWindow->windowFrame();
    const QPoint panel = parentWidget() ? pos() : QPoint();
    const QPoint inPanel = swatch->mapTo(this, QPoint());
    parentWindow->showTip(static_cast<int>(std::trunc(frame.left() + panel.x() + inPanel.x() + swatch->width() / 2.0)),
                          frame.top() + panel.y() + inPanel.y() + swatch->height(), QStringLiteral("Background Colour"),
                          QStringLiteral("If you'd like to change the background colour of all spreads go to Settings "
                                         "> Design Default Options"),
                          QStringLiteral("NE"), QString(), QString(),
                          int(Globals::FirstRunTip::BackgroundColourDefaults));
}

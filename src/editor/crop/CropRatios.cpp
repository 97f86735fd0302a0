// The crop panel's fixed ratios: the eleven sticky icons, the five text
// buttons (made hidden; their states are still kept and reset), and the
// states of the icons.
#include "editor/crop/CCCrop.h"

#include "app/FirstRunTips.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "widgets/WQButton.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"

#include <cmath>

namespace {

// Height ÷ width of an icon's ratio; the digits of its name are width then
// height.
double iconRatio(const QString& name)
{
    static const QList<std::pair<const char*, double>> ratios{
        {"ZSButtonIcon21", 0.5},        {"ZSButtonIcon169", 0.5625},     {"ZSButtonIcon32", 2.0 / 3.0},
        {"ZSButtonIcon43", 0.75},       {"ZSButtonIcon54", 0.8},         {"ZSButtonIcon11", 1.0},
        {"ZSButtonIcon45", 1.25},       {"ZSButtonIcon34", 4.0 / 3.0},   {"ZSButtonIcon23", 1.5},
        {"ZSButtonIcon916", 16.0 / 9.0}, {"ZSButtonIcon12", 2.0}};
    for (const auto& [icon, r] : ratios)
        if (name.compare(QLatin1String(icon), Qt::CaseInsensitive) == 0)
            return r;
    return 1.0;
}

} // namespace

QString CCCrop::getButtonState(const ZSButtonIcon* icon, const QString& name)
{
    if (!icon)
        return QStringLiteral("up");
    return icon->objectName().compare(name, Qt::CaseInsensitive) == 0 ? QStringLiteral("down") : QStringLiteral("up");
}

void CCCrop::setstickystates(const QString& name)
{
    static const char* const order[] = {"ZSButtonIcon11", "ZSButtonIcon12", "ZSButtonIcon169", "ZSButtonIcon21",
                                        "ZSButtonIcon23", "ZSButtonIcon32", "ZSButtonIcon34", "ZSButtonIcon43",
                                        "ZSButtonIcon45", "ZSButtonIcon54", "ZSButtonIcon916"};
    for (const char* iconName : order) {
        ZSButtonIcon* icon = ratioIcon(QString::fromLatin1(iconName));
        if (icon)
            icon->setState(getButtonState(icon, name));
    }
}

bool CCCrop::ARbuttonPressed() const
{
    for (const WQButton* b : {WQButton3to2(), WQButton4to3(), WQButtonPageRatio(), WQButtonSpreadRatio(), WQButton1to1()})
        if (ButtonStateMachine::isState(b->state(), "down"))
            return true;
    return false;
}

void CCCrop::ratioIconAction(ZSButtonIcon* icon)
{
    // The clicked icon is the one pressed, even when the click released it.
    setstickystates(icon->objectName());
    const bool square = icon->objectName().compare(QLatin1String("ZSButtonIcon11"), Qt::CaseInsensitive) == 0;
    const CropGeometry::Rect size = CropGeometry::ratioSize(pictureFrame(), iconRatio(icon->objectName()), square);
    cropWidth = size.width;
    cropHeight = size.height;
    centerAndRejig();
}

bool CCCrop::textButtonReleased(WQButton* button)
{
    setstickystates(button->objectName());
    return ButtonStateMachine::isState(button->state(), "up");
}

void CCCrop::applyTextRatio(const CropGeometry::Rect& r)
{
    setCropRect(r);
    showWidthOnSlider(true);
    DrawForeground();
    redrawCanvas();
}

void CCCrop::showSquareTip()
{
    if (!ccs || !ccs->parentWindow)
        return;
    const WQButton* b = WQButton1to1();
    const QRect frame = ccs->parentWindow->windowFrame();
    const double x = frame.left() + ccs->x() + this->x() + b->x() + b->width() / 2.0;
    const double y = frame.top() + ccs->y() + this->y() + b->y() + b->height();
    ccs->parentWindow->showTip(int(std::trunc(x)), int(std::trunc(y)), QStringLiteral("There's a faster way ;-)"),
                               QStringLiteral("On the main window, simply type 's' to convert all images in the "
                                              "collage to squares."),
                               QStringLiteral("NW"), QStringLiteral("More shortcuts here..."),
                               Globals::keyboardShortcutsUrl(), int(Globals::FirstRunTip::CropSquareShortcut));
}

void CCCrop::WQButton1to1_action()
{
    if (textButtonReleased(WQButton1to1()))
        return;
    showSquareTip();
    applyTextRatio(CropGeometry::textRatioSquare(pictureFrame()));
}

void CCCrop::WQButton3to2_action()
{
    if (textButtonReleased(WQButton3to2()))
        return;
    applyTextRatio(CropGeometry::textRatioOriented(pictureFrame(), 2.0 / 3.0));
}

void CCCrop::WQButton4to3_action()
{
    if (textButtonReleased(WQButton4to3()))
        return;
    applyTextRatio(CropGeometry::textRatioOriented(pictureFrame(), 0.75));
}

void CCCrop::WQButtonSpreadRatio_action()
{
    if (textButtonReleased(WQButtonSpreadRatio()))
        return;
    // Without a shown spread or its album the rectangle stays as it was.
    const FolvaneProject* album = ccs && ccs->currentSpread ? ccs->currentSpread->vqp : nullptr;
    if (!album || album->Height() <= 0)
        return;
    applyTextRatio(CropGeometry::textRatioAlbum(pictureFrame(), album->Width() / album->Height()));
}

void CCCrop::WQButtonPageRatio_action()
{
    if (textButtonReleased(WQButtonPageRatio()))
        return;
    const FolvaneProject* album = ccs && ccs->currentSpread ? ccs->currentSpread->vqp : nullptr;
    if (!album || album->Height() <= 0)
        return;
    applyTextRatio(CropGeometry::textRatioAlbum(pictureFrame(), (album->Width() / 2) / album->Height()));
}

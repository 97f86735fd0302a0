// The layer record: its copy, its geometry queries and its hit test.
#include "model/Layer.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "model/PictureOps.h"
#include "model/Template.h"

Layer::Layer(const Layer* other)
{
    if (!other)
        return;

    if (other->clonePictures) {
        // The picture is copied. The cached cropped picture is shared so the
        // copy shows the source's crop at once; a rebuild in either layer
        // detaches it.
        setLoadedPicture(PictureOps::cloneImage(other->mp));
        bufferedCroppedPicture = other->bufferedCroppedPicture;
        mpRestore = other->mpRestore;
        mpRestoreWidth = other->mpRestoreWidth;
        mpRestoreHeight = other->mpRestoreHeight;
        m_releasedCut = other->m_releasedCut;
    }
    if (other->colorpic)
        colorpic = std::make_shared<ColorPicture>(other->colorpic.get());

    hasChanged = other->hasChanged;
    Height = other->Height;
    mimagefileheight = other->mimagefileheight;
    mimagefilewidth = other->mimagefilewidth;
    mimageSideways = other->mimageSideways;
    mimageOrientationUnreadable = other->mimageOrientationUnreadable;
    m_fault = other->m_fault;
    m_shapeAsStored = other->m_shapeAsStored;
    m_orientationAsGiven = other->m_orientationAsGiven;
    m_another = other->m_another;
    m_recordedFrame = other->m_recordedFrame;
    m_frameOffRecord = other->m_frameOffRecord;
    m_fileAsRead = other->m_fileAsRead;
    // What a drawing made of the crop is the drawing's: a copy is drawn anew.
    m_cellShapeAsStored = other->m_cellShapeAsStored;
    m_cropAsRead = other->m_cropAsRead;
    m_readFromFile = other->m_readFromFile;
    ImagePath = other->ImagePath;
    left = other->left;
    opaqueness = other->opaqueness;
    type = other->type;
    pictureCropHeight = other->pictureCropHeight;
    pictureCropLeft = other->pictureCropLeft;
    pictureCropTop = other->pictureCropTop;
    pictureCropWidth = other->pictureCropWidth;
    pixelationPercent = other->pixelationPercent;
    shouldSharpen = other->shouldSharpen;

    // A copy of a group of a hundred thousand photos (the first state of
    // its undo history, the copy its pictures are planned on) lets the
    // window answer a quit as it is made on the GUI thread.
    for (const LayerPtr& sub : other->sublayers) {
        GuiGiveWay::now();
        sublayers.append(std::make_shared<Layer>(sub.get()));
    }

    top = other->top;
    if (other->txtpic)
        txtpic = std::make_shared<TextPicture>(other->txtpic.get());
    warning = other->warning;
    Width = other->Width;
    zoomAsRead = other->zoomAsRead;
}

void Layer::blowAwayPics()
{
    setP(QImage());
    bufferedCroppedPicture = QImage();
}

double Layer::getTotalHeight(const Template* t) const
{
    if (sublayers.isEmpty())
        return 1.0;
    if (!t)
        return 0;
    const Layer* pick = sublayers.first().get();
    for (const LayerPtr& sub : sublayers) {
        if (!sub)
            return 0;
        if (sub->top > pick->top)
            pick = sub.get();
    }
    if (!pick)
        return 0;
    return ((pick->Height + pick->top) + t->borderWidth) + t->tabHeight + t->strokeWidth;
}

double Layer::getTotalWidth(const Template* t) const
{
    if (sublayers.isEmpty())
        return 1.0;
    if (!t)
        throw NilObjectException(QStringLiteral("getTotalWidth: no template"));
    const Layer* pick = sublayers.first().get();
    for (const LayerPtr& sub : sublayers) {
        if (!sub || !pick)
            throw NilObjectException(QStringLiteral("getTotalWidth: an item is missing"));
        if (sub->left > pick->left)
            pick = sub.get();
    }
    return ((pick->Width + pick->left) + t->borderWidth) + t->strokeWidth;
}

double Layer::keptCentre(double side, double size, double start)
{
    double c = side / 2;
    if (size != side)
        c = size / 2 + start;
    if (c > side - size / 2)
        c = side - size / 2;
    else if (size / 2 > c)
        c = size / 2;
    return c;
}

double Layer::midpointX() const
{
    if (mp.isNull())
        return 0;
    const QRectF crop = cropOnPicture();
    return keptCentre(pictureSize().width(), crop.width(), crop.left());
}

double Layer::midpointY() const
{
    if (mp.isNull())
        return 0;
    const QRectF crop = cropOnPicture();
    return keptCentre(pictureSize().height(), crop.height(), crop.top());
}

bool Layer::withinMyBoundsSimple(double x, double y) const
{
    DebugLog::ZSDebugLogStaticInfo(0, QStringLiteral("withinMyBoundsSimple"));
    return left <= x && x <= left + Width && top <= y && y <= top + Height;
}

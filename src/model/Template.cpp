#include "model/Template.h"

#include "model/LeadingNumber.h"
#include "model/PictureOps.h"

#include <cmath>

Template::Template(const Template* source)
{
    if (!source)
        return;
    borderColor = source->borderColor;
    borderWidth = source->borderWidth;
    imageEdgePicturePath = source->imageEdgePicturePath;
    insideStrokeWidth = source->insideStrokeWidth;
    setLockBottom(source->lockBottom());
    setLockLeft(source->lockLeft());
    setLockRight(source->lockRight());
    setLockTop(source->lockTop());
    marginAsBordersize = source->marginAsBordersize;
    marginTransparency = source->marginTransparency;
    setMarginWidth(source->mmarginWidth);
    maxSizeEnabled = source->maxSizeEnabled;
    maxWidth = source->maxWidth;
    setName(source->name());
    overallTransparency = source->overallTransparency;
    patternPicturePath = source->patternPicturePath;
    roundedCorner = source->roundedCorner;
    runTimeHeight = source->runTimeHeight;
    runTimeWidth = source->runTimeWidth;
    strokeColor = source->strokeColor;
    strokeWidth = source->strokeWidth;
    tabHeight = source->tabHeight;
    // Read before the size is copied: the getter may settle the source's size.
    setWatermark(source->watermark());
    watermarkFile = source->watermarkFile;
    watermarkSize = source->watermarkSize;
    watermarkX = source->watermarkX;
    watermarkY = source->watermarkY;
}

double Template::marginWidth() const
{
    return std::round(mmarginWidth);
}

void Template::setMarginWidth(double value)
{
    mmarginWidth = value;
}

QString Template::name() const
{
    return mname.trimmed();
}

void Template::setName(const QString& value)
{
    mname = value.trimmed();
}

QImage Template::watermark() const
{
    if (mwatermark.isNull())
        return QImage();
    if (watermarkSize < 10)
        watermarkSize = mwatermark.width();
    if (mwatermark.width() == watermarkSize)
        return mwatermark;
    return PictureOps::scaleDown(watermarkSize, mwatermark, true);
}

void Template::setLockLeft(double value)
{
    mlockLeft = value;
    if (value != kUnsetLock)
        setLockRight(kUnsetLock);
}

void Template::setLockRight(double value)
{
    mlockRight = value;
    if (value != kUnsetLock)
        setLockLeft(kUnsetLock);
}

void Template::setLockTop(double value)
{
    mlockTop = value;
    if (value != kUnsetLock)
        setLockBottom(kUnsetLock);
}

void Template::setLockBottom(double value)
{
    mlockBottom = value;
    if (value != kUnsetLock)
        setLockTop(kUnsetLock);
}

QString Template::getWatermarkPositionString() const
{
    // Shortest text that reads back to the same number; whole numbers come
    // without a decimal point. Never the user's locale.
    return QString::number(watermarkX, 'g', 15).append(QLatin1Char(','))
        .append(QString::number(watermarkY, 'g', 15));
}

void Template::setWatermarkPositionString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    watermarkX = leadingNumber(parts.value(0));
    watermarkY = leadingNumber(parts.value(1));
}

#include "model/ProjectGroupXml.h"

#include "app/ImageFileSizes.h"
#include "model/LeadingNumber.h"
#include "model/PictureOps.h"
#include "model/ProjectFileValues.h"
#include "model/TemplateStyle.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace ProjectFile {

namespace {

const QString kTextLayerMarker = Layer::kTextLayerMarker;
const QString kColorLayerMarker = Layer::kColorLayerMarker;

bool holdsMarker(const QString& path, const QString& marker) { return path.contains(marker, Qt::CaseInsensitive); }

// A colour box's crop is held in the pixels of its picture, which a large box
// draws at a fraction of its size; the file keeps it in the box's own pixels,
// as every version wrote it. The fraction is a power of two: the numbers
// come back exactly.
double colourCropScale(const Layer& layer)
{
    return layer.isColorLayer() && layer.colorpic ? PictureOps::colourBoxScale(layer.colorpic.get()) : 1.0;
}

// The crop of record as it stands: whatever picture the layer holds, the
// numbers it was read with until a command changed it.
void writeCrops(QXmlStreamWriter& xml, const Layer& layer)
{
    const double scale = colourCropScale(layer);
    const auto crop = [&](double value) { return doubleText(value / scale); };
    xml.writeAttribute(QStringLiteral("pictureCropHeight"), crop(layer.pictureCropHeight));
    xml.writeAttribute(QStringLiteral("pictureCropLeft"), crop(layer.pictureCropLeft));
    xml.writeAttribute(QStringLiteral("pictureCropTop"), crop(layer.pictureCropTop));
    xml.writeAttribute(QStringLiteral("pictureCropWidth"), crop(layer.pictureCropWidth));
}

// The crop as the file holds it (1280 basis; a colour box's in its
// picture's pixels), with the zoom the file gave where it gave one.
void readCrops(const QDomElement& e, Layer& layer)
{
    const double scale = colourCropScale(layer);
    const QRectF crop(number(e, QStringLiteral("pictureCropLeft")) * scale,
                      number(e, QStringLiteral("pictureCropTop")) * scale,
                      number(e, QStringLiteral("pictureCropWidth")) * scale,
                      number(e, QStringLiteral("pictureCropHeight")) * scale);
    layer.readCrop(crop, e.hasAttribute(QStringLiteral("zoomValue")) ? number(e, QStringLiteral("zoomValue"))
                                                                      : std::numeric_limits<double>::quiet_NaN());
}

// The frame the album recorded of a photo, read by name: its upright pixel
// width and height, and " sideways" when its file stored it on its side
// (the crop's basis is that stored frame). A value of any other form is no
// record, nor is a frame larger than any photo the program opens could
// claim: no picture could stand where it says the photo stands.
const QString kRecordedFrame = QStringLiteral("uprightFrame");
const QLatin1String kSideways(" sideways");

QString recordedFrameText(const ImageFrame& frame)
{
    const QSize upright = frame.upright();
    return QStringLiteral("%1x%2").arg(upright.width()).arg(upright.height())
           + (frame.sideways ? QString(kSideways) : QString());
}

std::optional<ImageFrame> recordedFrameOf(const QDomElement& e)
{
    if (!e.hasAttribute(kRecordedFrame))
        return std::nullopt;
    QString text = e.attribute(kRecordedFrame);
    const bool sideways = text.endsWith(kSideways);
    if (sideways)
        text.chop(kSideways.size());
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() != 2)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const int width = sides[0].toInt(&wide);
    const int height = sides[1].toInt(&high);
    // Digits only: no sign, space or other form slips through.
    const auto digits = [](const QString& side) {
        return !side.isEmpty() && std::all_of(side.cbegin(), side.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    };
    if (!wide || !high || !digits(sides[0]) || !digits(sides[1]) || !ImageFrame::claimable(width, height))
        return std::nullopt;
    const QSize upright(width, height);
    return ImageFrame{sideways ? upright.transposed() : upright, sideways, false};
}

void readStyle(const QDomElement& e, const ReadState& state, ZeelGroup& group)
{
    group.t = templateFromStyle(state.settings.frameStyle(e.attribute(QStringLiteral("template"))));
    Template& t = *group.t;
    if (state.legacyStyle) {
        group.transparentMargin = false;
        group.overallTransparency = 0;
        t.marginTransparency = false;
        t.overallTransparency = 0;
    } else {
        if (e.attribute(QStringLiteral("transparentMargin")).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            group.transparentMargin = false;
            t.marginTransparency = false;
        }
        group.overallTransparency = number(e, QStringLiteral("overallTransparency"));
        t.overallTransparency = group.overallTransparency;
    }
    t.tabHeight = 0;
    group.margin = number(e, QStringLiteral("margin"));
    t.setMarginWidth(group.margin);
    group.marginColor = colour(e, QStringLiteral("marginColor"));
    t.borderColor = group.marginColor;
    group.border = number(e, QStringLiteral("border"));
    t.borderWidth = group.border;
    group.strokewidth = number(e, QStringLiteral("strokeWidth"));
    t.strokeWidth = group.strokewidth;
    t.insideStrokeWidth = number(e, QStringLiteral("insideStrokeWidth"));
    group.insideStrokeWidth = integer(e, QStringLiteral("insideStrokeWidth"));
    group.strokeColor = colour(e, QStringLiteral("strokeColor"));
    t.strokeColor = group.strokeColor;
    group.roundedCorner = number(e, QStringLiteral("roundedCorner"));
    t.roundedCorner = group.roundedCorner;
}

// A text layer of an older file: each textPicture child becomes a text box
// of the spread at the group's corner, no larger than the group, and the
// layer becomes a colour box in the box's background colour.
void convertTextLayer(const QDomElement& e, const ZeelGroup& group, Layer& layer, ReadState& state,
                      QList<TextPicturePtr>& spreadText)
{
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!isNamed(n, QLatin1String("textPicture")))
            continue;
        const QDomElement t = n.toElement();
        auto box = std::make_shared<TextPicture>();
        box->fontName = t.attribute(QStringLiteral("fontName"));
        box->bgCol = colour(t, QStringLiteral("bgCol"));
        box->fontSize = integer(t, QStringLiteral("fontSize"));
        const double readHeight = double(integer(t, QStringLiteral("textHeight")));
        const double readWidth = double(integer(t, QStringLiteral("textWidth")));
        readFlag(t, QStringLiteral("isBold"), box->isBold);
        readFlag(t, QStringLiteral("isItalic"), box->isItalic);
        readFlag(t, QStringLiteral("isUnderlined"), box->isUnderlined);
        box->textcol = colour(t, QStringLiteral("textcol"));
        box->textString = t.attribute(QStringLiteral("textString"));
        box->left = truncatedInteger(group.left);
        box->top = truncatedInteger(group.top);
        box->width = truncatedInteger(std::min(readWidth, group.width()));
        box->height = truncatedInteger(std::min(readHeight, group.height()));
        box->justification = QStringLiteral("Center");
        box->isAutoSized = true;
        if (box->boundForAlbum(state.albumWidth, state.albumHeight))
            state.cutTextBox = true;
        spreadText.append(box);
        state.convertedTextLayer = true;

        layer.ImagePath = kColorLayerMarker;
        auto colourBox = std::make_shared<ColorPicture>();
        colourBox->bgCol = box->bgCol;
        colourBox->height = box->height;
        colourBox->width = box->width;
        layer.colorpic = colourBox;
        layer.txtpic.reset();
    }
}

void readColourBox(const QDomElement& e, Layer& layer)
{
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!isNamed(n, QLatin1String("colorPicture")))
            continue;
        const QDomElement c = n.toElement();
        auto box = std::make_shared<ColorPicture>();
        box->bgCol = colour(c, QStringLiteral("bgCol"));
        box->height = integer(c, QStringLiteral("colorHeight"));
        box->width = integer(c, QStringLiteral("colorWidth"));
        layer.colorpic = box;
    }
}

} // namespace

void writeGroup(QXmlStreamWriter& xml, ZeelGroup& group)
{
    if (!group.baseLayer || group.baseLayer->sublayers.isEmpty())
        return;
    // The group is written as it stands: a centring request stays a request
    // in the file (its flag), and the writer, which every digest of the
    // album runs, moves nothing.
    xml.writeStartElement(QStringLiteral("zeelgroup"));
    xml.writeAttribute(QStringLiteral("border"), doubleText(group.border));
    xml.writeAttribute(QStringLiteral("height"), doubleText(group.height()));
    xml.writeAttribute(QStringLiteral("isCentered"),
                       flagText(group.isCentered() || group.shouldCenterAfterPositioning));
    xml.writeAttribute(QStringLiteral("isCenteredOnSpread"),
                       flagText(group.isCenteredToSpread() || group.shouldCenterToSpreadAfterPositioning));
    // At most one of the two maximise flags is written as set.
    xml.writeAttribute(QStringLiteral("persistMaxPage"), flagText(group.persistMaxPage));
    xml.writeAttribute(QStringLiteral("persistMaxSpread"), flagText(!group.persistMaxPage && group.persistMaxSpread));
    xml.writeAttribute(QStringLiteral("drawMaxVert"), flagText(group.drawMaxVert()));
    xml.writeAttribute(QStringLiteral("transparentMargin"), flagText(group.transparentMargin));
    xml.writeAttribute(QStringLiteral("layoutCode"), textValue(group.LayoutCode));
    xml.writeAttribute(QStringLiteral("left"), doubleText(group.left));
    xml.writeAttribute(QStringLiteral("margin"), doubleText(group.margin));
    xml.writeAttribute(QStringLiteral("marginColor"), colorText(group.marginColor));
    xml.writeAttribute(QStringLiteral("roundedCorner"), doubleText(group.roundedCorner));
    xml.writeAttribute(QStringLiteral("spreadIndex"), integerText(group.spreadIndex));
    xml.writeAttribute(QStringLiteral("top"), doubleText(group.top));
    xml.writeAttribute(QStringLiteral("UniqueId"), textValue(group.UniqueId));
    xml.writeAttribute(QStringLiteral("width"), doubleText(group.width()));
    xml.writeAttribute(QStringLiteral("strokeColor"), colorText(group.strokeColor));
    xml.writeAttribute(QStringLiteral("strokeWidth"), doubleText(group.strokewidth));
    xml.writeAttribute(QStringLiteral("insideStrokeWidth"), integerText(group.insideStrokeWidth));
    xml.writeAttribute(QStringLiteral("overallTransparency"), doubleText(group.overallTransparency));
    for (const LayerPtr& layer : std::as_const(group.baseLayer->sublayers)) {
        if (!layer)
            continue;
        xml.writeStartElement(QStringLiteral("layer"));
        writeCrops(xml, *layer);
        xml.writeAttribute(QStringLiteral("zoomValue"), doubleText(layer->zoomToWrite()));
        xml.writeAttribute(QStringLiteral("pictureImagePath"), textValue(layer->ImagePath));
        if (const std::optional<ImageFrame> frame = layer->recordedFrame())
            xml.writeAttribute(kRecordedFrame, recordedFrameText(*frame));
        if (holdsMarker(layer->ImagePath, kColorLayerMarker) && layer->colorpic) {
            xml.writeStartElement(QStringLiteral("colorPicture"));
            xml.writeAttribute(QStringLiteral("bgCol"), colorText(layer->colorpic->bgCol));
            xml.writeAttribute(QStringLiteral("colorHeight"), integerText(layer->colorpic->height));
            xml.writeAttribute(QStringLiteral("colorWidth"), integerText(layer->colorpic->width));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeTextBox(QXmlStreamWriter& xml, const TextPicture& box)
{
    xml.writeStartElement(QStringLiteral("textPicture"));
    xml.writeAttribute(QStringLiteral("fontName"), textValue(box.fontName));
    xml.writeAttribute(QStringLiteral("bgCol"), colorText(box.bgCol));
    xml.writeAttribute(QStringLiteral("fontSize"), integerText(box.fontSize));
    if (box.isBold)
        xml.writeAttribute(QStringLiteral("isBold"), flagText(true));
    if (box.isItalic)
        xml.writeAttribute(QStringLiteral("isItalic"), flagText(true));
    if (box.isUnderlined)
        xml.writeAttribute(QStringLiteral("isUnderlined"), flagText(true));
    if (!box.isAutoSized)
        xml.writeAttribute(QStringLiteral("isAutoSized"), flagText(false));
    xml.writeAttribute(QStringLiteral("textcol"), colorText(box.textcol));
    xml.writeAttribute(QStringLiteral("textString"), TextPicture::keptText(box.textString));
    xml.writeAttribute(QStringLiteral("textHeight"), integerText(box.height));
    xml.writeAttribute(QStringLiteral("textWidth"), integerText(box.width));
    xml.writeAttribute(QStringLiteral("justification"), textValue(box.justification));
    xml.writeAttribute(QStringLiteral("left"), integerText(box.left));
    xml.writeAttribute(QStringLiteral("top"), integerText(box.top));
    xml.writeAttribute(QStringLiteral("linespacing"), doubleText(box.linespacing));
    xml.writeEndElement();
}

void writeBackground(QXmlStreamWriter& xml, const LayerPtr& layer)
{
    if (!layer || layer->ImagePath.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("BGimage"));
    xml.writeStartElement(QStringLiteral("layer"));
    writeCrops(xml, *layer);
    xml.writeAttribute(QStringLiteral("opacity"), integerText(layer->opaqueness));
    xml.writeAttribute(QStringLiteral("pictureImagePath"), textValue(layer->ImagePath));
    // Its shape, known so whether or not its file gives a picture when the
    // album is refitted (Change Album Size re-crops it on that frame).
    if (const std::optional<ImageFrame> frame = layer->recordedFrame())
        xml.writeAttribute(kRecordedFrame, recordedFrameText(*frame));
    xml.writeEndElement();
    xml.writeEndElement();
}

TextPicturePtr readTextBox(const QDomElement& e, ReadState& state)
{
    auto box = std::make_shared<TextPicture>();
    box->fontName = e.attribute(QStringLiteral("fontName"));
    box->bgCol = colour(e, QStringLiteral("bgCol"));
    box->fontSize = integer(e, QStringLiteral("fontSize"));
    readFlag(e, QStringLiteral("isBold"), box->isBold);
    readFlag(e, QStringLiteral("isItalic"), box->isItalic);
    readFlag(e, QStringLiteral("isUnderlined"), box->isUnderlined);
    // A box saved as not auto-sized is written so; the text box reads it back.
    if (e.attribute(QStringLiteral("isAutoSized")).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        box->isAutoSized = false;
    box->textcol = colour(e, QStringLiteral("textcol"));
    box->textString = e.attribute(QStringLiteral("textString"));
    box->height = integer(e, QStringLiteral("textHeight"));
    box->width = integer(e, QStringLiteral("textWidth"));
    box->justification = e.attribute(QStringLiteral("justification"));
    box->left = integer(e, QStringLiteral("left"));
    box->top = integer(e, QStringLiteral("top"));
    box->linespacing = e.hasAttribute(QStringLiteral("linespacing")) ? number(e, QStringLiteral("linespacing")) : 1.0;
    if (box->boundForAlbum(state.albumWidth, state.albumHeight))
        state.cutTextBox = true;
    return box;
}

LayerPtr readBackground(const QDomElement& e)
{
    const QDomElement first = e.firstChildElement();
    if (first.isNull() || !isNamed(first, QLatin1String("layer")))
        return nullptr;
    auto layer = std::make_shared<Layer>();
    layer->ImagePath = first.attribute(QStringLiteral("pictureImagePath"));
    layer->type = QStringLiteral("Background");
    layer->opaqueness = integer(first, QStringLiteral("opacity"));
    if (const std::optional<ImageFrame> frame = recordedFrameOf(first))
        layer->readRecordedFrame(*frame);
    readCrops(first, *layer);
    layer->hasChanged = true;
    return layer;
}

ZeelGroupPtr readGroup(const QDomElement& e, ReadState& state, QList<TextPicturePtr>& spreadText)
{
    auto group = std::make_shared<ZeelGroup>();
    group->left = number(e, QStringLiteral("left"));
    group->top = number(e, QStringLiteral("top"));
    group->setWidth(number(e, QStringLiteral("width")));
    group->setHeight(number(e, QStringLiteral("height")));
    group->LayoutCode = e.attribute(QStringLiteral("layoutCode"));
    group->spreadIndex = integer(e, QStringLiteral("spreadIndex"));
    group->UniqueId = e.attribute(QStringLiteral("UniqueId"));
    readFlag(e, QStringLiteral("isCentered"), group->shouldCenterAfterPositioning);
    readFlag(e, QStringLiteral("isCenteredOnSpread"), group->shouldCenterToSpreadAfterPositioning);
    readFlag(e, QStringLiteral("persistMaxPage"), group->persistMaxPage);
    if (!group->persistMaxPage)
        readFlag(e, QStringLiteral("persistMaxSpread"), group->persistMaxSpread);
    bool drawMaxVert = group->drawMaxVert();
    readFlag(e, QStringLiteral("drawMaxVert"), drawMaxVert);
    group->setDrawMaxVert(drawMaxVert);
    readStyle(e, state, *group);

    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!isNamed(n, QLatin1String("layer")))
            continue; // "image" children of older files and anything else
        const QDomElement item = n.toElement();
        if (!group->baseLayer)
            group->baseLayer = std::make_shared<Layer>();
        auto layer = std::make_shared<Layer>();
        layer->ImagePath = item.attribute(QStringLiteral("pictureImagePath"));
        if (holdsMarker(layer->ImagePath, kTextLayerMarker))
            convertTextLayer(item, *group, *layer, state, spreadText);
        else if (holdsMarker(layer->ImagePath, kColorLayerMarker))
            readColourBox(item, *layer);
        else if (const std::optional<ImageFrame> frame = recordedFrameOf(item))
            layer->readRecordedFrame(*frame);
        readCrops(item, *layer);
        layer->hasChanged = true;
        group->baseLayer->sublayers.append(layer);
    }
    return group;
}

} // namespace ProjectFile

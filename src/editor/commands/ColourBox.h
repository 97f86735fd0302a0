#pragma once
// Colour boxes: a group item that stands for no file, filled with one
// colour. A box either joins a group as one more item or gets a group of its
// own (200, 200, 1000 × 1000, in the editor's default style); a box can be
// given another colour, keeping its frame, size and crop.
#include "model/Color.h"
#include "model/Layer.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"

namespace ColourBox {

inline const QString kPath = QStringLiteral("THISISACOLORLAYER=color");
inline constexpr qint64 kPictureSide = 1000;
inline constexpr double kOwnGroupPlace = 200;
inline constexpr double kOwnGroupSide = 1000;

// The colour picture of a new box.
ColorPicturePtr newColourPicture(const Color& colour);
// Appends a box of the colour picture to the group (its layout string
// becomes the default for the new count).
void addTo(ZeelGroup& group, const ColorPicturePtr& colour);
// A group of its own holding one box, styled from the default template
// (null: the template defaults).
ZeelGroupPtr ownGroup(const ColorPicturePtr& colour, const Template* defaultTemplate, double roundedCorner);
// Whether a layer is a colour box that can be recoloured.
bool isRecolourable(const Layer& layer);
// Gives a box another colour; its crop is rescaled to the new picture.
void recolour(Layer& layer, const Color& colour);

} // namespace ColourBox

#pragma once
// The project file's elements below a spread that need no spread: image
// groups with their layers and colour boxes, text boxes and the background
// layer; written through QXmlStreamWriter, read from a QDomElement.
#include "model/Layer.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"
#include "prefs/PreferenceValues.h"

#include <QDomElement>
#include <QList>
#include <QXmlStreamWriter>

class FolvaneProject;

namespace ProjectFile {

// What one read carries from element to element.
struct ReadState {
    // The style attributes transparentMargin and overallTransparency exist
    // from file version 128 on; older files are read with the old rule.
    bool legacyStyle = false;
    // A text layer of an older file was turned into a text box.
    bool convertedTextLayer = false;
    // The album's size, which bounds every text box read (see
    // TextPicture::boundForAlbum), and whether a box had to be cut.
    double albumWidth = 0;
    double albumHeight = 0;
    bool cutTextBox = false;
    // The settings the reading was handed: the frame styles the groups name
    // are looked up here, never in the preference store itself.
    PreferenceValues settings;
};

// A group whose base layer holds no items is not written.
void writeGroup(QXmlStreamWriter& xml, ZeelGroup& group);
void writeTextBox(QXmlStreamWriter& xml, const TextPicture& box);
// Nothing for a missing layer or one without an image path.
void writeBackground(QXmlStreamWriter& xml, const LayerPtr& layer);

// A text box, held to the album's size (state says when it was cut).
TextPicturePtr readTextBox(const QDomElement& e, ReadState& state);
// The background layer of a "BGimage" element; null when its first child
// element is not a layer (an empty element included).
LayerPtr readBackground(const QDomElement& e);
// A group with its style and items; text layers of older files become text
// boxes appended to spreadText. The layout code is not verified here.
ZeelGroupPtr readGroup(const QDomElement& e, ReadState& state, QList<TextPicturePtr>& spreadText);

} // namespace ProjectFile

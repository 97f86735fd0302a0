#include "model/ProjectFileParts.h"

#include "model/XmlBounds.h"

#include <array>

namespace ProjectFileParts {

namespace {

// What the reader makes of an element, by where it stands and its name.
enum class Kind { Ignored, Root, Album, Spread, Group, GroupLayer };

// The parts the writer writes for each: the element and the most
// attributes it gives it.
constexpr qsizetype element(qsizetype attributes) { return kPerElement + attributes; }
constexpr qsizetype kDeclaration = 1;
constexpr qsizetype kRoot = element(0);
constexpr qsizetype kAlbum = element(14);
constexpr qsizetype kImage = element(1);
constexpr qsizetype kSpread = element(4);
constexpr qsizetype kTextBox = element(15);
constexpr qsizetype kBackground = element(0) + element(6); // its layer inside it
constexpr qsizetype kGroup = element(21);
constexpr qsizetype kLayer = element(6);
constexpr qsizetype kColourBox = element(3);

bool named(QByteArrayView name, const char* what) { return name.compare(what, Qt::CaseInsensitive) == 0; }

} // namespace

qsizetype inTree(QByteArrayView xml)
{
    const XmlBounds::Nodes nodes = XmlBounds::countNodes(xml);
    return nodes.elements * kPerElement + nodes.attributes + nodes.others;
}

qsizetype savedAtMost(QByteArrayView xml)
{
    // The kind of the element last opened at each depth: the parent of a
    // start tag at depth d is the element last opened at d - 1. Nothing the
    // reader reads lies deeper than a group's layer's children.
    std::array<Kind, 8> open{};
    bool albumFound = false;
    qsizetype parts = kDeclaration;
    XmlBounds::forEachElement(xml, [&](int depth, QByteArrayView name) {
        const Kind parent = depth >= 2 && depth - 1 < int(open.size()) ? open[depth - 1] : Kind::Ignored;
        Kind kind = Kind::Ignored;
        qsizetype weight = 0;
        if (depth == 1) {
            kind = Kind::Root;
            weight = kRoot;
        } else if (parent == Kind::Root && !albumFound) {
            albumFound = true; // the root's first child is the album, whatever its name
            kind = Kind::Album;
            weight = kAlbum;
        } else if (parent == Kind::Album) {
            if (named(name, "image")) {
                weight = kImage;
            } else if (named(name, "spread")) {
                kind = Kind::Spread;
                weight = kSpread;
            }
        } else if (parent == Kind::Spread) {
            if (named(name, "textPicture")) {
                weight = kTextBox;
            } else if (named(name, "BGimage")) {
                weight = kBackground;
            } else {
                kind = Kind::Group; // any other child of a spread is read as a group
                weight = kGroup;
            }
        } else if (parent == Kind::Group) {
            if (named(name, "layer")) {
                kind = Kind::GroupLayer;
                weight = kLayer;
            }
        } else if (parent == Kind::GroupLayer) {
            if (named(name, "colorPicture"))
                weight = kColourBox;
            else if (named(name, "textPicture"))
                weight = kTextBox + kColourBox; // an older text layer: a text box and a colour box
        }
        if (depth < int(open.size()))
            open[depth] = kind;
        parts += weight;
    });
    return parts;
}

} // namespace ProjectFileParts

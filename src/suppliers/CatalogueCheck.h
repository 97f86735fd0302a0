#pragma once
// Whether a downloaded catalogue may take the place of the photographer's:
// only one that reads whole and holds what a catalogue is for. A reply with
// no supplier, or bytes that merely end with the end line, would otherwise
// wipe out every maker's sizes and leave no preset album to make.
#include <QByteArray>
#include <QString>

namespace CatalogueCheck {

// Empty when `bytes` is a catalogue that may replace the local one; else
// why not, in words for the user ("it is not UTF-8 text", "it names no
// album supplier"). A usable catalogue is UTF-8 text made of records alone
// (nothing but white space before the first; every piece up to the end
// line a record; what follows the end line is ignored, as the reader does),
// naming at least one supplier with at least one album size whose width,
// height and resolution are above 0.
QString problem(const QByteArray& bytes);

} // namespace CatalogueCheck

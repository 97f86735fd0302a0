#pragma once
// The readable texts of the Exif values that have a rule of their own.
#include "metadata/MetaValue.h"

#include <QString>

namespace ExifValueTexts {

// The text of a coded integer value of the tag (upper-case id), or the
// empty text when the tag has no such code or the value is no integer.
QString codeText(const QString& tag, const MetaValue& value);
// The same for the tags coded by a value's first byte.
QString firstByteText(const QString& tag, const MetaValue& value);
QString exposureTime(const MetaValue& value);
QString flash(const MetaValue& value);
QString components(const MetaValue& value);
QString userComment(const MetaValue& value);
QString colorSpace(const MetaValue& value);

} // namespace ExifValueTexts

#pragma once
// The rows of the TIFF/DNG tag table (tables/TiffTagTable.inc) as data, for
// the tag store's name and type answers and for whoever lists the tags.
#include <QString>
#include <QtGlobal>
#include <span>

struct TiffTagRow {
    quint16 id;
    const char* name;     // UTF-8 display name
    int type;             // TIFF field type, 0 for none
    const char* property; // typed property, "" when the tag has none
    const char* kind;     // "Integer", "Double", "Text", "Rational", "Date" or ""
    const char* variant;  // accessor variant, "" when the tag has no property
};

struct TiffValueTextRow {
    quint16 id;
    qint64 code;
    const char* text;
};

namespace TiffTagTable {
// Every row in table order (a tag with two properties has two rows).
std::span<const TiffTagRow> rows();
std::span<const TiffValueTextRow> valueTexts();
// The id as the stores key it: four upper-case hexadecimal digits.
QString key(quint16 id);
// The first row of an id given as text (any letter case), or null.
const TiffTagRow* find(const QString& tag);
} // namespace TiffTagTable

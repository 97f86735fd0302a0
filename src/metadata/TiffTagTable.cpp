#include "metadata/TiffTagTable.h"

#include <QHash>

namespace {
#define TIFF_TAG(id, name, type, property, kind, variant) {id, name, type, #property, #kind, #variant},
#define TIFF_NAMED_TAG(id, name, type) {id, name, type, "", "", ""},
constexpr TiffTagRow kRows[] = {
#include "metadata/tables/TiffTagTable.inc"
};

#define TIFF_VALUE_TEXT(id, code, text) {id, code, text},
constexpr TiffValueTextRow kValueTexts[] = {
#include "metadata/tables/TiffTagTable.inc"
};

// Tag number -> first row, built once.
const QHash<quint16, const TiffTagRow*>& index()
{
    static const QHash<quint16, const TiffTagRow*> byId = [] {
        QHash<quint16, const TiffTagRow*> map;
        for (const TiffTagRow& row : kRows) {
            if (!map.contains(row.id))
                map.insert(row.id, &row);
        }
        return map;
    }();
    return byId;
}
} // namespace

std::span<const TiffTagRow> TiffTagTable::rows() { return kRows; }
std::span<const TiffValueTextRow> TiffTagTable::valueTexts() { return kValueTexts; }

QString TiffTagTable::key(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

const TiffTagRow* TiffTagTable::find(const QString& tag)
{
    // Only four hexadecimal digits name a tag; "0x12" or "112" do not.
    if (tag.size() != 4)
        return nullptr;
    uint id = 0;
    for (const QChar c : tag) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return nullptr;
        id = id * 16 + uint(digit);
    }
    return index().value(quint16(id), nullptr);
}

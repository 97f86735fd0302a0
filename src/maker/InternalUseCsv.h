#pragma once
// One supplier's internal-use CSV ("VQ - " + supplier + " - Internal
// Use.csv"): one album size a line, 20 comma-separated fields, no heading,
// no quoting (every comma separates, quotes are ordinary characters).
#include <QList>
#include <QString>
#include <QStringList>

namespace InternalUseCsv {

inline constexpr int kColumns = 20;
inline constexpr int kTrimColumn = 3;

// The editor list's headings, column 0 first.
const QStringList& headings();
// Their widths in points.
const QList<int>& columnWidths();

struct Import {
    // One row per loaded line, its first 20 fields (fewer when the line had
    // fewer), the trim still as the file gives it (inches).
    QList<QStringList> rows;
    // A line with an empty first field was skipped.
    bool skippedEmptyRows = false;
};

// Lines end at LF, CRLF or CR. A line without a comma is skipped silently;
// a line whose first field is empty is skipped and noted.
Import read(const QString& text);

// The supplier's name from a file name of the convention (prefix and suffix
// compared ignoring case): the name without its first five and last
// nineteen characters, empty when nothing is left; a null text when the
// name does not follow the convention.
QString supplierNameFromFileName(const QString& fileName);

// The trim column's text for the inch text of the file: millimetres while
// converting, otherwise the inch value re-written.
QString trimText(const QString& inchText, bool millimetres);

} // namespace InternalUseCsv

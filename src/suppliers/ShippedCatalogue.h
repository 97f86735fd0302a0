#pragma once
// The supplier catalogue built into the program (version 2.53): 67 album
// companies with 1,773 album sizes, read from the table shipped among the
// program's resources (resources/suppliers/shipped-catalogue.tsv, one row
// per size: supplier, size name, width and height in pixels, trim in
// millimetres, DPI, and whether the maker stated the pixels or they were
// derived from the size's name).
#include <QList>
#include <QString>

struct Supplier;

struct ShippedSize {
    QString supplier;
    QString name;   // byte for byte as the maker lists it
    double width = 0;  // one page, pixels at dpi
    double height = 0;
    double trim = 0;   // millimetres
    qint64 dpi = 0;
    bool stated = true; // false: pixels derived from the name; check them against the maker's
};

namespace ShippedCatalogue {

inline constexpr int kMajorVersion = 2;
inline constexpr int kMinorVersion = 53;

// Every size in catalogue order, suppliers one after the other. Read once.
// Throws IOException when the table is missing or a row is malformed.
const QList<ShippedSize>& sizes();

// The suppliers in catalogue order, each with its sizes (name, width,
// height, trim and DPI set; nothing else).
QList<Supplier> suppliers();

// One supplier of the table; an empty record when the table has none of
// that name (case ignored).
Supplier supplier(const QString& name);

// Parses the table's text (exposed for tests of malformed tables).
QList<ShippedSize> parse(const QString& text);

} // namespace ShippedCatalogue

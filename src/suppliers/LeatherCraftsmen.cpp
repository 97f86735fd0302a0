// The "Leather Craftsmen" entry of the catalogue: two series of flush-mount
// album sizes, every size at 300 dots per inch with a quarter-inch trim.
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

namespace {
struct PageInches {
    const char* width;
    const char* height;
};

// In catalogue order. The first series runs by width, then height; the
// second by width, then by the height's text.
constexpr PageInches kFlush3500[] = {
    {"2.5", "3.5"}, {"3.5", "2.5"}, {"3.5", "5"}, {"4", "5"},   {"4", "6"},   {"4", "8"},   {"4", "9"},
    {"4", "10"},   {"5", "3.5"},   {"5", "4"},   {"5", "5"},   {"5", "7"},   {"5", "11"},  {"5.5", "7"},
    {"6", "4"},    {"6", "6"},     {"6", "8"},   {"6", "9"},   {"6", "13"},  {"7", "5"},   {"7", "5.5"},
    {"7", "10"},   {"7", "15"},    {"8", "4"},   {"8", "6"},   {"8", "8"},   {"8", "10"},  {"8", "12"},
    {"9", "4"},    {"9", "6"},     {"9", "11"},  {"9", "12"},  {"10", "4"},  {"10", "7"},  {"10", "8"},
    {"10", "10"},  {"10", "12"},   {"10", "13"}, {"10", "14"}, {"10", "15"}, {"11", "5"},  {"11", "9"},
    {"11", "11"},  {"11", "14"},   {"12", "8"},  {"12", "9"},  {"12", "10"}, {"12", "12"}, {"12", "18"},
    {"13", "6"},   {"13", "10"},   {"14", "10"}, {"14", "11"}, {"14", "14"}, {"15", "7"},  {"15", "10"},
    {"18", "12"}};
constexpr PageInches kHingeless300[] = {
    {"2.5", "3.5"}, {"3.5", "2.5"}, {"3.5", "5"}, {"4", "5"},   {"4", "6"},   {"5", "3.5"}, {"5", "4"},
    {"5", "5"},    {"5", "7"},     {"5.5", "7"}, {"6", "4"},   {"6", "6"},   {"6", "8"},   {"6", "9"},
    {"7", "10"},   {"7", "5"},     {"7", "5.5"}, {"8", "10"},  {"8", "12"},  {"8", "6"},   {"8", "8"},
    {"9", "11"},   {"9", "12"},    {"9", "6"},   {"10", "10"}, {"10", "12"}, {"10", "13"}, {"10", "14"},
    {"10", "15"},  {"10", "7"},    {"10", "8"},  {"11", "11"}, {"11", "14"}, {"11", "9"},  {"12", "10"},
    {"12", "12"},  {"12", "8"},    {"12", "9"},  {"13", "10"}, {"14", "10"}, {"14", "11"}, {"14", "14"},
    {"15", "10"}};

template <size_t N>
void appendSeries(Supplier& supplier, const char* series, const PageInches (&sizes)[N])
{
    for (const PageInches& page : sizes) {
        const double w = QByteArray(page.width).toDouble();
        const double h = QByteArray(page.height).toDouble();
        const char* shape = h > w ? "Vertical" : (w > h ? "Horizontal" : "Square");
        auto size = std::make_shared<SupplierAlbum>();
        size->Name = QStringLiteral("%1 %2x%3 %4")
                         .arg(QLatin1String(series), QLatin1String(page.width), QLatin1String(page.height),
                              QLatin1String(shape));
        size->Width = w * 300;
        size->Height = h * 300;
        size->Trim = 6.35;
        size->DPI = 300;
        supplier.AlbumSizes << size;
    }
}
} // namespace

void SupplierPreferences::addLC()
{
    Supplier supplier;
    supplier.Name = QStringLiteral("Leather Craftsmen");
    appendSeries(supplier, "3500 Flush Series", kFlush3500);
    appendSeries(supplier, "300 Hingeless Flush Series", kHingeless300);
    setValueSupplier(supplier);
}

// The "Leather Craftsmen" entry of the catalogue, taken from the built-in
// catalogue's table, which lists it with its 100 album sizes.
#include "suppliers/ShippedCatalogue.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

void SupplierPreferences::addLC()
{
    setValueSupplier(ShippedCatalogue::supplier(QStringLiteral("Leather Craftsmen")));
}

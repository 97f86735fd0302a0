#pragma once
// What code below the windows layer asks of the supplier catalogue store
// (App.supplierPrefs): the album company records. The store implements it;
// the album document reaches it through appContext().supplierPrefs.
#include <QString>
#include <memory>

struct Supplier;

class SupplierCatalogue {
public:
    virtual ~SupplierCatalogue() = default;
    // The supplier whose name equals name ignoring case, with its album
    // sizes in catalogue order; an empty record (no name, no sizes) when the
    // catalogue lists none of that name. Never null.
    virtual std::shared_ptr<Supplier> getSupplier(const QString& name) const = 0;
};

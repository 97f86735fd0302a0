#pragma once
// What "Add Supplier" does with the editor's list and names: replace or add
// that supplier in the local catalogue, set the catalogue one version above
// the published one, save, leave the store's copy "suppliersv1.txt" and the
// catalogue code file on the Desktop. Questions and messages go through
// Answers; the window applies the outcome to its controls.
#include "maker/CatalogueVersion.h"

#include <QList>
#include <QStringList>

class SupplierPreferences;

struct AddSupplierInput {
    bool csvChosen = false; // a file (not a folder) was chosen by Browse...
    QString name;           // the supplier's name as typed
    QString shortName;      // its name in code
    QList<QStringList> rows; // the editor list, columns as the CSV's
};

struct AddSupplierOutcome {
    enum class End {
        Refused,   // a precondition failed; nothing changed
        Cancelled, // the overwrite question was cancelled; nothing changed
        Stopped,   // the run stopped with a message (see below)
        Completed, // saved, Desktop files written: the editor resets
    };
    End end = End::Refused;
    // The catalogue now holds changes not yet published.
    bool changesPending = false;
};

namespace AddSupplierRun {
// The application's current store (it is replaced by every save).
SupplierPreferences* store();

// Stops before anything is deleted or saved when the published version
// cannot be read; stops with a message when a save fails.
AddSupplierOutcome run(const AddSupplierInput& input, const OnlineCatalogueVersion::Fetch& fetch,
                       const QString& server, int timeoutSeconds);
} // namespace AddSupplierRun

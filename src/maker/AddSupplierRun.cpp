#include "maker/AddSupplierRun.h"

#include "app/AppContext.h"
#include "app/Answers.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "maker/CatalogueCodeFile.h"
#include "maker/DesktopFiles.h"
#include "maker/SupplierFromRows.h"

namespace {
using End = AddSupplierOutcome::End;

// The framework's plain message box.
void plainMessage(const QString& text)
{
    Question q;
    q.kind = Question::Kind::Notice;
    q.text = text;
    q.alertIcon = false;
    Answers::ask(q);
}

bool confirmOverwrite(const QString& name)
{
    Question q;
    q.kind = Question::Kind::Buttons;
    q.text = QStringLiteral("You are trying to update an existing supplier : ") + name + QStringLiteral("!");
    q.explanation = QStringLiteral(
        "Please make sure you've downloaded the published version first as a backup. Are you sure you want to do this?");
    q.buttons = {QStringLiteral("Overwrite"), QStringLiteral("Cancel")};
    return Answers::ask(q).button == 0;
}

// Saves the application's store; true when a store read back from the file
// took its place (a failed save keeps the old one and has told the user).
bool saveStore()
{
    SupplierPreferences* before = AddSupplierRun::store();
    before->save();
    return AddSupplierRun::store() != before;
}

const QString kSaveFailed = QStringLiteral("The supplier catalogue could not be saved, so the run stopped here.");
} // namespace

namespace AddSupplierRun {

SupplierPreferences* store()
{
    return dynamic_cast<SupplierPreferences*>(appContext().supplierPrefs);
}

AddSupplierOutcome run(const AddSupplierInput& input, const OnlineCatalogueVersion::Fetch& fetch,
                       const QString& server, int timeoutSeconds)
{
    AddSupplierOutcome outcome;
    if (!input.csvChosen) {
        plainMessage(QStringLiteral("browse to load  a csv file first"));
        return outcome;
    }
    if (input.name.isEmpty() || input.shortName.isEmpty()) {
        plainMessage(QStringLiteral(" fill out the supplier name fields"));
        return outcome;
    }
    if (!store()) {
        plainMessage(QStringLiteral("The supplier catalogue is not available."));
        return outcome;
    }

    // The new version rests on the published one: without it nothing is
    // deleted or saved.
    const std::optional<CatalogueVersion> online = OnlineCatalogueVersion::read(fetch, server, timeoutSeconds);
    if (!online) {
        plainMessage(QStringLiteral("The published supplier version could not be read from the server, so nothing "
                                    "was changed. Please try again when the server can be reached."));
        outcome.end = End::Stopped;
        return outcome;
    }

    if (store()->getSavedSupplierNames().contains(input.name, Qt::CaseInsensitive)) {
        if (!confirmOverwrite(input.name)) {
            outcome.end = End::Cancelled;
            return outcome;
        }
        const auto old = store()->getSupplier(input.name);
        store()->DeleteValueSupplier(*old);
        if (!saveStore()) {
            outcome.end = End::Stopped;
            plainMessage(kSaveFailed);
            return outcome;
        }
        plainMessage(QStringLiteral("Old version deleted, starting to re-add..."));
    }

    const Supplier supplier = supplierFromRows(input.name, input.rows);
    const CatalogueVersion next = online->next();
    store()->setValue(QStringLiteral("MajorVersion"), next.major);
    store()->setValue(QStringLiteral("MinorVersion"), next.minor);
    store()->setValueSupplier(supplier);
    if (!saveStore()) {
        outcome.end = End::Stopped;
        outcome.changesPending = true;
        plainMessage(kSaveFailed);
        return outcome;
    }
    outcome.changesPending = true;
    plainMessage(QStringLiteral("This install has been updated with the changes required, please verify all is well."));

    if (!DesktopFiles::copyStoreFile(store()->preferencesFile()))
        plainMessage(QStringLiteral("The copy \"suppliersv1.txt\" could not be written on the Desktop."));
    if (!DesktopFiles::write(CatalogueCodeFile::kFileName,
                             [](QIODevice& out) { return CatalogueCodeFile::write(out, *store()); }))
        plainMessage(QStringLiteral("File was not created due to anti-virus or restricted permission"));
    outcome.end = End::Completed;
    return outcome;
}

} // namespace AddSupplierRun

#pragma once
// The supplier catalogue store on "suppliers.txt" beside the preferences:
// the same record format as the preference store, keys compared without
// regard to case, the file ending with the line "<PreferenceItem>This is
// the End".
#include "app/SupplierCatalogue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class SupplierPreferences : public SupplierCatalogue {
public:
    // With an empty path: "suppliers.txt" in the Folvane preferences folder,
    // created empty when missing (prefrencesisblank is then true). Throws
    // IOException when the folder or the file cannot be made or read.
    explicit SupplierPreferences(const QString& file = QString());

    QString file() const { return m_file; }
    bool prefrencesisblank() const { return m_prefrencesisblank; }
    int majorVersion() const { return m_majorVersion; }
    int minorVersion() const { return m_minorVersion; }

    QVariant getValue(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // Rewrites the file whole; throws IOException when it cannot.
    void save();

    // Builds the supplier stored under name (ignoring case) with every size
    // stored for it, in key order: the keys are name + "suppliername" and
    // name + size name + a field word ("albumname", "width", "dpi",
    // "minSpreadCount", the requirement names, …). An empty record when
    // nothing is stored under that name.
    std::shared_ptr<Supplier> getSupplier(const QString& name) const override;
    // The size names stored under a supplier name, in key order.
    QStringList getSavedSupplierAlbums(const QString& supplierName) const;

    // Puts the built-in catalogue into the store and saves it.
    void PopulateShippedSuppliers();

private:
    void read();

    QString m_file;
    bool m_prefrencesisblank = false;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    QHash<QString, QString> m_values; // lower-case key -> value
    QStringList m_keys;               // spelling as first met, in order
};

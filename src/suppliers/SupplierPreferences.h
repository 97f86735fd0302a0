#pragma once
// The supplier catalogue store on "suppliers.txt" beside the preferences:
// the same record format as the preference store, keys compared without
// regard to case, the file ending with the line "<PreferenceItem>This is
// the End".
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class SupplierPreferences {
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

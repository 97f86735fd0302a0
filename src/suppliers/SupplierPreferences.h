#pragma once
// The supplier catalogue store on "suppliers.txt" beside the preferences:
// flat records "<PreferenceItem>" key "<PreferenceValue>" value, one a line,
// keys compared without regard to case, the file ending with the line
// "<PreferenceItem>This is the End". A supplier is stored under its name +
// "suppliername"; each album size under the supplier name + the size name +
// a field word ("albumname", "width", "dpi", "minSpreadCount", …), run
// together without separator.
//
// The application holds the current store; every save replaces it by a
// store freshly read from the file, so callers fetch the application's store
// again rather than keep one.
#include "app/SupplierCatalogue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct Supplier;

class SupplierPreferences : public SupplierCatalogue {
public:
    // With an empty path: "suppliers.txt" in the Folvane preferences folder,
    // created empty when missing (prefrencesisblank is then true), after the
    // temporary files of an interrupted save beside it are removed. When the
    // file cannot be prepared (three tries) the user is told once and the
    // store starts empty, working in memory; no file is touched. A file that
    // cannot be read (a pipe, a folder, no permission) is refused at once:
    // the store starts empty and its save never writes over that file.
    explicit SupplierPreferences(const QString& file = QString());

    // A store of the records of `text` (the file's form), bound to no file:
    // for looking at a catalogue before it may replace the file. Its save
    // writes nothing.
    static std::unique_ptr<SupplierPreferences> fromText(const QString& text);

    QString preferencesFile() const { return m_file; }
    QString file() const { return m_file; }
    bool prefrencesisblank() const { return m_prefrencesisblank; }
    qint64 MajorVersion = 1;
    qint64 MinorVersion = 1;
    int majorVersion() const { return static_cast<int>(MajorVersion); }
    int minorVersion() const { return static_cast<int>(MinorVersion); }

    // The stored value without surrounding blanks; empty text when absent.
    QVariant getValue(const QString& key) const;
    // Stores the value's text (without surrounding blanks); a new key goes
    // to the end of the key order. Memory only.
    void setValue(const QString& key, const QVariant& value);
    // Removes the record and the key's first place in the key order.
    void DeleteValue(const QString& key);
    static QString decode(const QString& text) { return text.trimmed(); }
    static QString encode(const QString& text) { return text.trimmed(); }
    // One line "key = value" per record, in key order.
    QString getAllValues() const;
    // The keys in the order read from the file, then as first stored.
    const QStringList& preferenceItemNamesList() const { return m_keys; }

    // Rewrites the file whole and atomically (private to the user): the
    // version records, then each supplier's name record (sorted, case
    // ignored) followed by the records that supplier owns (see
    // CatalogueGroups), each record once, so a record of "Pro Lab" stands
    // after its own name only, not again after "Pro"; then the records no
    // supplier took, then the end line. Within a group the records keep the
    // order read; reading the file back gives the same records and each
    // supplier the same sizes, in the same order where its record holds the
    // name its key gives (a record that names another, whose sizes the
    // groups do not look for, lists them in the order the file then holds),
    // and a file the store wrote is written again the same. Then a store
    // read afresh from the default file replaces the application's store
    // (see setApplicationStoreReplacer). A store made from a text writes
    // nothing.
    // When the file cannot be written (three tries), or would be more than
    // the next start reads (StoreFileRead), the user is told once, the old
    // file stays whole and this store, records and all, stays the
    // application's.
    void save();

    // The stored supplier names (the name keys without "suppliername"),
    // sorted ignoring case.
    QStringList getSavedSupplierNames() const;
    // The size names stored under a supplier name, in key order: keys that
    // begin with the name and end in "albumname", both ignoring case. A key
    // the order holds more than once is listed once, at its first place
    // after the supplier's name record.
    QStringList getSavedSupplierAlbums(const QString& supplierName) const;
    // Builds the supplier stored under name (ignoring case) with every size
    // listed for it; an empty record when nothing is stored under that name.
    // Every call builds new records.
    std::shared_ptr<Supplier> getSupplier(const QString& name) const override;
    // Stores a supplier and its sizes as records (memory only); the print
    // requirements are mapped from the catalogue spreadsheet's words.
    void setValueSupplier(const Supplier& supplier);
    // Removes the supplier's name record and every record of its sizes.
    void DeleteValueSupplier(const Supplier& supplier);

    // Puts the built-in catalogue (version 2.53, 67 suppliers, 1,773 sizes)
    // into the store and saves it.
    void PopulateShippedSuppliers();
    // Adds the supplier "Leather Craftsmen" with its 100 album sizes (memory
    // only; the version is left as it is).
    void addLC();

    // The application installs how a freshly read store takes the place of
    // its current one; save calls it. Without one, save only writes.
    using StoreReplacer = std::function<void(std::unique_ptr<SupplierPreferences> fresh)>;
    static void setApplicationStoreReplacer(StoreReplacer replacer);

private:
    struct Entry {
        QString key; // spelling as first met
        QString value;
    };
    struct TextOnly {};
    explicit SupplierPreferences(TextOnly) : m_textOnly(true) {}
    void parse(const QString& text);
    bool prepareDefaultFile();
    bool initializePreferenceFile(QString* problem, bool& warnedUnwritable);
    bool createEmptyFile(QString* problem);
    void read();
    // Moves a file that is not UTF-8 text aside and starts a new empty one;
    // false when it could not be moved.
    bool setAsideUnreadable(const QString& problem);
    void listKey(const QString& key, const QString& lower);
    // True when written; `refused` when the bytes were beyond what a read
    // of the file takes (nothing was tried).
    bool writeFile(const QByteArray& bytes, QString* problem, bool* refused) const;
    QByteArray fileBytes() const;
    void replaceApplicationStore();

    QString m_file;
    bool m_textOnly = false; // made from a text: bound to no file
    bool m_prefrencesisblank = false;
    // Why the file could not be read; empty once it was read.
    QString m_unreadable;
    QHash<QString, Entry> m_dict; // lower-case key -> record
    QStringList m_keys;
    // In step with m_keys: the keys in small letters, and how often each
    // stands in the list.
    QStringList m_keysLower;
    QHash<QString, int> m_keysListed;
    // The places in the key order of each supplier's "albumname" records,
    // by the supplier's name in folded letters; made when first asked for
    // and dropped whenever a record changes, so listing every supplier's
    // sizes takes one pass over the keys.
    const QHash<QString, QList<qsizetype>>& sizesBySupplier() const;
    mutable std::optional<QHash<QString, QList<qsizetype>>> m_sizesBySupplier;
};

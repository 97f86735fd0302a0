#pragma once
// The preference store of the sibling blog tool Pindral, on that tool's own
// file "<config>/Pindral/preferences.txt": text values under keys that
// compare without regard to case, the keys in file order, and the sibling's
// typed helpers (templates, saved name lists, sequence number, pattern and
// image-edge folders).
//
// The file is read once, when the store is made. Values are kept as read
// (the line end that closes a record included) and trimmed whenever they
// are read out or written back. Changes stay in memory until save().
// A file that was read and is no store's text (larger than any settings
// file) is never written over: it is renamed aside, the user is told where
// it went, and the store starts empty on a new file. Its bytes may be in
// any mix of UTF-8 and Latin-1, and a save writes each key and value back
// in the bytes it was read from (PindralFileBytes.h). One that
// could not be read (its permissions, a fault of the disk, not a regular
// file) stays where it is: the user is told, and the store has no
// dictionary, so it writes nothing. A save whose file the next read would
// refuse is not written either: the file keeps what it held.
//
// The file belongs to the sibling tool: its records are
//   "<PreferenceItem>" key "<PreferenceValue>" value CR
// and nothing is escaped, so a key or value holding either marker is
// refused rather than stored in a form the sibling would misread.
#include "bridge/PindralDictionary.h"
#include "model/Template.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class PindralPreferences {
public:
    // Finds or creates the folder and the file, then reads it. Throws
    // NilObjectException without a preferences folder (after telling the
    // user), IOException when the file cannot be made. (A temporary file an
    // interrupted save left beside the file is this program's recorded work,
    // and goes as such at a later start; nothing goes there by its name.)
    PindralPreferences();
    virtual ~PindralPreferences() = default;

    // Both only trim white space at the two ends.
    virtual QString decode(const QString& text) const;
    virtual QString encode(const QString& text) const;

    // The value of a key, trimmed; empty when absent or without a dictionary.
    QString getValue(const QString& key) const;
    // Stores the value's text, trimmed, in memory. A key new to the store
    // joins the end of preferenceItemNamesList. Refused (a warning line,
    // store unchanged) when the key or value holds a record marker; refused
    // and told, once for each key, when the file is in Latin-1 and that
    // cannot hold them (PindralFileBytes::encoded).
    void setValue(const QString& key, const QVariant& value);
    // Forgets the key and the first equal entry of the key list; in memory.
    void DeleteValue(const QString& key);
    // "key = value" and a line end for every entry, in the dictionary's order.
    QString getAllValues() const;
    // Rewrites the file from the dictionary (atomically), then reads the
    // template names back from it. The file keeps its permissions, owner and
    // encoding (PindralFileBytes.h); where a link stands in its place
    // nothing is written and the user is told. A save that made sure of the file leaves
    // prefrencesisblank true, as the file counts as made anew.
    void save();

    // The folder of the store's file, created when missing.
    QString getPreferencesFolder() const;
    // The values of the keys that end in "name" as last written to the file.
    QStringList getSavedTemplateNames() const;

    // --- Templates, stored as twenty keys "<name><field>"
    void setValueTemplate(const Template* t);
    // Rebuilt from the application's own store; a name without record gives
    // the default template "Unititled".
    TemplatePtr getTemplate(const QString& name) const;
    void DeleteTemplate(const Template* t);
    qint64 getMaxTemplateSize() const;
    // Stores the four delivered templates and the 26 defaults that are
    // missing, then saves.
    void populateDeliveredTemplates();
    // Forgets every value and puts the defaults back; the save replaces the
    // file whole.
    void restoreDefaults();

    // --- Output image type from "defaultFileType"
    QString getImageExt() const;
    qint64 getImageType() const;

    // --- Saved names, from the key list alone
    QStringList getSavedBlogNames() const;
    QStringList getSavedGalleryNames() const;
    QStringList getSavedHyperLinks() const;
    QStringList getSavedTwitterAccounts() const;
    // The number appended to exported file names (nothing is written back).
    qint64 getSequenceNumber() const;

    // --- Hyperlinks under "hyperlink<tag>tag"
    QString getValueHyperlink(const QString& tag) const;
    // Stores the link only while the tag has none.
    void setValueHyperlink(const QString& value, const QString& tag);

    // --- Folders beside the file
    QString getImageEdgeFolder() const;
    // Writes the 22 built-in patterns when the folder is new or on request.
    QString getPatternFolder(bool rewritePatterns) const;

    bool hasDictionary() const { return m_dict.has_value(); }

    QStringList preferenceItemNamesList;
    QString preferencesFile; // empty until initializePreferenceFile sets it
    bool prefrencesisblank = false;
    QStringList templateList;

    // How many times the constructor tries to make the file before it gives up.
    static constexpr int kFileAttempts = 3;

private:
    using Entry = PindralDictionary::Entry;

    bool initializePreferenceFile();
    // The file was read and is no store's text: it goes aside and the store
    // starts empty on a new file (or, when it cannot be moved, without a
    // dictionary).
    void startAfresh(const QString& problem);
    struct SaveOutcome {
        QString refused; // not written, for this reason (nothing was tried)
        QString problem; // the write failed, for this reason
        int error = 0;
    };
    // The file's new bytes in its place, or why not.
    SaveOutcome replaceFile(const QByteArray& bytes) const;
    const Entry* find(const QString& key) const;
    QString baseFolder() const;
    QStringList namesBetween(const QString& prefix, const QString& suffix) const;

    std::optional<PindralDictionary> m_dict;
    // The file held text that is not UTF-8 (a one-byte encoding).
    bool m_oneByteFile = false;
    // The settings (folded keys) the photographer has heard that file
    // cannot hold.
    QSet<QString> m_toldUnstorable;
};

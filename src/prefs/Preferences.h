#pragma once
// The one store of the user's settings: every setting as a text value under a
// text key (keys compared without regard to case), read from
// "<preferences folder>/Folvane/preferences.txt" when the store is made and
// written back whole when a caller asks it to save.
//
// setValue and DeleteValue change memory only; the recent-list operations
// save at once; the record operations never save; every other caller calls
// save() when done.
//
// Safe to use from several threads: each operation, composite ones included,
// holds the store's one lock from start to end.
#include "app/SecretFolder.h"
#include "prefs/EmailTemplate.h"
#include "prefs/FrameStyleRecord.h"
#include "prefs/GalleryObject.h"
#include "prefs/PreferenceValues.h"

#include <QHash>
#include <mutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class Preferences {
public:
    // Prepares the folder and the file and reads the file. Throws
    // IOException when no preferences folder exists or the file can be
    // neither found nor created; the user has then been told once.
    Preferences();
    virtual ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // --- the key/value store ---
    // The stored text (trimmed) as a variant holding a QString; "" when the
    // key is absent. Never a null variant.
    virtual QVariant getValue(const QString& key) const;
    // Stores the value's text form, trimmed, in memory only. Text, whole
    // numbers, doubles, booleans ("true"/"false") and colours convert back
    // with the standard QVariant conversions.
    virtual void setValue(const QString& key, const QVariant& value);
    virtual void DeleteValue(const QString& key);
    // Rewrites the whole file (through a temporary file and a rename, so a
    // failed save leaves the previous file whole). False when the file could
    // not be written; the failure is in the debug log, memory is kept, and
    // the photographer is told why (once, see tellTheNextSaveFailure).
    virtual bool save();
    // As save(), but the file is written on a thread of its own, so the
    // caller (the window, recording the album it has just opened in the
    // recent list) does not wait for the disk. What is written is the store
    // as it stands at the call; a later save() or saveBeside() is never
    // written over by an earlier one, and a failure is told as save() tells it.
    virtual void saveBeside();
    // Where the writes begun by saveBeside(), of any store, stand: none on
    // its way (Idle); one being written, or handed to the writer's thread,
    // which takes it in a moment (Writing); only writes the system refused
    // the writer a thread for, which are never made (Unmade).
    enum class WritesBeside { Idle, Writing, Unmade };
    static WritesBeside writesBesideState();
    // Returns once every write begun by saveBeside(), of any store, has
    // ended or is never to be made: the program's end waits for them, and a
    // store made afterwards reads what they wrote.
    static void waitForWritesBeside();
    // True once nothing is being written any more (what was written is then
    // seen, as after waitForWritesBeside); never waits for the disk: the quit
    // shows it waits for the disk only while a write goes on.
    static bool writesBesideEnded();
    // Tells now, on the GUI thread, what the ended writes beside met that is
    // not yet told (a full disk), as the event loop would have: the
    // program's end calls it once they have ended, since the events that
    // would tell them never run after it.
    static void tellWhatTheWritesBesideMet();
    // The system's reason the last save failed ("No space left on device");
    // empty after a save that wrote the file.
    QString lastSaveProblem() const;
    // A save that fails tells the photographer why, once: later saves that
    // fail the same way (every album save records a recent project) say
    // nothing more until one succeeds. A save the photographer asked for
    // (the settings' OK) calls this first, so that its failure is told.
    void tellTheNextSaveFailure() { m_toldSaveFailure = false; }

    QString encode(const QString& text) const { return text.trimmed(); }
    QString decode(const QString& text) const { return text.trimmed(); }

    // All settings as lines "key = value" each ended by a carriage return.
    // Keys for which `hideValue` answers true are listed with an empty value.
    QString getAllValues(const std::function<bool(const QString& key)>& hideValue = {}) const;
    // The folder that holds the preferences file (created when missing).
    QString getPreferencesFolder() const;
    // Forgets every setting and deletes the file; it comes back at the next
    // save. Passwords and tokens kept apart (see below) are forgotten too.
    void restoreDefaults();

    // Where the passwords and tokens among the settings (the keys
    // CrashReport::isSecretKey names) are kept: in the preferences file
    // while the program folder is private to the user; else apart, in
    // "secrets.txt" of the folder SecretFolder::find gives (read there and
    // nowhere else, written there and no longer to the preferences file),
    // or in memory only where no folder is safe. Decided when the store is
    // made; the first time apart, the secrets the preferences file held
    // are copied there at once.
    const SecretFolder::Place& secretPlace() const { return m_secretPlace; }
    // The file of the secrets kept apart; empty when they are not, or are
    // kept in memory only.
    QString secretsFile() const;
    // What the photographer is to be told of where the secrets are kept,
    // once: empty when nothing, or when the same was told before (the
    // store remembers it; the next save keeps it).
    QString takeSecretsNotice();

    // Every setting as it stands now, as a value another thread may keep
    // (see PreferenceValues); taken on the thread that owns the store.
    PreferenceValues values() const;

    // The preferences file's absolute path.
    QString preferencesFile() const;
    // True when the file had to be created (a first start).
    bool prefrencesisblank() const;
    // The keys in the order the store first met them.
    QStringList preferenceItemNamesList() const;
    // False when the file could not be read at start: the store then answers
    // "" for every key and changes nothing.
    bool hasMap() const;

    // --- recent projects and album sizes (each add saves) ---
    void AddRecentProject(const QString& path);
    QStringList getRecentProjects() const;
    // Where a save dialog for an album starts: the folder of the album
    // opened or saved last, while it exists, else documentsFolder().
    QString albumFolder() const;
    // The documents folder, or the home folder where there is none yet.
    static QString documentsFolder();
    void AddRecentAlbumSize(double width, double height, const QString& units, int resolution,
                            const QString& company, const QString& sizeName);
    QStringList getRecentAlbumSizes() const;

    // --- user layout codes (the add saves) ---
    // Stores a layout code ("2|1|2", "1/0") as the newest; at most 40 kept.
    void AddLayoutString(const QString& code);
    // The stored codes that arrange `imageCount` images, oldest first.
    QStringList GetLayoutStrings(int imageCount) const;
    // The same, read through `valueOf` (a key's stored text): what a worker
    // reads from the settings it was handed, never from the store.
    static QStringList layoutStringsAmong(int imageCount, const std::function<QString(const QString& key)>& valueOf);

    // --- output folders and image type (write no setting) ---
    // The folder the output folders are made in (the "defaultFolder"
    // setting while it is a folder, else the Desktop).
    QString defaultOutputFolder() const;
    // "<albumName> Zeeled!" and "<albumName> Used Images" inside the default
    // output folder, created when missing; `made`, when given, tells whether
    // this call made it. Throw NilObjectException for a name that cannot
    // name a file.
    QString getZeelFolder(const QString& albumName, bool* made = nullptr) const;
    QString getUsedImagesFolder(const QString& albumName, bool* made = nullptr) const;
    // "Image Edges" beside the preferences file, created when missing.
    QString getImageEdgeFolder() const;
    QString getImageExt() const; // ".jpg", ".png", ".tif" or ".bmp"
    int getImageType() const;    // 151 JPEG, 150 PNG, 403 TIFF, 350 BMP

    // --- gallery-service accounts (never save) ---
    // Writes the account; the password and the tokens are enciphered. A
    // secret that cannot be enciphered is not written, and is held for
    // this run instead: the account reads back whole until the program ends.
    void setValueGallery(const GalleryObjectPtr& gallery);
    // The account stored under `name`, or null.
    GalleryObjectPtr getGallery(const QString& name) const;
    // The account's password or sign-in could not be kept: it is held for
    // this run only.
    static bool gallerySecretsHeldForThisRun(const QString& name);
    QStringList getSavedGalleryNames() const;
    void DeleteGallery(const GalleryObjectPtr& gallery);

    // --- invitation e-mail templates (never save) ---
    void setValueEmailTemplate(const EmailTemplate& emailTemplate);
    EmailTemplate getEmailTemplate(const QString& name) const;
    QStringList getSavedEmailTemplateNames() const;
    void DeleteEmailTemplate(const QString& name);
    void DeleteAllEmailTemplates();

    // --- saved hyperlinks and the file-name sequence number (never save) ---
    QStringList getSavedHyperLinks() const;
    QString getValueHyperlink(const QString& name) const;
    // Stores `value` under `name` unless that name already holds a link.
    void setValueHyperlink(const QString& value, const QString& name);
    // The stored number, or 1 on a new day unless "EnableCustomFilename1" is
    // on; past 9999 asks whether to roll over to 1.
    qint64 getSequenceNumber() const;

    // --- frame-style templates (never save) ---
    // The style stored under `name`, or the default style.
    FrameStyleRecord getTemplate(const QString& name) const;
    void setValueTemplate(const FrameStyleRecord& style);
    void DeleteTemplate(const FrameStyleRecord& style);
    // The values of every record in the file (as last saved) whose key ends
    // in "name".
    QStringList OLDgetSavedTemplateNames() const;
    // The largest "maxWidth" stored for any name.
    qint64 getMaxTemplateSize() const;
    // Removes the keys of the four retired built-in styles.
    void DeleteOldTemplates();
    // Installs no style (kept for the start-up and restoreDefaults).
    void populateDeliveredTemplates() {}
    QStringList getSavedTemplateNamesOld() const { return {}; }

private:
    using Entry = PreferenceValues::Entry; // key spelling as first met, trimmed value

    bool initializePreferenceFile();
    void readFile();
    // Moves a file that is not UTF-8 text aside and starts a new one; false
    // when it could not be moved (the store then leaves it and has no map).
    bool setAsideUnreadable(const QString& problem);
    // Passwords and tokens stored under an earlier cipher key (the one
    // shipped with earlier versions above all) are re-enciphered under the
    // installation's key, in memory: the next save writes them.
    void reencipherSecrets();
    // Reads the secrets kept apart in place of the preferences file's, or
    // copies those there the first time.
    void takeSecretsFromTheirPlace();
    // Writes the secrets kept apart; false (and the reason in `problem`)
    // when they could not be written. Called with the lock held.
    bool writeSecrets(QString* problem);
    // Tells the user, once per store, that the folder cannot be written.
    // Called without the lock held: the notice may wait for the user.
    void reportUnwritableFolder(const QString& folder);
    // Tells, once until a save succeeds, that the file could not be written
    // and why. Called without the lock held.
    void reportSaveFailure(const QString& problem);
    // The file's text: every key but the secrets kept apart. Called with
    // the lock held.
    QByteArray fileText(bool secretsApart) const;
    // A write begun by saveBeside() failed: told as save() tells it (GUI
    // thread, without the lock held).
    void besideWriteFailed(const QString& problem, bool notCreated);
    // A write begun by saveBeside() was made: as a save that succeeds, it
    // clears the last problem and lets the next failure be told.
    void besideWriteSucceeded();
    // Index of the key in the key list (case ignored), or -1.
    qsizetype keyListIndex(const QString& key) const;
    QString valueText(const QString& key) const;
    // `privately`: made with the private mode (a folder of the program's own).
    QString childFolder(const QString& base, const QString& name, bool* made = nullptr, bool privately = false) const;
    QStringList slotValues(const QString& prefix, int count) const;
    void writeSlots(const QString& prefix, int count, const QStringList& values);

    static QString folded(const QString& key) { return key.toCaseFolded(); }

    // The standard library's: its locking is in the race detector's sight.
    mutable std::recursive_mutex m_mutex;
    bool m_hasMap = false;
    PreferenceValues::Map m_dict; // folded key -> entry
    QStringList m_keys;           // preferenceItemNamesList
    QString m_preferencesFile;
    bool m_prefrencesisblank = false;
    std::atomic<bool> m_toldUnwritable{false};
    std::atomic<bool> m_toldSaveFailure{false};
    QString m_lastSaveProblem;
    SecretFolder::Place m_secretPlace;
    // The secrets file could not be read: it is not written over.
    bool m_secretsUnreadable = false;
    // The order of this store's writes, shared with the writes beside.
    struct Writes;
    std::shared_ptr<Writes> m_writes;
};

#pragma once
// The album document: one printed album being designed. It holds the album's
// geometry in output pixels at its resolution, its supplier and album size,
// its spreads and the project's image list, its project file and autosave
// state, its link to the proofing service and a per-document copy of twelve
// output settings.
//
// The project file is an XML document with the document element "root" and
// the extension ".Folvane"; MapProjectToXML builds it, save writes it and the
// constructor that takes a file reads it (ProjectReader.cpp).
#include "app/AutosaveCopy.h"
#include "model/ProjectFileIdentity.h"
#include "model/SameAlbum.h"
#include "model/SaveResult.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Spread;
class ZeelGroup;
struct Supplier;
class SupplierAlbum;
class Approval;
class HttpCURLSMBS;
class PreferenceValues;

// The album's proofing id as text, for callers that keep the link as text
// (the autosave copy puts it back after writing). Reads and writes
// FolvaneProject::GalvoAlbID.
class GalvoAlbIdText {
public:
    explicit GalvoAlbIdText(qint64& id) : m_id(id) {}
    GalvoAlbIdText(const GalvoAlbIdText&) = delete;
    operator QString() const { return QString::number(m_id); }
    // A text without a leading number (the empty text too) unlinks: -1.
    GalvoAlbIdText& operator=(const QString& text);
    bool isEmpty() const { return m_id <= 0; }
    friend bool operator==(const GalvoAlbIdText& a, const QString& b) { return QString(a) == b; }
    friend bool operator==(const GalvoAlbIdText& a, const char* b) { return QString(a) == QLatin1String(b); }

private:
    qint64& m_id;
};

// What the album holds that its project file does not. The one rule of
// every question to save (closing the album, quitting, opening another
// album, a new album, Change Album Size, an update's restart) reads it;
// it belongs to the album, so nothing of one album counts for the next.
struct AlbumChanges {
    // The album counts as saved, for the autosave and the proofing sync: set
    // by each write of its project file and when a proofing sync starts
    // sending; cleared by each edit recorded for undo, an import, a change
    // no undo state records and the proofing sync's steps.
    bool wasSavedNSynched = true;
    // A digest of the album as its file records it (FolvaneProject::
    // fileFingerprint) when it was last read, written or settled: the album
    // has unsaved changes exactly while it would be recorded otherwise now.
    QByteArray settled;
};

class FolvaneProject {
public:
    // The extension of project files as written.
    static inline const QString kExtension = QStringLiteral(".Folvane");
    static inline const QString kAutosaveSuffix = QStringLiteral(" autosave.Folvane");
    // The most spreads an album can have. A printed album has tens of
    // spreads and a supplier's sizes allow at most a few hundred; an album
    // of this many opens in seconds, and a file of more is refused whole.
    static constexpr qsizetype kMostSpreads = 10000;

    // A new empty project named "New Project".
    FolvaneProject();
    // Reads the project document from `file` (an empty path gives a new
    // empty project). With `silent` the read shows no message, adds nothing
    // to the recent projects and gives no old-version warning.
    FolvaneProject(const QString& file, bool silent);
    // The same with the settings it needs (the frame styles its groups
    // name) taken beforehand: a read on a worker thread is handed them when
    // its work starts and never reaches the preference store.
    FolvaneProject(const QString& file, bool silent, const PreferenceValues& settings);
    ~FolvaneProject();
    FolvaneProject(const FolvaneProject&) = delete;
    FolvaneProject& operator=(const FolvaneProject&) = delete;

    // --- Geometry (output pixels at DPI). Width is the whole spread (two
    // pages), Height a page. The getters round halves away from zero.
    double Width() const;
    void setWidth(double value) { mWidth = value; }
    double Height() const;
    void setHeight(double value) { mHeight = value; }
    double storedWidth() const { return mWidth; }
    double storedHeight() const { return mHeight; }
    double Trim = 0;
    double DPI = 300;
    QString Units; // "Inches" or "mm"

    // --- Supplier and album size
    QString AlbumCompany;
    QString AlbumCompanySize;
    std::shared_ptr<Supplier> currentSupplier;
    std::shared_ptr<SupplierAlbum> currentSupplierAlbum;
    qint64 minSpreadCount = 0;
    qint64 maxSpreadCount = 0;

    // --- Content
    QString Name;
    QList<std::shared_ptr<Spread>> Spreads;
    qint64 currentSpreadIndex = 0;
    QStringList Images;
    double projectVersion = 0;

    // --- Project file and autosave
    QString vqp; // absolute path of the project file; empty while never saved
    bool openedAsAutoSave = false;
    QString autoSavedParentFilePath;
    QString autoSavedPeriodicFilePath;
    // Set only while the autosave writes the album's copy: the copy records
    // what it is a copy of, and the save leaves the album's name and its
    // link to the proofing album as they are.
    std::optional<Autosave::CopyRecord> writingCopy;

    // --- The album's own identity
    // An identity the album's file carries ("albumIdentity" on its album
    // element): it stays with the album through a move and a rename, and
    // the program's records of work sent for the album (an upload whose
    // answer was lost) know the album by it. Save As makes another album,
    // with an identity of its own (saveAsNewAlbum). Files of earlier
    // versions and of other tools have none; an album gets one when a
    // command needs it (giveIdentity), never when it is opened or drawn, and
    // every save of this version writes it (no command but Save, Save As,
    // the save question and the proofing chain's end writes the file): an
    // album whose file holds none is given the one its file was known by, so
    // work recorded for it under another configuration folder knows it still
    // once a save here has changed its bytes. A copy of the file made
    // outside the program carries the same identity: the file a record was
    // made from tells the two apart (ProjectFileIdentity::isRecordedFrom),
    // and what a service holds (its ids, the client's details) still decides
    // what is whose.
    QString identity;
    // Gives the album an identity when it has none; returns it. An album
    // whose file holds none is given the one made from that file's bytes as
    // they were read or last written (ProjectFileIdentity::identityOfBytes),
    // so records made before the next save still find it at a later opening
    // of those bytes, wherever the file then lies; an album never saved, or
    // whose file's bytes are not known, a new one. An album read from its autosave copy stands
    // for the project file that copy is of: a copy that holds no identity
    // gives the one that file is known by.
    const QString& giveIdentity();
    // The project file the program's records of work for the album name
    // (the copies an export made, spreads sent to a gallery or to Galvo): its
    // own, or for an album read from its autosave copy, the file that copy is
    // of, which its Save writes; empty while never saved, and for an album
    // read from the copy of one never saved (or of a file no longer there),
    // whose Save asks where it goes: the copy is no album file.
    QString recordsFile() const
    {
        if (openedAsAutoSave)
            return autoSavedParentFilePath;
        return vqp;
    }
    // The album's identity is held by the file its records name: that file
    // carries it, or holds none and is known by it. False for an album never
    // saved and for one given an identity its file cannot be known by (its
    // file's bytes were not known, or have changed since): the identity is
    // in memory only, and goes with the album unless a save writes it.
    bool identityHeldByItsFile() const;
    // The photographer said the album's file is the album a record of work
    // was made for (of identity `recorded`), though the file could not show
    // it: the album takes that identity, which its next save writes. Nothing
    // of the design changes.
    void becomesAlbum(const QString& recorded);
    // The photographer said the album's file is not the album a record made
    // from its path was made for: it takes an identity of its own (as Save
    // As gives), which its next save writes, so that no record of the other
    // album is taken for its own.
    void becomesAnotherAlbum();
    // A save wrote the album, with `identity`, into `file` (not a copy);
    // the application installs it: records made while no file held the
    // identity are that file's from now on.
    static inline std::function<void(const QString& identity, const QString& file)> identityWritten;
    // The reader and the save: the identity the file the album was just read
    // from or written to (vqp) is known by from its bytes (empty: not known).
    void fileKnownByBytes(const QString& identity);
    // True when the album's file, as last read or written, holds the
    // album's identity.
    bool fileHoldsIdentity() const { return !identity.isEmpty() && identity == m_identityInFile; }
    // The reader: the identity the file holds (empty: none).
    void identityFromFile(const QString& read) { identity = m_identityInFile = read; }
    // The reader and the save: which file on disk vqp was when it was read or
    // written (ProjectFileIdentity::hintOf; empty: not known). The next save
    // over it tells SavedFileLine that the file it writes follows that one.
    void fileOnDisk(const QString& hint);

    // --- Proofing service link
    qint64 GalvoAlbID = -1;
    GalvoAlbIdText galvoAlbumId{GalvoAlbID};
    QString clientemail;
    bool needsGalvoSynch = false;
    bool needsVQPuploaded = false;
    bool wasReordered = false;
    qint64 SpreadSynchIndex = -1;
    std::shared_ptr<HttpCURLSMBS> SynchSocket;
    std::shared_ptr<Approval> approval;
    QString lastclientlogin; // empty: never reported

    // --- Per-document output settings: a record kept with the document,
    // copied from the preferences by applyPrefsThenSupplierRequirements and
    // kept up to date by the output settings pane; never saved in the file.
    QString rtcenterToGutter() const { return mrtcenterToGutter; }
    void setRtcenterToGutter(const QString& v) { mrtcenterToGutter = v; }
    QString rtcenterToTrim() const { return mrtcenterToTrim; }
    void setRtcenterToTrim(const QString& v) { mrtcenterToTrim = v; }
    QString rtColorProfile() const { return mrtColorProfile; }
    void setRtColorProfile(const QString& v) { mrtColorProfile = v; }
    QString rtgutterTrimOn() const { return mrtgutterTrimOn; }
    void setRtgutterTrimOn(const QString& v) { mrtgutterTrimOn = v; }
    QString rtgutterTrimUnits() const { return mrtgutterTrimUnits; }
    void setRtgutterTrimUnits(const QString& v) { mrtgutterTrimUnits = v; }
    QString rtgutterTrimValue() const { return mrtgutterTrimValue; }
    void setRtgutterTrimValue(const QString& v) { mrtgutterTrimValue = v; }
    QString rtsafeGuidesOn() const { return mrtsafeGuidesOn; }
    void setRtsafeGuidesOn(const QString& v) { mrtsafeGuidesOn = v; }
    QString rtsafeGuidesUnits() const { return mrtsafeGuidesUnits; }
    void setRtsafeGuidesUnits(const QString& v) { mrtsafeGuidesUnits = v; }
    QString rtsafeGuidesValue() const { return mrtsafeGuidesValue; }
    void setRtsafeGuidesValue(const QString& v) { mrtsafeGuidesValue = v; }
    QString rtstartrightendleft() const { return mrtstartrightendleft; }
    void setRtstartrightendleft(const QString& v) { mrtstartrightendleft = v; }
    QString rtzeelas() const { return mrtzeelas; }
    void setRtzeelas(const QString& v) { mrtzeelas = v; }
    QString rtzeelasFormat() const { return mrtzeelasFormat; }
    void setRtzeelasFormat(const QString& v) { mrtzeelasFormat = v; }
    bool settingRTs = false;

    // Finds currentSupplier (the catalogue's record for AlbumCompany: an
    // empty record for a company it does not list) and, in it,
    // currentSupplierAlbum (the size named AlbumCompanySize ignoring case, or
    // null). Changes nothing else. Throws NilObjectException while there is
    // no catalogue store.
    void loadSupplierAndSupplierAlbum();

    // Copies the twelve output settings from the preferences, then the
    // spread-count limits of currentSupplierAlbum (kept when there is none).
    void applyPrefsThenSupplierRequirements();

    // --- Names and lists
    // Name with \ / * ? " < > | : , and control characters replaced by "-";
    // never "", "." or ".." and never beginning with a dot, so it can never
    // step out of the folder it is put in.
    QString getSafeProjectName() const;
    void HandleOfflineEvents() {}
    // Sorts in place (ignoring case, then exactly) and drops repeated
    // entries; paths are compared exactly. Returns the same list.
    static QStringList& removeDuplicateStrings(QStringList& list);

    // --- Project file
    // The project file's XML document, as the bytes written to the file.
    // Sorts and de-duplicates Images.
    QByteArray MapProjectToXML();
    // The same document without touching the album's photo list (a sorted
    // copy of it is written); with withShownSpread false, without the index
    // of the spread on show.
    QByteArray documentBytes(bool withShownSpread);
    // The document without the index of the spread on show, and where in
    // it that index stands in the file's bytes (withShownSpreadAt puts it
    // there): a save builds its document once for the file and for the
    // fingerprint of what it wrote.
    struct TwoDocuments {
        QByteArray unshown;
        qsizetype shownAt = 0;
    };
    TwoDocuments documentWithoutShownSpread();
    QByteArray withShownSpreadAt(const TwoDocuments& document) const;
    // The part of the project file that records one spread, as a save would
    // write it now: two designs that give the same bytes are the same to
    // the album's file.
    static QByteArray spreadDocument(Spread& spread);

    // Reads a project file into this (new) document. False when it could
    // not be read whole; lastReadError then says why (and, unless silent,
    // the user has been told). What was read before a fault stays.
    bool LoadProjectFromFile(const QString& file, bool silent);
    // With the settings taken beforehand (see the constructor above); the
    // form above takes them from the preference store on the calling thread.
    bool LoadProjectFromFile(const QString& file, bool silent, const PreferenceValues& settings);
    // The preference store's settings as they stand now (none without a
    // store). On the thread that owns the store: the GUI thread.
    static PreferenceValues settingsNow();
    QString lastReadError;
    // True when the last read found no album in the file at all: it is no
    // XML document, or one without an album element (a picture, a text).
    bool lastReadFoundNoAlbum = false;
    // False for a read that only looks at a file before it is opened: the
    // opening read tells the repairs, so they are told once.
    bool tellRepairs = true;

    // Saves to vqp, asking for a file when it has none (starting beside
    // previousFile for an album opened from its autosave copy). The file is
    // replaced only by a complete new one: a failed write leaves the old
    // file whole, shows "Save error: " with the cause in words and changes
    // nothing else. False when cancelled or not written. With synchGalvo a
    // linked album starts its spread sync before the document is built, and
    // a due revision is uploaded after a successful write; the proofing
    // panel is refreshed after every save while the proofing view is on
    // screen.
    bool save(bool synchGalvo, const QString& previousFile);
    // The folder a save or open dialog for an album starts in: previousFile's
    // while it exists, else the folder of the album opened or saved last,
    // else the documents folder.
    static QString saveFolder(const QString& previousFile);
    // How the last save ended: Cancelled when no file was chosen, Failed
    // when the write failed.
    SaveResult lastSaveResult = SaveResult::Saved;
    bool savefirstwithprompt() { return save(true, QString()); }
    // Save As: the album written to `target` under another name is a new
    // album from then on, linked to no service album, with an identity of
    // its own (when the album had one), so that nothing the program
    // recorded of work for the file it was made from (an upload whose answer
    // was lost, a service album made for it, photos sent) is taken for the
    // copy's; the file it was made from keeps its identity and those
    // records. Under the same name (in another folder, or onto its own file)
    // it stays the album it was: linked to the same service album, with the
    // same identity, as a copy made with the file manager is; what was sent
    // from the old file stays that file's. As save(true, prior). A save that
    // writes nothing leaves the album the one it was.
    bool saveAsNewAlbum(const QString& target, const QString& prior);
    // A save to `target` keeps the album's name (the rule a save renames
    // and unlinks by: the same name ignoring case).
    bool keepsItsNameAt(const QString& target) const;
    // The save that ends a proofing Upload or Sync: save(false, none). With
    // `failure`, a failure to write is not told but put there (its cause in
    // words, once: "the file may not be changed (…)"), for the
    // chain to tell with what it did; so is another file left standing at
    // the album's place. While a quit is under way nothing is asked: another
    // file found at the album's place is left as it is, and that is said
    // (into `failure`, or in a box).
    bool saveAtChainsEnd(QString* failure);
    // The main window's Save As for `album`, while the window shows it; an
    // empty function otherwise. A save that finds another file at the
    // album's place offers it (the album then goes where the photographer
    // chooses, as File › Save As takes it). Installed by the main window.
    static inline std::function<std::function<void()>(FolvaneProject& album)> saveAsOf;
    // Writes the document to "LastAlbum.xml" in the preferences folder; the
    // file's path, or empty after a write error.
    QString saveSpreadXML();

    // Called after every successful write.
    std::function<void()> onSaved;

    // --- Changes the project file does not hold yet
    AlbumChanges changes;
    // A change no undo state records (the album's photo list, its size, its
    // spreads removed or reordered): the album no longer counts as saved for
    // the autosave and the proofing sync.
    void markChanged();
    // Whether closing the album would lose anything: whether its file, saved
    // now, would record anything other than what it recorded when it was
    // last read or written (the spread on show aside, which paging changes).
    // An edit undone again, opening dialogs, paging and selecting are none;
    // a new album nothing was done to has none.
    bool hasUnsavedChanges();
    // What the album holds now counts as what its file holds: after a read,
    // a write, a new album's creation and an answered save question.
    void settleChanges();
    // Makes `change`, one that brings the album in step with what its
    // file's own spread sync did after the file was written (the sync of
    // every spread the file asked for, done): an album that held nothing
    // unsaved before it holds nothing unsaved after it, so no save question
    // follows a save for it. A spread the service numbered anew is no such
    // change: the file does not know it.
    void inStepWithItsSync(const std::function<void()>& change);
    // The same from the document the album would write now, the spread on
    // show left out, as fileFingerprint builds it.
    void settleChangesAs(const QByteArray& unshown);
    // A digest of the project file the album would write now, the spread on
    // show left out; placed on its own size wherever it is asked for.
    QByteArray fileFingerprint();

    // --- Proofing service (carried out by the installed proofing link;
    // without one they do nothing)
    // Asks the service to drop every spread of the album not in the list
    // (the album's spread numbers joined by ","); returns before the reply.
    void cleanupGalvoSpreads(const QString& spreadNumbers);
    // Clears needsVQPuploaded and, for a saved album on the service with an
    // accepted sign-in, posts the saved project file as a new revision.
    void GalvoUploadVQP();
    // For an album on the service: with an accepted sign-in starts sending
    // the spreads one by one (returns before the sending is done); offline,
    // says so and sets needsGalvoSynch.
    void SmartGalvoSynch();
    // One step of the sending: the spread at SpreadSynchIndex, or the end.
    void SynchNextSpread();
    // The reply to one spread sent; goes on with the next.
    void synchSocketDone(HttpCURLSMBS* socket, const QString& reply);

    // --- Design queries
    // A group's layout code whose counts do not add up to its items is
    // replaced by the default layout for that many items, and the user is
    // told which spread was repaired; given repairedSpreads, the spread's
    // name is added there instead (unless it is the last name there: a
    // spread's groups are checked in a row), for one notice covering a
    // whole file (repairNotice). Returns group.
    std::shared_ptr<ZeelGroup> VerifyLayoutCode(const std::shared_ptr<ZeelGroup>& group, const QString& spreadName,
                                                QStringList* repairedSpreads = nullptr);
    // The notice naming the repaired spreads.
    static QString repairNotice(const QStringList& spreadNames);
    // Names of the spreads whose image groups use the image at path (exact
    // comparison: file names are case-sensitive), in spread order.
    QStringList usedImageInDesign(const QString& path) const;
    // The paths of every image the image groups use, the spreads chosen as
    // by usedImageInDesign: for asking of many images at once, in one walk.
    QSet<QString> imagesInDesign() const;
    // The spread open in the editor, examined in place of the stored spread
    // at its Order; the editor installs it. Empty: none.
    static inline std::function<std::shared_ptr<Spread>()> editorCurrentSpread;

private:
    // Which album object this is, told apart from every other of the run
    // (SameAlbum): work that ends later judges by it, never by the address.
    friend class SameAlbum;
    quint64 m_runNumber = SameAlbum::numberForANewAlbum();

    void refreshProofingPanel();
    // What a save does once its new file is in place (vqp): the album known
    // as that file's (its bytes, which file on disk it is) and settled, the
    // sync's upload, the recent list.
    // `files`: which file on disk the one written replaced, and which it is
    // (ProjectFileIdentity::hintOf; empty: not known).
    // `unshown`: the document written, the spread on show left out, where
    // it is what fileFingerprint would build after the write (else empty).
    void afterTheWrite(const QString& bytesIdentity, const std::pair<QString, QString>& files, bool synchGalvo,
                       const QString& previousFile, const QByteArray& unshown = QByteArray());
    // Tells, once for each, of the photos the file just written could not
    // name as they are.
    void tellUnkeptPhotos();

    // The photos already told of by tellUnkeptPhotos while the album is open.
    QSet<QString> m_toldUnkeptPhotos;
    // The identity the album's file holds, as last read or written.
    QString m_identityInFile;
    // The identity the bytes of vqp were known by when it was last read or
    // written, and vqp then.
    QString m_fileBytesIdentity;
    QString m_fileBytesPath;
    // Which file on disk vqp was when last read or written, and vqp then.
    QString m_fileHint;
    QString m_fileHintPath;
    QString* m_saveFailureTo = nullptr;
    // The save leaves another file at the album's place as it is, unasked
    // (saveAtChainsEnd during a quit).
    bool m_leavesAnotherFile = false;
    // What a save is to do about the file standing at `target`, the path the
    // album was last read from or written to (StandingFile): write there as
    // ever, over another file the photographer gave up (Replace It: that
    // file's album is not this one's), nothing (the photographer kept that
    // file, or it is left as it is; said where the save is to tell it), or
    // Save As.
    enum class AtItsPlace { Write, Replace, Kept, SaveAs };
    AtItsPlace askAboutTheFileAt(const QString& target);

    double mWidth = 0;
    double mHeight = 0;
    QString mrtcenterToGutter;
    QString mrtcenterToTrim;
    QString mrtColorProfile;
    QString mrtgutterTrimOn;
    QString mrtgutterTrimUnits;
    QString mrtgutterTrimValue;
    QString mrtsafeGuidesOn;
    QString mrtsafeGuidesUnits;
    QString mrtsafeGuidesValue;
    QString mrtstartrightendleft;
    QString mrtzeelas;
    QString mrtzeelasFormat;
};

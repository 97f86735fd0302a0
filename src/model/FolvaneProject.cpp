#include "model/FolvaneProject.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/SupplierCatalogue.h"
#include "model/LeadingNumber.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "prefs/WorkerSettings.h"
#include "suppliers/SupplierAlbum.h"

#include <QCryptographicHash>
#include <new>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <utility>

GalvoAlbIdText& GalvoAlbIdText::operator=(const QString& text)
{
    const QString trimmed = text.trimmed();
    m_id = trimmed.isEmpty() ? -1 : leadingInteger(trimmed);
    return *this;
}

FolvaneProject::FolvaneProject()
    : Name(QStringLiteral("New Project"))
{
    settleChanges();
}

FolvaneProject::FolvaneProject(const QString& file, bool silent)
    : FolvaneProject(file, silent, settingsNow())
{
}

FolvaneProject::FolvaneProject(const QString& file, bool silent, const PreferenceValues& settings)
{
    if (file.isEmpty()) {
        Name = QStringLiteral("New Project");
        settleChanges();
    } else {
        LoadProjectFromFile(file, silent, settings);
    }
}

PreferenceValues FolvaneProject::settingsNow()
{
    // On a worker, the settings it was handed: the store is the window's.
    return WorkerSettings::now();
}

FolvaneProject::~FolvaneProject() = default;

const QString& FolvaneProject::giveIdentity()
{
    if (!identity.isEmpty())
        return identity;
    if (const QString file = recordsFile(); file != vqp) {
        // The copy holds none: the file it is of was known by its own then.
        if (const ProjectFileIdentity::Held held = ProjectFileIdentity::of(file); !held.knownBy.isEmpty()) {
            identity = held.knownBy;
            return identity;
        }
    }
    if (!m_fileBytesIdentity.isEmpty() && !vqp.isEmpty() && vqp == m_fileBytesPath)
        identity = m_fileBytesIdentity;
    else
        identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return identity;
}

bool FolvaneProject::identityHeldByItsFile() const
{
    const QString file = recordsFile();
    return !file.isEmpty() && ProjectFileIdentity::knownBy(file, identity);
}

void FolvaneProject::fileKnownByBytes(const QString& bytesIdentity)
{
    m_fileBytesIdentity = bytesIdentity;
    m_fileBytesPath = bytesIdentity.isEmpty() ? QString() : vqp;
}

void FolvaneProject::fileOnDisk(const QString& hint)
{
    m_fileHint = hint;
    m_fileHintPath = hint.isEmpty() ? QString() : vqp;
}

void FolvaneProject::becomesAlbum(const QString& recorded)
{
    if (const QString checked = ProjectFileIdentity::checked(recorded); !checked.isEmpty())
        identity = checked;
}

void FolvaneProject::becomesAnotherAlbum()
{
    identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void FolvaneProject::markChanged()
{
    changes.wasSavedNSynched = false;
}

bool FolvaneProject::hasUnsavedChanges()
{
    // Without the memory to compare, the album counts as changed: a quit
    // then asks rather than losing it.
    try {
        return fileFingerprint() != changes.settled;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

void FolvaneProject::settleChanges()
{
    try {
        changes.settled = fileFingerprint();
    } catch (const std::bad_alloc&) {
        changes.settled.clear();
    }
}

void FolvaneProject::inStepWithItsSync(const std::function<void()>& change)
{
    const bool settled = !hasUnsavedChanges();
    change();
    if (settled)
        settleChanges();
}

void FolvaneProject::settleChangesAs(const QByteArray& unshown)
{
    try {
        changes.settled = QCryptographicHash::hash(unshown, QCryptographicHash::Sha256);
    } catch (const std::bad_alloc&) {
        changes.settled.clear();
    }
}

QByteArray FolvaneProject::fileFingerprint()
{
    // The centring flags are measured on this album, whichever album the
    // window shows.
    const OpenAlbum::StandIn own(OpenAlbum::Size{Width(), Height(), Trim, DPI});
    // An identity given since the file was written is no change to the
    // album: the file is measured with the identity it holds.
    struct AsInFile {
        QString& identity;
        QString given;
        AsInFile(QString& id, const QString& inFile) : identity(id), given(std::exchange(id, inFile)) {}
        ~AsInFile() { identity = std::move(given); }
    } asInFile(identity, m_identityInFile);
    return QCryptographicHash::hash(documentBytes(false), QCryptographicHash::Sha256);
}

double FolvaneProject::Width() const { return std::round(mWidth); }
double FolvaneProject::Height() const { return std::round(mHeight); }

void FolvaneProject::loadSupplierAndSupplierAlbum()
{
    const SupplierCatalogue* catalogue = appContext().supplierPrefs;
    if (!catalogue)
        throw NilObjectException(QStringLiteral("The supplier catalogue is not loaded."));
    currentSupplier = catalogue->getSupplier(AlbumCompany);
    if (currentSupplier)
        currentSupplierAlbum = currentSupplier->getSupplierAlbum(AlbumCompanySize);
}

void FolvaneProject::applyPrefsThenSupplierRequirements()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    settingRTs = true;
    const auto pref = [prefs](const char* key) { return prefs->getValue(QLatin1String(key)).toString(); };
    mrtcenterToGutter = pref("centerToGutter");
    mrtcenterToTrim = pref("centerToTrim");
    mrtColorProfile = pref("ColorProfile");
    mrtgutterTrimOn = pref("gutterTrimOn");
    mrtgutterTrimUnits = pref("gutterTrimUnits");
    mrtgutterTrimValue = pref("gutterTrimValue");
    mrtsafeGuidesOn = pref("safeGuidesOn");
    mrtsafeGuidesUnits = pref("safeGuidesUnits");
    mrtsafeGuidesValue = pref("safeGuidesValue");
    mrtstartrightendleft = pref("startrightendleft");
    mrtzeelas = pref("zeelas");
    mrtzeelasFormat = pref("zeelasFormat");
    settingRTs = false;
    if (!currentSupplierAlbum)
        return;
    minSpreadCount = currentSupplierAlbum->minSpreadCount;
    maxSpreadCount = currentSupplierAlbum->maxSpreadCount;
}

QString FolvaneProject::getSafeProjectName() const
{
    static const QString unsafe = QStringLiteral("\\/*?\"<>|:,");
    QString safe = Name;
    for (QChar& c : safe)
        if (unsafe.contains(c) || c.category() == QChar::Other_Control)
            c = u'-';
    // A leading dot would hide the file, and "." / ".." name folders.
    if (safe.startsWith(u'.'))
        safe[0] = u'-';
    if (safe.trimmed().isEmpty())
        safe = QStringLiteral("Untitled");
    return safe;
}

QStringList& FolvaneProject::removeDuplicateStrings(QStringList& list)
{
    // File names are case-sensitive here: "A.jpg" and "a.jpg" are two
    // images. The order ignores case first so the list reads naturally; the
    // exact comparison after it makes the order total, so a list read back
    // from a file sorts to the same order again.
    const auto before = [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
    };
    // A save sorts the album's list and then copies of it: a list each of
    // whose names comes before the next is already as sorting leaves it
    // (thousands of paths compared without case cost a save of a large
    // album a good part of its time).
    const auto outOfOrder = std::adjacent_find(list.cbegin(), list.cend(),
                                               [&before](const QString& a, const QString& b) { return !before(a, b); });
    if (outOfOrder == list.cend())
        return list;
    std::sort(list.begin(), list.end(), before);
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

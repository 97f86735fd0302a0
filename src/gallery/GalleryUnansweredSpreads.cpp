#include "gallery/GalleryUnansweredSpreads.h"

#include "model/ProjectFileIdentity.h"
#include "model/SavedFileLine.h"
#include "prefs/UnansweredRecords.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString kKind = QStringLiteral("gallery");
// Where an earlier version kept these records.
const QString kPreferenceKey = QStringLiteral("GalleryUnansweredSpreads");

struct Record {
    QString album;       // the album's identity
    QString projectFile; // an earlier version's record: the album's project file
    QString sentFrom;    // the project file uploaded from; empty: not told (older, or never saved)
    QString place;
    QList<int> spreads;
    QList<int> went; // taken by the run that left `spreads`, and by the runs since
    // Made while no album file held the identity (GalleryUnansweredSpreads::
    // HeldByNoFile): what tells the photographer of it once that album has
    // gone.
    std::optional<GalleryUnansweredSpreads::HeldByNoFile> heldByNoFile;
    // Which file on disk `sentFrom` was (ProjectFileIdentity::hintOf): the
    // file moved elsewhere is still that one; empty: not known.
    QString sentFromFile;
    // The digest of the picture sent, by spread (of `spreads` and `went`);
    // none for a spread an earlier version recorded.
    QHash<int, QString> pictures;
    int runs = 0;         // the runs that sent spreads into the record
    int albumSpreads = 0; // the album's spread count at the last of them; 0: not known
    QString size;         // its picture size; empty: not known
    // When the record was made (UTC); not known in an earlier record.
    QDateTime made;
    // Other files of the album (as records name them) whose runs sent
    // spreads to the place since: what did not go from this file may be
    // there from them.
    QStringList sentSince;
};

// A digest as GallerySpreadExport::digestOf gives it: 64 hex digits.
bool isDigest(const QString& text)
{
    return text.size() == 64
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

QHash<int, QString> picturesOf(const QJsonValue& value, const QList<int>& spreads, const QList<int>& went)
{
    QHash<int, QString> pictures;
    const QJsonObject all = value.toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        bool number = false;
        const int k = it.key().toInt(&number);
        const QString digest = it.value().toString();
        if (number && (spreads.contains(k) || went.contains(k)) && isDigest(digest))
            pictures.insert(k, digest);
    }
    return pictures;
}

QJsonObject objectOf(const QHash<int, QString>& pictures)
{
    QJsonObject o;
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        o.insert(QString::number(it.key()), it.value());
    return o;
}

QList<int> numbersOf(const QJsonValue& value)
{
    QList<int> numbers;
    for (const QJsonValue& k : value.toArray())
        if (k.toInt(-1) >= 0 && !numbers.contains(k.toInt()))
            numbers << k.toInt();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QJsonArray arrayOf(const QList<int>& numbers)
{
    QJsonArray array;
    for (int k : numbers)
        array << k;
    return array;
}

void addFrom(const QJsonArray& all, QList<Record>& out)
{
    for (const QJsonValue& v : all) {
        const QJsonObject o = v.toObject();
        Record r{o.value(QLatin1String("album")).toString(), o.value(QLatin1String("projectFile")).toString(),
                 o.value(QLatin1String("sentFrom")).toString(), o.value(QLatin1String("place")).toString(),
                 numbersOf(o.value(QLatin1String("spreads"))), numbersOf(o.value(QLatin1String("went"))), {},
                 o.value(QLatin1String("sentFromFile")).toString(), {}, 0, 0, {},
                 QDateTime::fromString(o.value(QLatin1String("made")).toString(), Qt::ISODate)};
        r.pictures = picturesOf(o.value(QLatin1String("pictures")), r.spreads, r.went);
        r.runs = std::max(0, o.value(QLatin1String("runs")).toInt());
        r.albumSpreads = std::max(0, o.value(QLatin1String("albumSpreads")).toInt());
        r.size = o.value(QLatin1String("size")).toString();
        for (const QJsonValue& since : o.value(QLatin1String("sentSince")).toArray())
            if (!since.toString().isEmpty() && !r.sentSince.contains(since.toString()))
                r.sentSince << since.toString();
        if (const QJsonValue noFile = o.value(QLatin1String("heldByNoFile")); noFile.isObject() && !r.album.isEmpty())
            r.heldByNoFile = GalleryUnansweredSpreads::HeldByNoFile{
                noFile.toObject().value(QLatin1String("albumName")).toString(),
                noFile.toObject().value(QLatin1String("gallery")).toString()};
        if ((!r.album.isEmpty() || !r.projectFile.isEmpty()) && (!r.spreads.isEmpty() || !r.went.isEmpty()))
            out << r;
    }
}

QList<Record> recordsOf(const UnansweredRecords::Stored& stored)
{
    QList<Record> out;
    addFrom(stored.value.toArray(), out);
    if (!stored.fromPreferences.isEmpty())
        addFrom(QJsonDocument::fromJson(stored.fromPreferences.toUtf8()).array(), out);
    return out;
}

QJsonValue valueOf(const QList<Record>& records)
{
    QJsonArray all;
    for (const Record& r : records) {
        if (r.spreads.isEmpty() && r.went.isEmpty())
            continue;
        QJsonObject o{{QStringLiteral("place"), r.place}, {QStringLiteral("spreads"), arrayOf(r.spreads)}};
        if (!r.went.isEmpty())
            o.insert(QStringLiteral("went"), arrayOf(r.went));
        if (!r.pictures.isEmpty())
            o.insert(QStringLiteral("pictures"), objectOf(r.pictures));
        if (r.runs > 0)
            o.insert(QStringLiteral("runs"), r.runs);
        if (r.albumSpreads > 0)
            o.insert(QStringLiteral("albumSpreads"), r.albumSpreads);
        if (!r.size.isEmpty())
            o.insert(QStringLiteral("size"), r.size);
        if (!r.album.isEmpty()) {
            o.insert(QStringLiteral("album"), r.album);
            if (!r.sentFrom.isEmpty())
                o.insert(QStringLiteral("sentFrom"), r.sentFrom);
            if (!r.sentFromFile.isEmpty())
                o.insert(QStringLiteral("sentFromFile"), r.sentFromFile);
            if (!r.sentSince.isEmpty())
                o.insert(QStringLiteral("sentSince"), QJsonArray::fromStringList(r.sentSince));
            if (r.made.isValid())
                o.insert(QStringLiteral("made"), r.made.toUTC().toString(Qt::ISODate));
            if (r.heldByNoFile)
                o.insert(QStringLiteral("heldByNoFile"),
                         QJsonObject{{QStringLiteral("albumName"), r.heldByNoFile->albumName},
                                     {QStringLiteral("gallery"), r.heldByNoFile->gallery}});
        } else {
            o.insert(QStringLiteral("projectFile"), r.projectFile);
        }
        all << o;
    }
    return all.isEmpty() ? QJsonValue() : QJsonValue(all);
}

bool change(const std::function<void(QList<Record>&)>& edit, QString* problem = nullptr)
{
    return UnansweredRecords::change(
        kKind,
        [&](const UnansweredRecords::Stored& stored) {
            QList<Record> records = recordsOf(stored);
            edit(records);
            return valueOf(records);
        },
        kPreferenceKey, problem);
}

// The album file a record is made for, as the record names it: the file
// opened, its links followed (ProjectFileIdentity::pathKey, as every record
// of a file keeps it), so that a link pointed later at another copy of the
// album does not take this file's records with it. A record an earlier
// version made names the path as it was opened, and is matched by that.
struct FileNamed {
    explicit FileNamed(const QString& opened) : opened(opened), key(ProjectFileIdentity::pathKey(opened)) {}
    bool names(const QString& recorded) const { return !recorded.isEmpty() && (recorded == key || recorded == opened); }
    QString opened;
    QString key; // what a record made now names
};

// The record is the album's as uploaded from `file` (adopt has taken those
// of the file under another path or moved here): one that names no file is
// the identity's.
bool isFrom(const Record& r, const QString& album, const FileNamed& file)
{
    return !album.isEmpty() && r.album == album && (r.sentFrom.isEmpty() || file.names(r.sentFrom));
}

// The album's record for the place as uploaded from `file`, made when
// missing (`heldByNoFile`: while no album file holds the identity); one
// that named no file, or named it as an earlier version did, is this
// file's from now, by its key.
// `fileOnDisk`: which file on disk it is (hintOf), when known.
Record& recordFor(QList<Record>& records, const QString& album, const FileNamed& file, const QString& place,
                  const QString& fileOnDisk,
                  const std::optional<GalleryUnansweredSpreads::HeldByNoFile>& heldByNoFile = std::nullopt)
{
    const auto found = [&](Record& r) -> Record& {
        r.sentFrom = file.key;
        if (!fileOnDisk.isEmpty())
            r.sentFromFile = fileOnDisk;
        return r;
    };
    for (Record& r : records)
        if (!album.isEmpty() && r.album == album && r.place == place && file.names(r.sentFrom))
            return found(r);
    for (Record& r : records)
        if (isFrom(r, album, file) && r.place == place)
            return found(r);
    records << Record{album, QString(), file.key, place, {}, {}, heldByNoFile, fileOnDisk, {}, 0, 0, {},
                      QDateTime::currentDateTimeUtc()};
    return records.last();
}

void addSorted(QList<int>& into, const QList<int>& numbers)
{
    for (int k : numbers)
        if (!into.contains(k))
            into << k;
    std::sort(into.begin(), into.end());
}

} // namespace

namespace GalleryUnansweredSpreads {

QList<int> spreads(const QString& album, const QString& projectFile, const QString& place)
{
    QList<int> out;
    const FileNamed file(projectFile);
    for (const Record& r : recordsOf(UnansweredRecords::read(kKind, kPreferenceKey))) {
        const bool mine = r.album.isEmpty() ? !projectFile.isEmpty() && r.projectFile == projectFile
                                            : isFrom(r, album, file);
        if (!mine || r.place != place)
            continue;
        for (int k : r.spreads)
            if (!out.contains(k))
                out << k;
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool namesAlbum(const QString& album)
{
    if (album.isEmpty())
        return false;
    const QList<Record> all = recordsOf(UnansweredRecords::read(kKind, kPreferenceKey));
    return std::any_of(all.begin(), all.end(), [&](const Record& r) { return r.album == album; });
}

bool sending(const QString& album, const QString& projectFile, const QString& place, const Sending& sent,
             bool* before, QString* problem, const std::optional<HeldByNoFile>& heldByNoFile)
{
    bool was = false;
    const FileNamed file(projectFile);
    const QString fileOnDisk = SavedFileLine::watch(ProjectFileIdentity::hintOf(projectFile));
    const int k = sent.spread;
    const bool written = change(
        [&](QList<Record>& records) {
            Record& r = recordFor(records, album, file, place, fileOnDisk, heldByNoFile);
            // What earlier runs took stays: a run of some spreads sends
            // none of them, and a run of every spread learns of each again.
            if (sent.firstOfRun) {
                ++r.runs;
                r.albumSpreads = sent.albumSpreads;
                r.size = sent.size;
                // The records other files of the album keep of the place
                // learn that this file sends there now.
                for (Record& other : records)
                    if (other.album == album && other.place == place && !other.sentFrom.isEmpty()
                        && !file.names(other.sentFrom) && !other.sentSince.contains(file.key))
                        other.sentSince << file.key;
            }
            was = r.spreads.contains(k);
            if (r.went.contains(k)) {
                // That very picture is there: nothing more may be.
                if (!sent.picture.isEmpty() && r.pictures.value(k) == sent.picture)
                    return;
                // Another picture of the spread (the album changed, and the
                // photographer sends every spread): the record follows the
                // spread as it is now.
                r.went.removeAll(k);
                r.pictures.remove(k);
            }
            if (!was) {
                r.spreads << k;
                std::sort(r.spreads.begin(), r.spreads.end());
                // A spread an earlier run left keeps the picture it sent
                // until this one's answer tells.
                if (!sent.picture.isEmpty())
                    r.pictures.insert(k, sent.picture);
            }
        },
        problem);
    if (before)
        *before = was;
    return written;
}

void answered(const QString& album, const QString& projectFile, const QString& place, int spread,
              const QString& picture, Told told, bool recordedBefore)
{
    // What an earlier run left stays until the spread is known to be there.
    if (told == Told::NotTaken && recordedBefore)
        return;
    const FileNamed file(projectFile);
    const auto mine = [&](const Record& r) { return isFrom(r, album, file) && r.place == place; };
    if (told == Told::Untold) {
        // This picture may be there now: it is what the record knows the
        // spread by (a lost answer to a spread an earlier run left too).
        const QList<Record> all = recordsOf(UnansweredRecords::read(kKind, kPreferenceKey));
        const auto stale = [&](const Record& r) {
            return mine(r) && r.spreads.contains(spread) && !picture.isEmpty() && r.pictures.value(spread) != picture;
        };
        if (std::any_of(all.begin(), all.end(), stale))
            change([&](QList<Record>& records) {
                for (Record& r : records)
                    if (stale(r))
                        r.pictures.insert(spread, picture);
            });
        return;
    }
    change([&](QList<Record>& records) {
        for (Record& r : records)
            if (mine(r)) {
                r.spreads.removeAll(spread);
                if (told == Told::Taken) {
                    if (!r.went.contains(spread)) {
                        r.went << spread;
                        std::sort(r.went.begin(), r.went.end());
                    }
                    if (!picture.isEmpty())
                        r.pictures.insert(spread, picture);
                    else
                        r.pictures.remove(spread);
                } else if (!r.went.contains(spread)) {
                    r.pictures.remove(spread);
                }
            }
    });
}

QList<int> went(const QString& album, const QString& projectFile, const QString& place)
{
    QList<int> out;
    const FileNamed file(projectFile);
    for (const Record& r : recordsOf(UnansweredRecords::read(kKind, kPreferenceKey)))
        if (isFrom(r, album, file) && r.place == place)
            addSorted(out, r.went);
    return out;
}

void runEnded(const QString& album, const QString& projectFile, const QString& place)
{
    const QList<Record> all = recordsOf(UnansweredRecords::read(kKind, kPreferenceKey));
    const FileNamed file(projectFile);
    const auto done = [&](const Record& r) {
        return isFrom(r, album, file) && r.place == place && r.spreads.isEmpty() && !r.went.isEmpty();
    };
    if (std::any_of(all.begin(), all.end(), done))
        change([&](QList<Record>& records) { records.removeIf(done); });
}

void adopt(const QString& album, const QString& projectFile)
{
    if (album.isEmpty() || projectFile.isEmpty())
        return;
    const QList<Record> all = recordsOf(UnansweredRecords::read(kKind, kPreferenceKey));
    const FileNamed file(projectFile);
    // Which other files' records are this file's, decided before the change
    // (reading those files is no work for the lock of every record).
    QSet<QString> fromHere;
    bool legacy = false;
    for (const Record& r : all) {
        if (r.album.isEmpty() && r.projectFile == projectFile)
            legacy = true;
        else if (r.album == album && !r.sentFrom.isEmpty() && !file.names(r.sentFrom)
                 && !fromHere.contains(r.sentFrom)
                 && ProjectFileIdentity::isRecordedFrom(projectFile, album, r.sentFrom, r.sentFromFile))
            fromHere.insert(r.sentFrom);
    }
    if (!legacy && fromHere.isEmpty())
        return;
    const QString fileOnDisk = ProjectFileIdentity::hintOf(projectFile);
    change([&](QList<Record>& records) {
        const auto taken = [&](const Record& r) {
            return (r.album.isEmpty() && r.projectFile == projectFile)
                   || (r.album == album && fromHere.contains(r.sentFrom));
        };
        QList<Record> moving;
        for (const Record& r : std::as_const(records))
            if (taken(r))
                moving << r;
        records.removeIf(taken);
        for (const Record& old : std::as_const(moving)) {
            Record& mine = recordFor(records, album, file, old.place, fileOnDisk);
            addSorted(mine.spreads, old.spreads);
            addSorted(mine.went, old.went);
            mine.went.removeIf([&](int k) { return mine.spreads.contains(k); });
            for (auto it = old.pictures.begin(); it != old.pictures.end(); ++it)
                if (!mine.pictures.contains(it.key()))
                    mine.pictures.insert(it.key(), it.value());
            for (const QString& since : old.sentSince)
                if (!file.names(since) && !mine.sentSince.contains(since))
                    mine.sentSince << since;
            if (mine.runs == 0) {
                mine.albumSpreads = old.albumSpreads;
                mine.size = old.size;
            }
            mine.runs = std::max(mine.runs, old.runs);
        }
    });
}

LookUp lookUp(const QString& album, const QString& projectFile, const QString& place)
{
    adopt(album, projectFile);
    LookUp found;
    found.spreads = spreads(album, projectFile, place);
    found.went = went(album, projectFile, place);
    {
        const FileNamed file(projectFile);
        for (const Record& r : recordsOf(UnansweredRecords::read(kKind, kPreferenceKey))) {
            if (!isFrom(r, album, file) || r.place != place)
                continue;
            // The record of the file itself comes before one that names
            // no file.
            const bool named = !r.sentFrom.isEmpty();
            for (auto it = r.pictures.begin(); it != r.pictures.end(); ++it)
                if (named || !found.pictures.contains(it.key()))
                    found.pictures.insert(it.key(), it.value());
            if (r.runs > 0 && (named || found.runs == 0)) {
                found.albumSpreads = r.albumSpreads;
                found.size = r.size;
            }
            found.runs = std::max(found.runs, r.runs);
            for (const QString& since : r.sentSince)
                if (!file.names(since) && !found.sentSince.contains(since))
                    found.sentSince << since;
        }
    }
    if (album.isEmpty() || projectFile.isEmpty())
        return found;
    found.heldByItsFile = ProjectFileIdentity::knownBy(projectFile, album);
    // What other files of this album sent there that this file cannot
    // claim: the file sent from holds the album still (this file is another
    // copy of it), or no file holding it now claims it (this file may be a
    // copy of it). A run that never ended leaves what it took alone.
    using ProjectFileIdentity::Whose;
    QHash<QString, Whose> whoseIs;
    const FileNamed file(projectFile);
    for (const Record& r : recordsOf(UnansweredRecords::read(kKind, kPreferenceKey))) {
        if (r.album != album || r.place != place || r.sentFrom.isEmpty() || file.names(r.sentFrom)
            || (r.spreads.isEmpty() && r.went.isEmpty()))
            continue;
        auto known = whoseIs.constFind(r.sentFrom);
        if (known == whoseIs.constEnd())
            known = whoseIs.insert(r.sentFrom,
                                   ProjectFileIdentity::whose(projectFile, album, {album, r.sentFrom, r.sentFromFile}));
        if (*known != Whose::CopyOf && *known != Whose::AnotherCopys)
            continue;
        auto other = std::find_if(found.elsewhere.begin(), found.elsewhere.end(),
                                  [&](const Elsewhere& e) { return e.sentFrom == r.sentFrom; });
        if (other == found.elsewhere.end()) {
            const Elsewhere::Why why = *known == Whose::AnotherCopys         ? Elsewhere::Why::HoldsItToo
                                       : !QFileInfo::exists(r.sentFrom)              ? Elsewhere::Why::Gone
                                       : ProjectFileIdentity::outOfReach(r.sentFrom) ? Elsewhere::Why::OutOfReach
                                                                                    : Elsewhere::Why::HoldsAnother;
            found.elsewhere << Elsewhere{r.sentFrom, {}, {}, 0, why};
            other = found.elsewhere.end() - 1;
        }
        addSorted(other->spreads, r.spreads);
        addSorted(other->went, r.went);
        other->went.removeIf([&](int k) { return other->spreads.contains(k); });
        other->albumSpreads = std::max(other->albumSpreads, r.albumSpreads);
    }
    return found;
}

void albumWritten(const QString& album, const QString& projectFile)
{
    if (album.isEmpty() || projectFile.isEmpty())
        return;
    const QList<Record> all = recordsOf(UnansweredRecords::read(kKind, kPreferenceKey));
    const auto heldNow = [&](const Record& r) { return r.album == album && r.heldByNoFile; };
    if (std::none_of(all.begin(), all.end(), heldNow))
        return;
    change([&](QList<Record>& records) {
        for (Record& r : records)
            if (heldNow(r)) {
                r.heldByNoFile.reset();
                if (r.sentFrom.isEmpty())
                    r.sentFrom = ProjectFileIdentity::pathKey(projectFile);
            }
    });
}

QList<Forgotten> forgetHeldByNoFile(const std::function<bool(const QString& album, const QString& sentFrom)>& keep)
{
    const auto whose = [](const Record& r) { return r.album + QLatin1Char('\n') + r.sentFrom; };
    // Decided before the change: the question may read files.
    QSet<QString> going, kept;
    for (const Record& r : recordsOf(UnansweredRecords::read(kKind, kPreferenceKey)))
        if (r.heldByNoFile && !going.contains(whose(r)) && !kept.contains(whose(r)))
            (keep && keep(r.album, r.sentFrom) ? kept : going).insert(whose(r));
    if (going.isEmpty())
        return {};
    const auto gone = [&](const Record& r) { return r.heldByNoFile && going.contains(whose(r)); };
    QList<Forgotten> forgotten;
    const bool written = change([&](QList<Record>& records) {
        forgotten.clear();
        for (const Record& r : std::as_const(records))
            if (gone(r) && !r.spreads.isEmpty())
                forgotten << Forgotten{r.sentFrom, r.place, *r.heldByNoFile, r.spreads};
        records.removeIf(gone);
    });
    return written ? forgotten : QList<Forgotten>();
}

QList<Unproven> unproven(const QString& album, const QString& projectFile, const QString& place)
{
    using ProjectFileIdentity::Whose;
    QList<Unproven> found;
    if (album.isEmpty() || projectFile.isEmpty())
        return found;
    const FileNamed file(projectFile);
    for (const Record& r : recordsOf(UnansweredRecords::read(kKind, kPreferenceKey))) {
        if (r.album.isEmpty() || r.sentFrom.isEmpty() || r.place != place || (r.spreads.isEmpty() && r.went.isEmpty()))
            continue;
        // Only another album's record made from this path, or this album's
        // made from another: what adopt and lookUp leave unasked.
        if ((r.album == album) == file.names(r.sentFrom))
            continue;
        const ProjectFileIdentity::Recorded record{r.album, r.sentFrom, r.sentFromFile};
        const Whose whose = ProjectFileIdentity::whose(projectFile, album, record);
        // Another album's record from this path that the photographer said
        // is this file's comes too: the album takes its identity again.
        if (whose == Whose::OtherAlbumHere || whose == Whose::BothThere
            || (whose == Whose::ThisFile && r.album != album))
            found << Unproven{record, whose, r.spreads, r.went, r.made};
    }
    return found;
}

void clear()
{
    UnansweredRecords::change(kKind, [](const UnansweredRecords::Stored&) { return QJsonValue(); }, kPreferenceKey);
}

} // namespace GalleryUnansweredSpreads

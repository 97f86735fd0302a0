#include "proofing/UnansweredWork.h"

#include "model/ProjectFileIdentity.h"
#include "prefs/UnansweredRecords.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

const QString kKind = QStringLiteral("galvo");
// Where an earlier version kept these records.
const QString kPreferenceKey = QStringLiteral("GalvoUnansweredWork");
const QString kTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct MailRecord {
    QString message;   // the digest of the message; empty: an earlier version's record
    QString recipient; // lower case, trimmed
};

struct Records {
    QList<UnansweredWork::AlbumInsert> inserts;
    QList<MailRecord> mails;
    QStringList resets; // addresses, lower case
};

// Resets asked for in this run whose answer has not been judged yet.
QSet<QString>& resetsOut()
{
    static QSet<QString> out;
    return out;
}

QString folded(const QString& address) { return address.trimmed().toLower(); }

QString messageDigest(const UnansweredWork::Mail& mail)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {folded(mail.to), mail.subject, mail.body}) {
        const QByteArray bytes = part.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

UnansweredWork::AlbumInsert insertFrom(const QJsonObject& o)
{
    UnansweredWork::AlbumInsert insert;
    insert.album = o.value(QLatin1String("album")).toString();
    insert.projectFile = o.value(QLatin1String("projectFile")).toString();
    insert.sentFrom = o.value(QLatin1String("sentFrom")).toString();
    insert.albumName = o.value(QLatin1String("albumName")).toString();
    insert.client.name = o.value(QLatin1String("clientName")).toString();
    insert.client.email = o.value(QLatin1String("clientEmail")).toString();
    insert.sentUtc = QDateTime::fromString(o.value(QLatin1String("sentUTC")).toString(), kTimeForm);
    insert.sentUtc.setTimeSpec(Qt::UTC);
    for (const QJsonValue& id : o.value(QLatin1String("heldBefore")).toArray())
        insert.heldBefore << id.toInteger();
    insert.listedBefore = o.value(QLatin1String("listedBefore")).toBool();
    insert.made = std::max<qint64>(0, o.value(QLatin1String("madeAlbumId")).toInteger());
    return insert;
}

void addFrom(const QJsonObject& stored, Records& r)
{
    for (const QJsonValue& v : stored.value(QLatin1String("albumInserts")).toArray()) {
        const UnansweredWork::AlbumInsert insert = insertFrom(v.toObject());
        if (!insert.album.isEmpty() || !insert.projectFile.isEmpty())
            r.inserts << insert;
    }
    for (const QJsonValue& v : stored.value(QLatin1String("mails")).toArray()) {
        // An earlier version kept the recipient alone, as a text.
        MailRecord mail = v.isString() ? MailRecord{QString(), folded(v.toString())}
                                       : MailRecord{v.toObject().value(QLatin1String("message")).toString(),
                                                    folded(v.toObject().value(QLatin1String("to")).toString())};
        if (!mail.recipient.isEmpty())
            r.mails << mail;
    }
    for (const QJsonValue& v : stored.value(QLatin1String("resets")).toArray())
        if (!v.toString().trimmed().isEmpty() && !r.resets.contains(folded(v.toString())))
            r.resets << folded(v.toString());
}

Records recordsOf(const UnansweredRecords::Stored& stored)
{
    Records r;
    addFrom(stored.value.toObject(), r);
    if (!stored.fromPreferences.isEmpty())
        addFrom(QJsonDocument::fromJson(stored.fromPreferences.toUtf8()).object(), r);
    return r;
}

QJsonValue valueOf(const Records& r)
{
    if (r.inserts.isEmpty() && r.mails.isEmpty() && r.resets.isEmpty())
        return QJsonValue();
    QJsonArray inserts;
    for (const UnansweredWork::AlbumInsert& insert : r.inserts) {
        QJsonArray held;
        for (const qint64 id : insert.heldBefore)
            held << id;
        QJsonObject o{
            {QStringLiteral("albumName"), insert.albumName},
            {QStringLiteral("clientName"), insert.client.name},
            {QStringLiteral("clientEmail"), insert.client.email},
            {QStringLiteral("sentUTC"), insert.sentUtc.isValid() ? insert.sentUtc.toUTC().toString(kTimeForm) : QString()},
            {QStringLiteral("heldBefore"), held},
            {QStringLiteral("listedBefore"), insert.listedBefore},
        };
        if (!insert.sentFrom.isEmpty())
            o.insert(QStringLiteral("sentFrom"), insert.sentFrom);
        if (insert.made > 0)
            o.insert(QStringLiteral("madeAlbumId"), insert.made);
        if (!insert.album.isEmpty())
            o.insert(QStringLiteral("album"), insert.album);
        else
            o.insert(QStringLiteral("projectFile"), insert.projectFile);
        inserts << o;
    }
    QJsonArray mails;
    for (const MailRecord& mail : r.mails)
        mails << (mail.message.isEmpty() ? QJsonValue(mail.recipient)
                                         : QJsonValue(QJsonObject{{QStringLiteral("message"), mail.message},
                                                                  {QStringLiteral("to"), mail.recipient}}));
    return QJsonObject{
        {QStringLiteral("albumInserts"), inserts},
        {QStringLiteral("mails"), mails},
        {QStringLiteral("resets"), QJsonArray::fromStringList(r.resets)},
    };
}

Records read() { return recordsOf(UnansweredRecords::read(kKind, kPreferenceKey)); }

// Changes the records; false (and why) when they could not be written.
bool change(const std::function<void(Records&)>& edit, QString* problem = nullptr)
{
    return UnansweredRecords::change(
        kKind,
        [&](const UnansweredRecords::Stored& stored) {
            Records r = recordsOf(stored);
            edit(r);
            return valueOf(r);
        },
        kPreferenceKey, problem);
}

bool sameClient(const UnansweredWork::AlbumInsert& insert, const QString& clientEmail)
{
    return clientEmail.isEmpty() || folded(insert.client.email) == folded(clientEmail);
}

// Two records of one album for one client are one record unless both say
// they were sent from different files.
bool sameSender(const QString& a, const QString& b)
{
    return a.isEmpty() || b.isEmpty() || ProjectFileIdentity::sameFile(a, b);
}

bool isFor(const UnansweredWork::AlbumInsert& insert, const QString& album, const QString& projectFile)
{
    if (!insert.album.isEmpty())
        return !album.isEmpty() && insert.album == album;
    return !projectFile.isEmpty() && insert.projectFile == projectFile;
}

} // namespace

namespace UnansweredWork {

bool albumInsertSending(const AlbumInsert& insert, QString* problem)
{
    return change(
        [&](Records& r) {
            r.inserts.removeIf([&](const AlbumInsert& i) {
                return (isFor(i, insert.album, QString()) && sameClient(i, insert.client.email)
                        && sameSender(i.sentFrom, insert.sentFrom))
                       || isFor(i, QString(), insert.projectFile);
            });
            AlbumInsert kept = insert;
            kept.projectFile.clear(); // the album is known by its identity from now on
            // The file opened, not the link that led there: pointed later at
            // another copy, the link leads to another file.
            kept.sentFrom = ProjectFileIdentity::pathKey(insert.sentFrom);
            r.inserts << kept;
        },
        problem);
}

std::optional<AlbumInsert> albumInsert(const QString& album, const QString& projectFile, const QString& clientEmail)
{
    const Records r = read();
    if (!projectFile.isEmpty())
        for (const AlbumInsert& insert : r.inserts)
            if (isFor(insert, album, QString()) && sameClient(insert, clientEmail)
                && ProjectFileIdentity::sameFile(insert.sentFrom, projectFile))
                return insert;
    for (const AlbumInsert& insert : r.inserts)
        if (isFor(insert, album, QString()) && sameClient(insert, clientEmail))
            return insert;
    for (const AlbumInsert& insert : r.inserts)
        if (isFor(insert, album, QString()))
            return insert;
    // An earlier version's record, by the file it was made for.
    for (const AlbumInsert& insert : r.inserts)
        if (isFor(insert, QString(), projectFile))
            return insert;
    return std::nullopt;
}

QList<AlbumInsert> albumInserts() { return read().inserts; }

void albumInsertSettled(const QString& album, const QString& projectFile, const QString& clientEmail,
                        const QString& sentFrom)
{
    const Records r = read();
    const auto mine = [&](const AlbumInsert& i) {
        return (isFor(i, album, QString()) && sameClient(i, clientEmail)
                && (sentFrom.isEmpty() || sameSender(i.sentFrom, sentFrom)))
               || isFor(i, QString(), projectFile);
    };
    if (std::any_of(r.inserts.begin(), r.inserts.end(), mine))
        change([&](Records& records) { records.inserts.removeIf(mine); });
}

bool albumInsertMade(const QString& album, const QString& clientEmail, qint64 albumId, QString* problem,
                     const QString& sentFrom)
{
    if (album.isEmpty() || albumId <= 0)
        return false;
    bool found = false;
    const bool written = change(
        [&](Records& r) {
            for (AlbumInsert& insert : r.inserts)
                if (isFor(insert, album, QString()) && sameClient(insert, clientEmail)
                    && sameSender(insert.sentFrom, sentFrom)) {
                    insert.made = albumId;
                    found = true;
                    return;
                }
        },
        problem);
    return written && found;
}

void albumLinkWritten(const QString& album, qint64 albumId)
{
    if (album.isEmpty() || albumId <= 0)
        return;
    const auto linked = [&](const AlbumInsert& i) { return isFor(i, album, QString()) && i.made == albumId; };
    const Records r = read();
    if (std::any_of(r.inserts.begin(), r.inserts.end(), linked))
        change([&](Records& records) { records.inserts.removeIf(linked); });
}

void albumInsertAdopted(const QString& album, const QString& projectFile)
{
    if (album.isEmpty() || projectFile.isEmpty())
        return;
    const Records r = read();
    const auto earlier = [&](const AlbumInsert& i) { return i.album.isEmpty() && i.projectFile == projectFile; };
    if (std::none_of(r.inserts.begin(), r.inserts.end(), earlier))
        return;
    change([&](Records& records) {
        const bool own = std::any_of(records.inserts.begin(), records.inserts.end(),
                                     [&](const AlbumInsert& i) { return i.album == album; });
        for (AlbumInsert& insert : records.inserts)
            if (earlier(insert) && !own) {
                insert.album = album;
                insert.projectFile.clear();
                return;
            }
    });
}

bool mailSending(const Mail& mail, QString* problem)
{
    const QString message = messageDigest(mail);
    return change(
        [&](Records& r) {
            for (const MailRecord& kept : r.mails)
                if (kept.message == message)
                    return;
            r.mails << MailRecord{message, folded(mail.to)};
        },
        problem);
}

bool mailMayHaveGone(const Mail& mail)
{
    const QString message = messageDigest(mail);
    const QString recipient = folded(mail.to);
    for (const MailRecord& kept : read().mails)
        if (kept.message.isEmpty() ? kept.recipient == recipient : kept.message == message)
            return true;
    return false;
}

void mailSettled(const Mail& mail)
{
    const QString message = messageDigest(mail);
    const QString recipient = folded(mail.to);
    const auto mine = [&](const MailRecord& kept) {
        return kept.message.isEmpty() ? kept.recipient == recipient : kept.message == message;
    };
    const Records r = read();
    if (std::any_of(r.mails.begin(), r.mails.end(), mine))
        change([&](Records& records) { records.mails.removeIf(mine); });
}

bool resetSending(const QString& email, QString* problem)
{
    const QString key = folded(email);
    const bool written = change(
        [&](Records& r) {
            if (!r.resets.contains(key))
                r.resets << key;
        },
        problem);
    if (written)
        resetsOut().insert(key);
    return written;
}

bool resetMayHaveBeenMade(const QString& email) { return read().resets.contains(folded(email)); }

void resetSettled(const QString& email)
{
    const QString key = folded(email);
    resetsOut().remove(key);
    if (read().resets.contains(key))
        change([&](Records& r) { r.resets.removeAll(key); });
}

void resetAnswerLost(const QString& email) { resetsOut().remove(folded(email)); }

void signedIn(const QString& email)
{
    if (email.trimmed().isEmpty() || resetsOut().contains(folded(email)))
        return;
    resetSettled(email);
}

void clear()
{
    resetsOut().clear();
    UnansweredRecords::change(kKind, [](const UnansweredRecords::Stored&) { return QJsonValue(); }, kPreferenceKey);
}

} // namespace UnansweredWork

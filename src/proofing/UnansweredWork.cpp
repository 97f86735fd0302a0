#include "proofing/UnansweredWork.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

const QString kKey = QStringLiteral("GalvoUnansweredWork");
const QString kTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct Records {
    QList<UnansweredWork::AlbumInsert> inserts;
    QStringList mails;  // recipients, lower case
    QStringList resets; // addresses, lower case
};

// Where no preference store exists (some tests), the records live for the
// run only.
Records& unstored()
{
    static Records r;
    return r;
}

QStringList texts(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        if (!v.toString().isEmpty())
            out << v.toString();
    return out;
}

Records read()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return unstored();
    Records r;
    const QJsonObject stored = QJsonDocument::fromJson(prefs->getValue(kKey).toString().toUtf8()).object();
    for (const QJsonValue& v : stored.value(QLatin1String("albumInserts")).toArray()) {
        const QJsonObject o = v.toObject();
        UnansweredWork::AlbumInsert insert;
        insert.projectFile = o.value(QLatin1String("projectFile")).toString();
        insert.albumName = o.value(QLatin1String("albumName")).toString();
        insert.sentUtc = QDateTime::fromString(o.value(QLatin1String("sentUTC")).toString(), kTimeForm);
        insert.sentUtc.setTimeSpec(Qt::UTC);
        for (const QJsonValue& id : o.value(QLatin1String("heldBefore")).toArray())
            insert.heldBefore << id.toInteger();
        if (!insert.projectFile.isEmpty())
            r.inserts << insert;
    }
    r.mails = texts(stored.value(QLatin1String("mails")));
    r.resets = texts(stored.value(QLatin1String("resets")));
    return r;
}

void write(const Records& r)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs) {
        unstored() = r;
        return;
    }
    if (r.inserts.isEmpty() && r.mails.isEmpty() && r.resets.isEmpty()) {
        if (prefs->getValue(kKey).toString().isEmpty())
            return;
        prefs->DeleteValue(kKey);
        prefs->save();
        return;
    }
    QJsonArray inserts;
    for (const UnansweredWork::AlbumInsert& insert : r.inserts) {
        QJsonArray held;
        for (const qint64 id : insert.heldBefore)
            held << id;
        inserts << QJsonObject{
            {QStringLiteral("projectFile"), insert.projectFile},
            {QStringLiteral("albumName"), insert.albumName},
            {QStringLiteral("sentUTC"), insert.sentUtc.isValid() ? insert.sentUtc.toUTC().toString(kTimeForm) : QString()},
            {QStringLiteral("heldBefore"), held},
        };
    }
    const QJsonObject stored{
        {QStringLiteral("albumInserts"), inserts},
        {QStringLiteral("mails"), QJsonArray::fromStringList(r.mails)},
        {QStringLiteral("resets"), QJsonArray::fromStringList(r.resets)},
    };
    prefs->setValue(kKey, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    prefs->save();
}

// A mail is known by its recipient: whatever its wording now (a template
// merged anew, a subject edited), the client may have it already.
QString mailKey(const QString& to, const QString&, const QString&)
{
    return to.trimmed().toLower();
}

QDateTime earlier(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return std::min(a, b);
}

} // namespace

namespace UnansweredWork {

void albumInsertUnanswered(const AlbumInsert& insert)
{
    if (insert.projectFile.isEmpty())
        return;
    Records r = read();
    AlbumInsert kept = insert;
    // An earlier insert of the same album whose answer was lost too may have
    // made the album as well: the album is looked for from the first send
    // on, and only albums both knew before count as older.
    for (const AlbumInsert& before : r.inserts) {
        if (before.projectFile != insert.projectFile)
            continue;
        kept.sentUtc = earlier(before.sentUtc, insert.sentUtc);
        kept.heldBefore.removeIf([&](qint64 id) { return !before.heldBefore.contains(id); });
    }
    r.inserts.removeIf([&](const AlbumInsert& i) { return i.projectFile == insert.projectFile; });
    r.inserts << kept;
    write(r);
}

std::optional<AlbumInsert> albumInsert(const QString& projectFile)
{
    if (projectFile.isEmpty())
        return std::nullopt;
    for (const AlbumInsert& insert : read().inserts)
        if (insert.projectFile == projectFile)
            return insert;
    return std::nullopt;
}

void albumInsertSettled(const QString& projectFile)
{
    Records r = read();
    if (r.inserts.removeIf([&](const AlbumInsert& insert) { return insert.projectFile == projectFile; }) > 0)
        write(r);
}

void mailUnanswered(const QString& to, const QString& subject, const QString& body)
{
    Records r = read();
    const QString key = mailKey(to, subject, body);
    if (r.mails.contains(key))
        return;
    r.mails << key;
    write(r);
}

bool mailUnansweredFor(const QString& to, const QString& subject, const QString& body)
{
    return read().mails.contains(mailKey(to, subject, body));
}

void mailSettled(const QString& to, const QString& subject, const QString& body)
{
    Records r = read();
    if (r.mails.removeAll(mailKey(to, subject, body)) > 0)
        write(r);
}

void resetUnanswered(const QString& email)
{
    Records r = read();
    const QString key = email.trimmed().toLower();
    if (r.resets.contains(key))
        return;
    r.resets << key;
    write(r);
}

bool resetUnansweredFor(const QString& email) { return read().resets.contains(email.trimmed().toLower()); }

void resetSettled(const QString& email)
{
    Records r = read();
    if (r.resets.removeAll(email.trimmed().toLower()) > 0)
        write(r);
}

void clear()
{
    unstored() = Records();
    write(Records());
}

} // namespace UnansweredWork

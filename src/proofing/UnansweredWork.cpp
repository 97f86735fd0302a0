#include "proofing/UnansweredWork.h"

#include <QList>
#include <QStringList>

namespace {

struct Records {
    QList<UnansweredWork::AlbumInsert> inserts;
    QStringList mails;  // recipient, subject and body joined
    QStringList resets; // addresses, lower case
};

Records& records()
{
    static Records r;
    return r;
}

// A mail is known by its recipient: whatever its wording now (a template
// merged anew, a subject edited), the client may have it already.
QString mailKey(const QString& to, const QString&, const QString&)
{
    return to.trimmed().toLower();
}

} // namespace

namespace UnansweredWork {

void albumInsertUnanswered(const AlbumInsert& insert)
{
    if (insert.projectFile.isEmpty())
        return;
    const std::optional<AlbumInsert> earlier = albumInsert(insert.projectFile);
    albumInsertSettled(insert.projectFile);
    AlbumInsert kept = insert;
    // An earlier insert of the same album whose answer was lost too counts
    // from its own count: either may have made an album.
    if (earlier && earlier->albumsBefore >= 0 && (kept.albumsBefore < 0 || earlier->albumsBefore < kept.albumsBefore))
        kept.albumsBefore = earlier->albumsBefore;
    records().inserts << kept;
}

std::optional<AlbumInsert> albumInsert(const QString& projectFile)
{
    for (const AlbumInsert& insert : records().inserts)
        if (!projectFile.isEmpty() && insert.projectFile == projectFile)
            return insert;
    return std::nullopt;
}

void albumInsertSettled(const QString& projectFile)
{
    records().inserts.removeIf([&](const AlbumInsert& insert) { return insert.projectFile == projectFile; });
}

void mailUnanswered(const QString& to, const QString& subject, const QString& body)
{
    const QString key = mailKey(to, subject, body);
    if (!records().mails.contains(key))
        records().mails << key;
}

bool mailUnansweredFor(const QString& to, const QString& subject, const QString& body)
{
    return records().mails.contains(mailKey(to, subject, body));
}

void mailSettled(const QString& to, const QString& subject, const QString& body)
{
    records().mails.removeAll(mailKey(to, subject, body));
}

void resetUnanswered(const QString& email)
{
    if (!resetUnansweredFor(email))
        records().resets << email.trimmed().toLower();
}

bool resetUnansweredFor(const QString& email) { return records().resets.contains(email.trimmed().toLower()); }

void resetSettled(const QString& email) { records().resets.removeAll(email.trimmed().toLower()); }

void clear() { records() = Records(); }

} // namespace UnansweredWork

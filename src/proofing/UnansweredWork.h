#pragma once
// Work asked of Galvo whose answer never came whole, so that nobody knows
// whether the service did it: kept in the preference store (key
// "GalvoUnansweredWork"), so that the photographer's retry, in this run or
// after a quit and a new start, first finds out (or asks) instead of doing
// the work a second time. An album whose making was not confirmed is kept
// with its project file and looked for among the account's albums by its
// name and the time it was sent before another is made; a client e-mail or
// a password reset that may have gone is asked about before it goes again.
//
// The preference store rather than the project file: the record is no
// value of the album the photographer set, and keeping it there leaves the
// album unchanged (no save is asked for, nothing is lost when the album is
// closed unsaved). Only values are kept (a project file, texts, a time, ids);
// the GUI thread alone reads and writes them.
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace UnansweredWork {

struct AlbumInsert {
    QString projectFile;      // the album the upload was for
    QString albumName;        // the name it was to have on the service
    QDateTime sentUtc;        // when it was sent, by this computer's clock; invalid: not known
    QList<qint64> heldBefore; // the account's albums listed before it was sent; empty: none known
};
// The insert of this album was sent and its answer lost.
void albumInsertUnanswered(const AlbumInsert& insert);
std::optional<AlbumInsert> albumInsert(const QString& projectFile);
// The question is settled (an answer came, the album was found, or the
// photographer decided).
void albumInsertSettled(const QString& projectFile);

// A client e-mail whose sending was not confirmed; known by its recipient,
// so that any mail to that client is asked about first, whatever its
// wording now.
void mailUnanswered(const QString& to, const QString& subject, const QString& body);
bool mailUnansweredFor(const QString& to, const QString& subject, const QString& body);
void mailSettled(const QString& to, const QString& subject, const QString& body);

// A password reset of the account with this address whose outcome is not
// known.
void resetUnanswered(const QString& email);
bool resetUnansweredFor(const QString& email);
void resetSettled(const QString& email);

// Forgets everything, in the store too (tests).
void clear();

} // namespace UnansweredWork

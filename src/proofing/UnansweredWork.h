#pragma once
// Work asked of Galvo whose answer never came whole, so that nobody knows
// whether the service did it: kept for the run, so that the photographer's
// retry first finds out (or asks) instead of doing the work a second time.
// An album whose making was not confirmed is looked up by the account's
// album count before another is made; a client e-mail or a password reset
// that may have gone is asked about before it goes again.
//
// Only values are kept (a project file, texts, a count); the GUI thread
// alone reads and writes them.
#include <QString>

#include <optional>

namespace UnansweredWork {

struct AlbumInsert {
    QString projectFile;    // the album the upload was for
    QString albumName;      // the name it was to have on the service
    qint64 albumsBefore = -1; // the account's album count before it was sent; -1: not known
};
// The insert of this album was sent and its answer lost.
void albumInsertUnanswered(const AlbumInsert& insert);
std::optional<AlbumInsert> albumInsert(const QString& projectFile);
// The question is settled (an answer came, or the photographer decided).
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

// Forgets everything (tests).
void clear();

} // namespace UnansweredWork

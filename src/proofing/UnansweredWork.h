#pragma once
// Work asked of Galvo whose answer may never come whole, so that nobody
// knows whether the service did it: an album's insert, a client e-mail, a
// password reset. Each is recorded before its request is sent (in the
// records of unanswered work, UnansweredRecords.h, kind "galvo": on the disk
// when the call returns), so that a kill, a log-out or a crash between the
// send and its answer leaves the record; the answer, once judged, settles it
// or keeps it. The photographer's next try, in this run or after a new
// start, first finds out (or asks) instead of doing the work a second time.
//
// What a record is about is known by what the program made it for, never
// by a name or a place: an insert by the album's identity (the album file
// carries it, so Save As, a move and a rename keep the record); a mail by
// its own message (its recipient, subject and body), so that another mail
// to the same client is never asked about; a reset by the account's
// address. Records an earlier version of Folvane kept in the preference
// store are taken over at their first use: its inserts knew their album by
// its project file, its mails by their recipient alone, and are matched so
// until they settle.
//
// A record settles when anything proves its work was or was not done: the
// answer, the photographer's answer to its question ("No" included, for a
// mail), a later confirmed send, a sign-in with the account's password. The
// GUI thread alone calls these.
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace UnansweredWork {

// The client an insert was for, as sent: the name as typed, the address
// trimmed.
struct Client {
    QString name;
    QString email;
};

struct AlbumInsert {
    QString album;            // the album's identity
    QString projectFile;      // an earlier version's record: the album's project file
    QString albumName;        // the name it was to have on the service
    Client client;
    QDateTime sentUtc;        // when it was sent, by this computer's clock; invalid: not known
    QList<qint64> heldBefore; // the account's albums listed before it was sent
    // heldBefore is what Galvo listed just before the send (an earlier
    // version's record, or a service that lists no albums: not known).
    bool listedBefore = false;
    // The album the service made for it, as its answer said; 0 while no
    // answer gave one. The record stays until a save of the album's file
    // has written the link to it, so that an end before that (a kill, a
    // log-out, a crash, Don't Save) leaves the album found again.
    qint64 made = 0;
    // The project file the upload was sent from, as recorded with its links
    // followed (an earlier version's record: as it was opened); empty: not
    // known.
    QString sentFrom;
};
// Before the insert is sent (it takes the place of the album's record for
// that client sent from the same file: two files with one identity, a copy
// made outside the program, each keep their own): false, with the reason in
// `problem`, when the record could not be written; then nothing may be
// sent.
bool albumInsertSending(const AlbumInsert& insert, QString* problem);
// The record of an insert for this album: by its identity (the one sent
// from `projectFile` first, then that client's, when `clientEmail` names
// one: two files with one identity may each have sent one), or an earlier
// version's by the album's project file.
std::optional<AlbumInsert> albumInsert(const QString& album, const QString& projectFile,
                                       const QString& clientEmail = QString());
// Every insert recorded, in the order they were sent.
QList<AlbumInsert> albumInserts();
// The question is settled (an answer came, the album was found, or the
// photographer decided): the album's record for that client (every one of
// the album's when `clientEmail` is empty; only the one sent from
// `sentFrom` when that is given), and an earlier version's for the project
// file.
void albumInsertSettled(const QString& album, const QString& projectFile, const QString& clientEmail = QString(),
                        const QString& sentFrom = QString());
// The service answered the insert with the album it made: the record of
// the album's insert for that client (sent from `sentFrom`, when given)
// holds its id from now on. False (and why) when that could not be written.
bool albumInsertMade(const QString& album, const QString& clientEmail, qint64 albumId, QString* problem = nullptr,
                     const QString& sentFrom = QString());
// A save of the album's file wrote its link to the service's album
// `albumId`: a record holding that album is settled.
void albumLinkWritten(const QString& album, qint64 albumId);
// An earlier version's record of the project file becomes the record of
// the album of that identity, which its file now carries.
void albumInsertAdopted(const QString& album, const QString& projectFile);

struct Mail {
    QString to; // as sent
    QString subject;
    QString body;
};
// Before the mail is sent; as albumInsertSending.
bool mailSending(const Mail& mail, QString* problem);
// This message may have gone already: it was sent and no answer said what
// became of it. (An earlier version's record names the recipient alone and
// stands for any message to it until one is answered.)
bool mailMayHaveGone(const Mail& mail);
// The message's record, and an earlier version's for its recipient, go.
void mailSettled(const Mail& mail);

// Before a password reset of the account with this address is asked for.
bool resetSending(const QString& email, QString* problem);
bool resetMayHaveBeenMade(const QString& email);
void resetSettled(const QString& email);
// The reset's answer came and said nothing: the request is no longer out.
void resetAnswerLost(const QString& email);
// Galvo accepted a sign-in of the account with this address: whatever a
// reset whose answer was lost did, the password that works is known now, so
// its question is settled (unless that reset is still on its way).
void signedIn(const QString& email);

// Forgets everything, on the disk too (tests).
void clear();

} // namespace UnansweredWork

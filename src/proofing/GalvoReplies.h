#pragma once
// Reading the proofing service's replies. Markers and fixed words are
// compared without regard to letter case and nothing is trimmed first, so a
// trailing blank or line break makes a word fail. No reader throws: a short
// record is skipped, a field that is no number reads as 0.
#include "net/HttpReply.h"
#include "net/ReplyVerdict.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace GalvoRequests {

// "AlbumId=17…" with the marker "AlbumId=" gives 17 (the number at the start
// of the rest, truncated; 0 when the rest starts with no number). None when
// the reply does not start with the marker or is the marker alone.
std::optional<qint64> markerValue(const QString& reply, const QString& marker);

// The number a text begins with, truncated toward zero; 0 when it begins
// with none (or with one too large to hold).
qint64 wholeNumber(const QString& text);

// A text of the service as a message shows it (Globals::serverTextShown).
QString serverText(const QString& reply);

// Why an exchange left no reply text to read, for a message: what went
// wrong in a person's words ("the server could not be reached", the
// transfer's own account going to the debug log) when no whole reply came,
// "the server sent an empty reply" for a whole reply without a body; empty
// text when a body came.
QString missingReply(const HttpReply& reply);

// The verdict on an exchange whose request asked the service to do
// something (Net::judgeReply); a cause goes to the debug log too, with the
// transfer library's own account.
Net::ReplyVerdict verdict(const HttpReply& reply);
// The cause as a sentence: its first letter upper case, a full stop after.
QString sentence(const QString& cause);
// "Galvo did not say whether it <did>: <cause>." — for work the service may
// have done though its answer never came whole.
QString didNotSay(const QString& did, const QString& cause);

// The album a project was linked to is gone from the service: that it is,
// that the project is no longer linked to it, and how to put it there anew.
QString albumGoneText(const QString& albumName);

// A whole reply whose HTTP status is no success (a server error, a busy
// service): what it means, as missingReply words it ("the server answered
// with an error (HTTP status 500)"); empty for a success or no reply.
QString failingStatus(const HttpReply& reply);
// The message for an account request (get-all-data) whose reply was a
// failing status: that the account could not be fetched, why, and to try
// again in a moment.
QString accountNotFetched(const HttpReply& reply);
// The same for a cause in a person's words.
QString accountNotFetched(const QString& cause);

// The reply is exactly the word, letter case aside.
bool isWord(const QString& reply, const QString& word);

// The reply split into records at "<<endcomment>>" (empty pieces skipped),
// each split into fields at "<<divider>>".
QList<QStringList> records(const QString& reply);

// A comment as the comment replies carry it; the date is the service's UTC
// text, unconverted.
struct CommentRecord {
    qint64 commentId = 0;
    QString dateText;
    QString author;
    QString text;
    qint64 spreadNumber = 0;
    bool readByClient = false;
    bool readByAdmin = false;
};
// Spread-comment records: id, date, author, text, client read, photographer
// read, "spreadnum=<n>". Records with fewer than seven fields are skipped.
QList<CommentRecord> spreadComments(const QString& reply);
// Album-comment records: id, date, author, text, spread number, client read,
// photographer read. Records with fewer than seven fields are skipped.
QList<CommentRecord> albumComments(const QString& reply);

struct UnreadCount {
    qint64 albumId = 0;
    qint64 unread = 0;
};
// Records of exactly two fields; any other record is skipped.
QList<UnreadCount> unreadCounts(const QString& reply);

// "<approval><<endapproval>><sign-in><<endlogin>>".
struct ApprovalText {
    QString approval;
    QString signIn;
};
ApprovalText approvalText(const QString& reply);

} // namespace GalvoRequests

#pragma once
// The home screen's proofing notifications for the selected album, without
// widgets: whether its comments may be drawn from memory, taking in the
// service's comments, approval and unread-count replies, and the rows of the
// notification list. The rows' tags are the album's own records, so a read
// mark set through a row lands in the album's comments.
#include "app/OnlineTest.h"
#include "proofing/FeedbackRow.h"
#include "proofing/UnreadComment.h"

#include <QList>
#include <QString>

class FolvaneProject;
struct HttpReply;

namespace HomeNotifications {

// Comments loaded less than this many seconds ago are drawn from memory.
constexpr double CacheSeconds = 120;

// The album has a first spread whose comments were loaded less than
// CacheSeconds before nowSeconds.
bool cacheFresh(const FolvaneProject& album, double nowSeconds);

// The reply names the album: "album=" followed by its id and then a
// non-digit or the end (so album 5 does not take album 51's reply).
bool namesAlbum(const QString& reply, qint64 albumId);

// The all-comments reply. Accepted when it names the album, holds at least
// one record end and every record (the album marker aside) has at least
// seven fields; then every spread's comments are replaced by the reply's
// comments on it (the first spread carrying the number takes it, reply
// order kept, a comment on no known spread dropped) and every spread is
// stamped with nowSeconds. Nothing changes when it is not accepted.
bool takeAlbumComments(FolvaneProject& album, const QString& reply, double nowSeconds);

// The approval reply, applied to the album's approval record (made when
// missing) and its client's last sign-in.
void takeApproval(FolvaneProject& album, const QString& reply);

// The unread-counts reply: "None Found" empties the counts; a reply with
// records replaces them by its two-field records; anything else keeps them.
void takeUnreadCounts(QList<unreadcomment>& counts, const QString& reply);

// Every comment held by the album's spreads, spread by spread in stored
// order: the records themselves, not copies.
QList<CommentPtr> loadCachedComments(const FolvaneProject* album);

// What became of the last asking of the service for the album's comments.
struct CommentsFetch {
    bool pending = false; // asked, no reply yet
    QString problem;      // why the comments could not be fetched; empty when they were
    // The service said which comments the album holds (a list, or its word
    // that there are none), in this reply or one kept in memory.
    bool answered = false;
};
// Why the comments reply of `exchange` (the text `reply`) was no list of
// the album's comments, in a person's words; empty when it was one, or the
// service's word that the album holds none (its marker and no record).
QString commentsProblem(const HttpReply& exchange, const QString& reply, qint64 albumId);
// The message row's text when the comments could not be fetched; its
// second line says why.
QString fetchFailedText();

// The rows of the notification list: the approval row when approved, the
// sign-in row when a sign-in is known, then the comments not written by the
// photographer, newest first (undated last). When no comment is held: the
// row "The comments could not be fetched" with the cause as its second line
// when asking the service failed; nothing more while the answer is awaited;
// otherwise, when that leaves nothing, the one message row "No new
// comments" (online, or whenever the service said it holds none: each
// fetch's cause is its own) or, offline with the comments not asked for,
// what the online test found: "No internet connection..." with its cause as
// the second line when no connection was made, the comments-not-fetched row
// naming the online test's finding when the server answered it with
// something else. A failure is never told as the absence of comments.
QList<FeedbackRow> rows(const FolvaneProject& album, bool online, const CommentsFetch& fetch = {},
                        const OnlineTest::Failure& offline = {});

// The album's unread count moved by delta (never below 0); false when the
// album has no count record and delta is negative.
bool moveUnreadCount(QList<unreadcomment>& counts, qint64 albumId, int delta);

} // namespace HomeNotifications

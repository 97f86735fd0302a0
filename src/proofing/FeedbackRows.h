#pragma once
// What the client did with an album on the proofing service, as rows of the
// proofing panel's feedback list: the approval, the client's last sign-in
// and the client's comments, newest first. The rows come from the stored
// account reply (nothing is requested to draw them) or from a page of
// album-comment records. Model code: no widgets.
#include "proofing/FeedbackRow.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class FolvaneProject;

namespace FeedbackRows {

QString notSyncedText();

// The whole list: the not-synced row alone for an album not on the service
// (its approval and sign-in left alone), else the approval and sign-in rows
// then the comment rows.
QList<FeedbackRow> loadAlbum(FolvaneProject& album, const QString& rawAdminJson);
// The approval and sign-in rows; brings the album's approval record (made
// when missing, then updated in place) and last sign-in (kept on the album
// as ISO 8601 text, local time) up to date.
QList<FeedbackRow> loadApproval(FolvaneProject& album, const QString& rawAdminJson);
// The client's comments on the album's spreads, newest first.
QList<FeedbackRow> drawcomments(const FolvaneProject& album, const QString& rawAdminJson);
// The client's comments, by spread in album order, then in reply order; a
// comment whose number several spreads carry is listed once for each.
QList<CommentPtr> getClientCommentsFromJson(const FolvaneProject& album, const QString& rawAdminJson);

// A page of album-comment records: when it holds at least one record end,
// every spread's comments are replaced by the client's comments of the page
// on it (the first spread carrying the number takes it) and stamped with
// nowSeconds; the rows of those comments, newest first, are returned. The
// same record stands in the spread's list and in its row. Short records are
// skipped; nothing is replaced before the whole page has been read.
QList<FeedbackRow> textCommentFeed(FolvaneProject& album, const QString& content, double nowSeconds);

// The photographer's read marks of an album-comment page (one read whole:
// HomeNotifications::commentsProblem finds nothing amiss) taken into the
// list's comment records: each record the page lists, whose own mark is not
// waiting to go, takes the page's mark. The records changed.
QList<CommentPtr> takeReadMarks(const QList<CommentPtr>& listed, const QString& reply);

// The date of a row's second line, against the program's start-up moment:
// "???" without a date; "Today <time>" on the start-up day; " <Mon> <d>
// <yyyy>" more than seven days before it; "<Day> <time>" otherwise.
QString dateText(const QDateTime* date, const QDateTime& today, const QLocale& locale = QLocale::system());
// The second line of a row (empty when it has none): "Spread <n> <date>"
// for a dated comment, the date alone for a dated approval and a sign-in.
QString secondLine(const FeedbackTag& tag, const QDateTime& today, const QLocale& locale = QLocale::system());

} // namespace FeedbackRows

#pragma once
// The editor's comment page: the current spread's comments as chat bubbles
// (the client's on the left, the photographer's on the right, each with its
// time in a cell of its own beside it, the rows kept off the panel's edges),
// built as page text for the feedback panel's viewer. The
// page loads nothing from elsewhere: the style sheet names its font family
// and the system font stands in for it.
#include "model/Comment.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace FeedbackPage {

// The rules of the page's style sheet, one per line.
QString styleSheet();
// The head and body opening every page of the panel starts with.
QString pageOpening();
// The empty page the viewer shows before any spread's comments.
QString startPage();

// The comment's text as it shows in a bubble: & < > " ' written as
// character references, so markup in a comment shows as typed.
QString escaped(const QString& text);

// "Just Now" for an undated comment; "5 Dec 09:07" for one more than seven
// days older than now; otherwise the weekday and the time of day in the
// locale's short form ("Tue 14:30").
QString timeLabel(const comment& c, const QDateTime& now, const QLocale& locale = QLocale::system());

// The whole page for these comments in their order. With no comments and a
// spread position (counted from 1), the note "No comments for spread <n>".
QString commentPage(const QList<CommentPtr>& comments, const QDateTime& now, std::optional<qint64> spreadPosition,
                    const QLocale& locale = QLocale::system());

// The client's comments not yet read by the photographer become read and
// their change waits to be reported; true when any changed.
bool markClientCommentsRead(const QList<CommentPtr>& comments);

} // namespace FeedbackPage

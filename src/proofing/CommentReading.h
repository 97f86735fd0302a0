#pragma once
// A comment record made from either form the service sends it in: an entry
// of the account reply's "comments" array, or an album-comment text record.
// Ids and spread numbers are read leniently, a read mark counts only when it
// reads as the number 1, and a date that is empty or not in the service's
// form leaves the comment undated. The reader never throws.
#include "model/Comment.h"
#include "proofing/GalvoReplies.h"

#include <QJsonObject>
#include <QList>

namespace ProofingComments {

// The entry's "spreadnumber" as a whole number.
qint64 spreadNumber(const QJsonObject& entry);
// A new comment from a JSON entry, on the spread at spreadOrder.
CommentPtr fromJson(const QJsonObject& entry, qint64 spreadOrder);
// A new comment from a text record, on the spread at spreadOrder.
CommentPtr fromRecord(const GalvoRequests::CommentRecord& record, qint64 spreadOrder);

// Newest first: -1 when a is newer, 1 when b is, 0 when both are equal. An
// undated comment counts as older than every dated one.
int CompareCommentDate(const comment& a, const comment& b);
// Sorts newest first, keeping equal dates in their order.
void sortNewestFirst(QList<CommentPtr>& comments);

} // namespace ProofingComments

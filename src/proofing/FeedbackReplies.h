#pragma once
// The replies the editor's feedback panel gets from the proofing service:
// a spread's comments, the album's approval, a set approval and an added
// comment. Words and markers compare without regard to letter case and
// nothing is trimmed; no reader throws.
#include "model/Comment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class Approval;
class FolvaneProject;
class Spread;

namespace FeedbackReplies {

// ---- a spread's comments
struct SpreadComments {
    enum class Kind {
        NoComments, // "No Comments Found"
        List,       // records (possibly none), or the one error comment
        Malformed,  // a record with fewer than seven fields: nothing is stored
    };
    Kind kind = Kind::List;
    QList<CommentPtr> comments;
    QString marker; // the last record's "spreadnum=<n>", or empty
};
// A reply without any record end becomes the single comment "Error loading
// comments" by "P" with id 1, dated now.
SpreadComments readSpreadComments(const QString& reply, const QDateTime& now);

// Puts the list on the spread it belongs to: a marker naming the spread the
// request was sent for gives it to that spread; another marker gives it to
// every spread of the album carrying that number (none: dropped); no marker
// gives it to the spread sent for. Each spread that takes it is stamped.
void storeSpreadComments(FolvaneProject& album, const std::shared_ptr<Spread>& sentFor, const SpreadComments& taken,
                         double nowSeconds);

// ---- approval
// The get-approval reply into a fresh record: a date-time (UTC, in local
// time), "all spreads approved" (legacy, no date); anything else, an empty
// reply included, leaves it not approved.
void takeApproval(Approval& approval, const QString& reply);

struct Outcome {
    enum class Kind { Message, Done, Nothing };
    Kind kind = Kind::Nothing;
    QString text; // the message (Message) or the new caption (Done)
};
// The set-approval reply: a text without "Approval=" is shown as it came
// (at most 300 characters, plain); the marker alone says the post failed;
// 1 and 0 give the check box's caption; any other number, nothing.
Outcome setApprovalReply(const QString& reply);
// The add-comment reply: a text without "CommentId=" is shown as it came
// (plain, at most 300 characters); the marker alone says the post failed;
// an id after it is a stored comment (Done).
Outcome addCommentReply(const QString& reply);

} // namespace FeedbackReplies

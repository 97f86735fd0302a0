#pragma once
// One row of a list of the client's feedback: its text and its tag, whose
// kind tells what the row is and how it is drawn and handled. The tag refers
// to the very record (a comment, the album's approval, the client's last
// sign-in), never a copy, so a read mark set through the row is the
// record's.
#include "model/Comment.h"
#include "proofing/Approval.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <variant>

// Kinds: none (the not-synced row), a comment, an approval, a sign-in date.
using FeedbackTag = std::variant<std::monostate, CommentPtr, std::shared_ptr<Approval>, std::shared_ptr<QDateTime>>;

struct FeedbackRow {
    QString text;
    FeedbackTag tag;
    // A message row's second line (why the comments could not be fetched).
    QString detail = {};
    // The part of the text a narrow cell shortens (an album's name, the
    // client's address), so that what the row says stays whole; empty: the
    // text's end is shortened.
    QString shortenable = {};
};

inline CommentPtr tagComment(const FeedbackTag& tag)
{
    const CommentPtr* c = std::get_if<CommentPtr>(&tag);
    return c ? *c : nullptr;
}
inline std::shared_ptr<Approval> tagApproval(const FeedbackTag& tag)
{
    const auto* a = std::get_if<std::shared_ptr<Approval>>(&tag);
    return a ? *a : nullptr;
}
inline std::shared_ptr<QDateTime> tagDate(const FeedbackTag& tag)
{
    const auto* d = std::get_if<std::shared_ptr<QDateTime>>(&tag);
    return d ? *d : nullptr;
}

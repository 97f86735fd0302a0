#include "proofing/FeedbackReplies.h"

#include "app/Dates.h"
#include "app/TextHelpers.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "proofing/Approval.h"
#include "proofing/GalvoReplies.h"

namespace {

const QString kEndComment = QStringLiteral("<<endcomment>>");
const QString kDivider = QStringLiteral("<<divider>>");

bool readMark(const QString& field) { return Globals::leadingNumber(field) == 1.0; }

QString markerOf(const Spread& spread) { return QStringLiteral("spreadnum=") + QString::number(spread.GalvoSpreadNumber()); }

// A reply that starts with the marker: the marker alone is a failure, more
// after it is a success; none is a text of the server to show.
FeedbackReplies::Outcome markerReply(const QString& reply, const QString& marker, const QString& failure)
{
    using FeedbackReplies::Outcome;
    if (!reply.startsWith(marker, Qt::CaseInsensitive))
        return {Outcome::Kind::Message, GalvoRequests::serverText(reply)};
    if (reply.size() == marker.size())
        return {Outcome::Kind::Message, failure};
    return {Outcome::Kind::Done, QString()};
}

} // namespace

namespace FeedbackReplies {

SpreadComments readSpreadComments(const QString& reply, const QDateTime& now)
{
    SpreadComments taken;
    if (GalvoRequests::isWord(reply, QStringLiteral("No Comments Found"))) {
        taken.kind = SpreadComments::Kind::NoComments;
        return taken;
    }
    const QStringList pieces = reply.split(kEndComment, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (pieces.size() < 2) {
        auto error = std::make_shared<comment>();
        error->id = QStringLiteral("1");
        error->date = std::make_shared<QDateTime>(now);
        error->author = QStringLiteral("P");
        error->commentstr = QStringLiteral("Error loading comments");
        taken.comments << error;
        return taken;
    }
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        const QStringList f = piece.split(kDivider, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (f.size() < 7)
            return SpreadComments{SpreadComments::Kind::Malformed, {}, {}};
        auto c = std::make_shared<comment>();
        c->id = QString::number(GalvoRequests::wholeNumber(f[0]));
        if (const auto date = Globals::convertStrToDate(f[1], false))
            c->date = std::make_shared<QDateTime>(*date);
        c->author = f[2];
        c->commentstr = f[3];
        c->readByC = readMark(f[4]);
        c->readByP = readMark(f[5]);
        taken.marker = f[6];
        taken.comments << c;
    }
    return taken;
}

void storeSpreadComments(FolvaneProject& album, const std::shared_ptr<Spread>& sentFor, const SpreadComments& taken,
                         double nowSeconds)
{
    if (taken.kind == SpreadComments::Kind::Malformed)
        return;
    auto store = [&](Spread& spread) {
        spread.comments = taken.comments;
        spread.commentAGE = nowSeconds;
    };
    const bool sentStillThere = sentFor && album.Spreads.contains(sentFor);
    if (taken.marker.isEmpty() || (sentStillThere && taken.marker.compare(markerOf(*sentFor), Qt::CaseInsensitive) == 0)) {
        if (sentStillThere)
            store(*sentFor);
        return;
    }
    for (const auto& spread : album.Spreads)
        if (spread && taken.marker.compare(markerOf(*spread), Qt::CaseInsensitive) == 0)
            store(*spread);
}

void takeApproval(Approval& approval, const QString& reply)
{
    const QString field = GalvoRequests::approvalText(reply).approval;
    approval.approved = false;
    if (field.isEmpty() || GalvoRequests::isWord(field, QStringLiteral("not approved"))
        || GalvoRequests::isWord(field, QStringLiteral("album not found")))
        return;
    if (GalvoRequests::isWord(field, QStringLiteral("all spreads approved"))) {
        approval.approved = true;
        approval.VQ1approved = true;
        approval.dateOfApproval = QDateTime();
        return;
    }
    if (const auto date = Globals::convertStrToDate(field, false)) {
        approval.approved = true;
        approval.dateOfApproval = *date;
    }
}

Outcome setApprovalReply(const QString& reply)
{
    const QString marker = QStringLiteral("Approval=");
    Outcome outcome = markerReply(reply, marker,
                                  QStringLiteral("It seems we couldn't post the approval on Galvo, please try again."));
    if (outcome.kind != Outcome::Kind::Done)
        return outcome;
    switch (GalvoRequests::wholeNumber(reply.mid(marker.size()))) {
    case 1: return {Outcome::Kind::Done, QStringLiteral("Album Approved!")};
    case 0: return {Outcome::Kind::Done, QStringLiteral("Approve Album")};
    default: return {Outcome::Kind::Nothing, QString()};
    }
}

Outcome addCommentReply(const QString& reply)
{
    return markerReply(reply, QStringLiteral("CommentId="),
                       QStringLiteral("It seems we couldn't post the comment on Galvo, please try again."));
}

} // namespace FeedbackReplies

#include "proofing/CommentReading.h"

#include "app/Dates.h"
#include "app/TextHelpers.h"

#include <QJsonValue>

#include <algorithm>

namespace {

QString textOf(const QJsonObject& entry, const char* key)
{
    const QJsonValue v = entry.value(QString::fromLatin1(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'f', 6) : v.toString();
}

bool readMark(const QString& text) { return Globals::leadingNumber(text) == 1.0; }

std::shared_ptr<QDateTime> dateOf(const QString& utc)
{
    if (const auto date = Globals::convertStrToDate(utc, false))
        return std::make_shared<QDateTime>(*date);
    return nullptr;
}

} // namespace

qint64 ProofingComments::spreadNumber(const QJsonObject& entry)
{
    return GalvoRequests::wholeNumber(textOf(entry, "spreadnumber"));
}

CommentPtr ProofingComments::fromJson(const QJsonObject& entry, qint64 spreadOrder)
{
    auto c = std::make_shared<comment>();
    c->id = QString::number(GalvoRequests::wholeNumber(textOf(entry, "commentid")));
    c->date = dateOf(textOf(entry, "commentdateUTC"));
    c->author = textOf(entry, "author");
    c->commentstr = textOf(entry, "commentstr");
    c->readByC = readMark(textOf(entry, "readByClient"));
    c->readByP = readMark(textOf(entry, "readByAdmin"));
    c->spreadOrder = spreadOrder;
    return c;
}

CommentPtr ProofingComments::fromRecord(const GalvoRequests::CommentRecord& record, qint64 spreadOrder)
{
    auto c = std::make_shared<comment>();
    c->id = QString::number(record.commentId);
    c->date = dateOf(record.dateText);
    c->author = record.author;
    c->commentstr = record.text;
    c->readByC = record.readByClient;
    c->readByP = record.readByAdmin;
    c->spreadOrder = spreadOrder;
    return c;
}

int ProofingComments::CompareCommentDate(const comment& a, const comment& b)
{
    const bool hasA = a.date && a.date->isValid();
    const bool hasB = b.date && b.date->isValid();
    if (!hasA || !hasB)
        return hasA == hasB ? 0 : (hasA ? -1 : 1);
    const qint64 sa = a.date->toSecsSinceEpoch();
    const qint64 sb = b.date->toSecsSinceEpoch();
    return sa > sb ? -1 : (sb > sa ? 1 : 0);
}

void ProofingComments::sortNewestFirst(QList<CommentPtr>& comments)
{
    std::stable_sort(comments.begin(), comments.end(),
                     [](const CommentPtr& a, const CommentPtr& b) { return CompareCommentDate(*a, *b) < 0; });
}

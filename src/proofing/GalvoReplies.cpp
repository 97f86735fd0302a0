#include "proofing/GalvoReplies.h"

#include "app/DebugLog.h"
#include "app/TextHelpers.h"

#include <cmath>
#include <limits>

namespace {

qint64 numberOf(const QString& text)
{
    const double value = std::trunc(Globals::leadingNumber(text));
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return 0;
    return qint64(value);
}

// A read mark counts when it reads as the number 1.
bool readMark(const QString& field) { return Globals::leadingNumber(field) == 1.0; }

} // namespace

namespace GalvoRequests {

qint64 wholeNumber(const QString& text) { return numberOf(text); }

QString serverText(const QString& reply) { return Globals::serverTextShown(reply); }

namespace {

void logCause(const HttpReply& reply, const QString& cause)
{
    // The photographer reads what happened; the transfer library's own
    // words are for whoever reads the log.
    DebugLog::ZSSaveDebugLog(QStringLiteral("Galvo: ") + cause
                             + (reply.errorText.isEmpty() ? QString() : QStringLiteral(" (") + reply.errorText + QLatin1Char(')')));
}

} // namespace

QString missingReply(const HttpReply& reply)
{
    if (!reply.complete()) {
        const QString problem = reply.problem();
        logCause(reply, problem);
        return problem;
    }
    return reply.body.isEmpty() ? Net::judgeReply(reply).cause : QString();
}

Net::ReplyVerdict verdict(const HttpReply& reply)
{
    const Net::ReplyVerdict v = Net::judgeReply(reply);
    if (!v.answered())
        logCause(reply, v.cause);
    return v;
}

QString albumGoneText(const QString& albumName)
{
    return QStringLiteral("Galvo no longer holds the album '") + albumName
           + QStringLiteral("' this album was linked to: it was removed there. This album is no longer linked to it, "
                            "and Upload in the proofing window puts it on Galvo anew.");
}

QString sentence(const QString& cause)
{
    return cause.isEmpty() ? QString() : cause.left(1).toUpper() + cause.mid(1) + QLatin1Char('.');
}

QString didNotSay(const QString& did, const QString& cause)
{
    return QStringLiteral("Galvo did not say whether it ") + did
           + (cause.isEmpty() ? QString() : QStringLiteral(": ") + cause) + QLatin1Char('.');
}

QString failingStatus(const HttpReply& reply)
{
    if (!reply.complete() || reply.ok())
        return QString();
    return reply.problem();
}

QString accountNotFetched(const HttpReply& reply) { return accountNotFetched(failingStatus(reply)); }

QString accountNotFetched(const QString& cause)
{
    return QStringLiteral("Your Galvo account could not be fetched: ") + cause
           + QStringLiteral(". Please try again in a moment.");
}

std::optional<qint64> markerValue(const QString& reply, const QString& marker)
{
    if (reply.size() <= marker.size() || !reply.startsWith(marker, Qt::CaseInsensitive))
        return std::nullopt;
    return numberOf(reply.mid(marker.size()));
}

bool isWord(const QString& reply, const QString& word) { return reply.compare(word, Qt::CaseInsensitive) == 0; }

QList<QStringList> records(const QString& reply)
{
    QList<QStringList> result;
    const QStringList pieces = reply.split(QStringLiteral("<<endcomment>>"), Qt::SkipEmptyParts, Qt::CaseInsensitive);
    for (const QString& piece : pieces)
        result << piece.split(QStringLiteral("<<divider>>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return result;
}

QList<CommentRecord> spreadComments(const QString& reply)
{
    QList<CommentRecord> comments;
    for (const QStringList& f : records(reply)) {
        if (f.size() < 7)
            continue;
        CommentRecord c;
        c.commentId = numberOf(f[0]);
        c.dateText = f[1];
        c.author = f[2];
        c.text = f[3];
        c.readByClient = readMark(f[4]);
        c.readByAdmin = readMark(f[5]);
        c.spreadNumber = markerValue(f[6], QStringLiteral("spreadnum=")).value_or(0);
        comments << c;
    }
    return comments;
}

QList<CommentRecord> albumComments(const QString& reply)
{
    QList<CommentRecord> comments;
    for (const QStringList& f : records(reply)) {
        if (f.size() < 7)
            continue;
        CommentRecord c;
        c.commentId = numberOf(f[0]);
        c.dateText = f[1];
        c.author = f[2];
        c.text = f[3];
        c.spreadNumber = numberOf(f[4]);
        c.readByClient = readMark(f[5]);
        c.readByAdmin = readMark(f[6]);
        comments << c;
    }
    return comments;
}

QList<UnreadCount> unreadCounts(const QString& reply)
{
    QList<UnreadCount> counts;
    for (const QStringList& f : records(reply)) {
        if (f.size() == 2)
            counts << UnreadCount{numberOf(f[0]), numberOf(f[1])};
    }
    return counts;
}

ApprovalText approvalText(const QString& reply)
{
    ApprovalText result;
    const qsizetype endApproval = reply.indexOf(QStringLiteral("<<endapproval>>"), 0, Qt::CaseInsensitive);
    if (endApproval < 0) {
        result.approval = reply;
        return result;
    }
    result.approval = reply.left(endApproval);
    const qsizetype from = endApproval + qsizetype(sizeof("<<endapproval>>") - 1);
    const qsizetype endLogin = reply.indexOf(QStringLiteral("<<endlogin>>"), from, Qt::CaseInsensitive);
    result.signIn = endLogin < 0 ? reply.mid(from) : reply.mid(from, endLogin - from);
    return result;
}

} // namespace GalvoRequests

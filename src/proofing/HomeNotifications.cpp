#include "proofing/HomeNotifications.h"

#include "app/Dates.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "proofing/CommentReading.h"
#include "net/HttpReply.h"
#include "net/ReplyVerdict.h"
#include "proofing/GalvoReplies.h"

#include <QRegularExpression>

namespace {

const QString kEndComment = QStringLiteral("<<endcomment>>");

// The service puts its "album=<id>" marker after the last record end; that
// piece is the marker, not a record.
bool isAlbumMarker(const QString& piece)
{
    static const QRegularExpression marker(QStringLiteral("^album=\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return marker.match(piece).hasMatch();
}

// The reply's records, the album marker aside.
QStringList recordPieces(const QString& reply)
{
    QStringList pieces = reply.split(kEndComment, Qt::SkipEmptyParts, Qt::CaseInsensitive);
    pieces.removeIf(isAlbumMarker);
    return pieces;
}

// Every record has the seven fields a comment needs.
bool recordsWhole(const QStringList& pieces)
{
    for (const QString& piece : pieces)
        if (piece.split(QStringLiteral("<<divider>>"), Qt::KeepEmptyParts, Qt::CaseInsensitive).size() < 7)
            return false;
    return true;
}

std::optional<QDateTime> serviceDate(const QString& text) { return Globals::convertStrToDate(text, false); }

} // namespace

namespace HomeNotifications {

bool cacheFresh(const FolvaneProject& album, double nowSeconds)
{
    if (album.Spreads.isEmpty() || !album.Spreads.first())
        return false;
    return nowSeconds < album.Spreads.first()->commentAGE + CacheSeconds;
}

bool namesAlbum(const QString& reply, qint64 albumId)
{
    const QString marker = QStringLiteral("album=") + QString::number(albumId);
    for (qsizetype at = reply.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
         at = reply.indexOf(marker, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + marker.size();
        if (after >= reply.size() || !reply.at(after).isDigit())
            return true;
    }
    return false;
}

bool takeAlbumComments(FolvaneProject& album, const QString& reply, double nowSeconds)
{
    if (!namesAlbum(reply, album.GalvoAlbID) || !reply.contains(kEndComment, Qt::CaseInsensitive))
        return false;
    // The whole reply is read before any spread's list changes: a short
    // record rejects it all.
    const QStringList pieces = recordPieces(reply);
    if (!recordsWhole(pieces))
        return false;
    if (album.Spreads.isEmpty())
        return false; // nothing to hold the comments, nothing to stamp

    QList<QList<CommentPtr>> perSpread(album.Spreads.size());
    for (const GalvoRequests::CommentRecord& record : GalvoRequests::albumComments(pieces.join(kEndComment))) {
        for (int i = 0; i < album.Spreads.size(); ++i) {
            const auto& spread = album.Spreads.at(i);
            if (spread && spread->GalvoSpreadNumber() == record.spreadNumber) {
                perSpread[i] << ProofingComments::fromRecord(record, spread->Order);
                break;
            }
        }
    }
    for (int i = 0; i < album.Spreads.size(); ++i) {
        if (!album.Spreads.at(i))
            continue;
        album.Spreads.at(i)->comments = perSpread.at(i);
        album.Spreads.at(i)->commentAGE = nowSeconds;
    }
    return true;
}

void takeApproval(FolvaneProject& album, const QString& reply)
{
    const GalvoRequests::ApprovalText text = GalvoRequests::approvalText(reply);
    if (!album.approval)
        album.approval = std::make_shared<Approval>();
    Approval& approval = *album.approval;
    const QString& piece = text.approval;
    if (piece.isEmpty()) {
        // unchanged
    } else if (GalvoRequests::isWord(piece, QStringLiteral("all spreads approved"))) {
        approval.approved = true;
        approval.VQ1approved = true;
        approval.dateOfApproval = QDateTime();
    } else if (GalvoRequests::isWord(piece, QStringLiteral("not approved"))
               || GalvoRequests::isWord(piece, QStringLiteral("album not found"))) {
        approval.approved = false;
        approval.dateOfApproval = QDateTime();
    } else if (const auto date = serviceDate(piece)) {
        approval.approved = true;
        approval.VQ1approved = false;
        approval.dateOfApproval = *date;
    } else {
        approval.VQ1approved = false;
        approval.dateOfApproval = QDateTime();
    }

    const QString& signIn = text.signIn;
    if (signIn.isEmpty() || GalvoRequests::isWord(signIn, QStringLiteral("login not found")))
        return;
    const auto date = serviceDate(signIn);
    album.lastclientlogin = date ? date->toString(Qt::ISODate) : QString();
}

void takeUnreadCounts(QList<unreadcomment>& counts, const QString& reply)
{
    if (GalvoRequests::isWord(reply, QStringLiteral("None Found"))) {
        counts.clear();
        return;
    }
    if (!reply.contains(kEndComment, Qt::CaseInsensitive))
        return;
    counts.clear();
    for (const GalvoRequests::UnreadCount& record : GalvoRequests::unreadCounts(reply)) {
        unreadcomment entry;
        entry.albumid = record.albumId;
        entry.numberOfUnread = record.unread;
        counts << entry;
    }
}

QList<CommentPtr> loadCachedComments(const FolvaneProject* album)
{
    QList<CommentPtr> all;
    if (!album)
        return all;
    for (const auto& spread : album->Spreads)
        if (spread)
            all << spread->comments;
    return all;
}

QString fetchFailedText() { return QStringLiteral("The comments could not be fetched"); }

QString commentsProblem(const HttpReply& exchange, const QString& reply, qint64 albumId)
{
    if (const QString missing = GalvoRequests::missingReply(exchange); !missing.isEmpty())
        return missing;
    if (!exchange.ok())
        return exchange.problem();
    if (Net::isMarkup(exchange.body))
        return Net::judgeReply(exchange).cause;
    if (!namesAlbum(reply, albumId) || !recordsWhole(recordPieces(reply)))
        return QStringLiteral("the server's reply could not be read");
    return QString();
}

QList<FeedbackRow> rows(const FolvaneProject& album, bool online, const CommentsFetch& fetch,
                        const OnlineTest::Failure& offline)
{
    auto sentence = [](const QString& cause) { return cause.left(1).toUpper() + cause.mid(1); };
    QList<FeedbackRow> list;
    if (album.approval && album.approval->approved)
        list << FeedbackRow{QStringLiteral("Album ") + album.Name + QStringLiteral(" has been approved!"), album.approval,
                            {}, album.Name};
    if (!album.lastclientlogin.isEmpty()) {
        const QDateTime signIn = QDateTime::fromString(album.lastclientlogin, Qt::ISODate);
        if (signIn.isValid())
            list << FeedbackRow{album.clientemail + QStringLiteral(" has signed in to Galvorin"),
                                std::make_shared<QDateTime>(signIn.toLocalTime()), {}, album.clientemail};
    }
    QList<CommentPtr> comments = loadCachedComments(&album);
    ProofingComments::sortNewestFirst(comments);
    for (const CommentPtr& c : comments)
        if (c && c->author.compare(QLatin1String("P"), Qt::CaseInsensitive) != 0)
            list << FeedbackRow{c->commentstr, c};
    if (comments.isEmpty() && !fetch.problem.isEmpty()) {
        list << FeedbackRow{fetchFailedText(), std::monostate{}, sentence(fetch.problem)};
        return list;
    }
    if (comments.isEmpty() && fetch.pending)
        return list;
    if (!list.isEmpty())
        return list;
    // The service said the album holds none: what the online test of the
    // server found since (its version file) is not about the comments.
    if (online || fetch.answered)
        list << FeedbackRow{QStringLiteral("No new comments"), std::monostate{}};
    else if (offline.serverAnswered && !offline.cause.isEmpty())
        // The comments were not asked for, and the server is there but
        // answered its online test wrongly: that test's finding, as its own.
        list << FeedbackRow{fetchFailedText(), std::monostate{},
                            QStringLiteral("The server's online test found that ") + offline.cause};
    else
        list << FeedbackRow{QStringLiteral("No internet connection..."), std::monostate{}, sentence(offline.cause)};
    return list;
}

bool moveUnreadCount(QList<unreadcomment>& counts, qint64 albumId, int delta)
{
    for (unreadcomment& entry : counts) {
        if (entry.albumid == albumId) {
            entry.numberOfUnread = std::max<qint64>(0, entry.numberOfUnread + delta);
            return true;
        }
    }
    if (delta < 0)
        return false;
    unreadcomment entry;
    entry.albumid = albumId;
    entry.numberOfUnread = delta;
    counts << entry;
    return true;
}

} // namespace HomeNotifications

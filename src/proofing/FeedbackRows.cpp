#include "proofing/FeedbackRows.h"

#include "app/Dates.h"
#include "app/JsonPath.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "proofing/CommentReading.h"
#include "proofing/GalvoReplies.h"

#include <QHash>
#include <QJsonObject>

namespace {

const QString kNoDate = QStringLiteral("0000-00-00 00:00:00");

bool isDate(const QString& text) { return !text.isEmpty() && text != kNoDate; }

QString albumValue(const QString& json, const char* key)
{
    return Globals::jsonGetValue(json, QString::fromLatin1(key), QStringLiteral("albums,0"));
}

bool isClient(const QString& author) { return author.compare(QLatin1String("P"), Qt::CaseInsensitive) != 0; }

QList<FeedbackRow> commentRows(const QList<CommentPtr>& comments)
{
    QList<FeedbackRow> rows;
    for (const CommentPtr& c : comments)
        rows << FeedbackRow{c->commentstr, c};
    return rows;
}

} // namespace

QString FeedbackRows::notSyncedText() { return QStringLiteral("This album isn't synced to Galvorin yet..."); }

QList<FeedbackRow> FeedbackRows::loadAlbum(FolvaneProject& album, const QString& rawAdminJson)
{
    if (album.GalvoAlbID < 0)
        return {FeedbackRow{notSyncedText(), std::monostate{}}};
    return loadApproval(album, rawAdminJson) + drawcomments(album, rawAdminJson);
}

QList<FeedbackRow> FeedbackRows::loadApproval(FolvaneProject& album, const QString& rawAdminJson)
{
    QList<FeedbackRow> rows;
    const QString approvedUTC = albumValue(rawAdminJson, "approvedUTC");
    const QString legacy = albumValue(rawAdminJson, "approvalLegacy");
    if (!album.approval)
        album.approval = std::make_shared<Approval>();
    Approval& approval = *album.approval;
    const QString approvedText = QStringLiteral("Album ") + album.Name + QStringLiteral(" has been approved!");
    if (isDate(approvedUTC)) {
        approval.VQ1approved = false;
        approval.approved = true;
        // A date in another form leaves the approval undated.
        const auto date = Globals::convertStrToDate(approvedUTC, false);
        approval.dateOfApproval = date ? *date : QDateTime();
        rows << FeedbackRow{approvedText, album.approval, {}, album.Name};
    } else if (GalvoRequests::isWord(legacy, QStringLiteral("all spreads approved"))) {
        approval.VQ1approved = true;
        approval.approved = true;
        approval.dateOfApproval = QDateTime();
        rows << FeedbackRow{approvedText, album.approval, {}, album.Name};
    } else {
        approval.VQ1approved = false;
        approval.approved = false;
        approval.dateOfApproval = QDateTime();
    }

    const QString signIn = albumValue(rawAdminJson, "lastclientloginUTC");
    if (isDate(signIn)) {
        if (const auto date = Globals::convertStrToDate(signIn, false)) {
            album.lastclientlogin = date->toString(Qt::ISODate);
            rows << FeedbackRow{album.clientemail + QStringLiteral("  Signed In"), std::make_shared<QDateTime>(*date), {},
                                album.clientemail};
        }
    }
    return rows;
}

QList<FeedbackRow> FeedbackRows::drawcomments(const FolvaneProject& album, const QString& rawAdminJson)
{
    if (rawAdminJson.isEmpty())
        return {};
    QList<CommentPtr> comments = getClientCommentsFromJson(album, rawAdminJson);
    ProofingComments::sortNewestFirst(comments);
    return commentRows(comments);
}

QList<CommentPtr> FeedbackRows::getClientCommentsFromJson(const FolvaneProject& album, const QString& rawAdminJson)
{
    QList<CommentPtr> result;
    const std::optional<QJsonArray> entries =
        Globals::jsonGetArray(rawAdminJson, QStringLiteral("comments"), QStringLiteral("albums"));
    if (!entries)
        return result;
    for (const auto& spread : album.Spreads) {
        for (const QJsonValue& value : *entries) {
            if (!value.isObject())
                continue;
            const QJsonObject entry = value.toObject();
            if (!isClient(entry.value(QStringLiteral("author")).toString()))
                continue;
            if (ProofingComments::spreadNumber(entry) != spread->GalvoSpreadNumber())
                continue;
            result << ProofingComments::fromJson(entry, spread->Order);
        }
    }
    return result;
}

QList<FeedbackRow> FeedbackRows::textCommentFeed(FolvaneProject& album, const QString& content, double nowSeconds)
{
    if (!content.contains(QStringLiteral("<<endcomment>>"), Qt::CaseInsensitive))
        return {};
    // The whole page is read before any spread's list changes.
    QList<QList<CommentPtr>> perSpread(album.Spreads.size());
    QList<CommentPtr> listed;
    for (const GalvoRequests::CommentRecord& record : GalvoRequests::albumComments(content)) {
        if (!isClient(record.author))
            continue;
        for (int i = 0; i < album.Spreads.size(); ++i) {
            const auto& spread = album.Spreads.at(i);
            if (spread->GalvoSpreadNumber() != record.spreadNumber)
                continue;
            CommentPtr c = ProofingComments::fromRecord(record, spread->Order);
            perSpread[i] << c;
            listed << c;
            break;
        }
    }
    for (int i = 0; i < album.Spreads.size(); ++i) {
        album.Spreads.at(i)->commentAGE = nowSeconds;
        album.Spreads.at(i)->comments = perSpread.at(i);
    }
    ProofingComments::sortNewestFirst(listed);
    return commentRows(listed);
}

QList<CommentPtr> FeedbackRows::takeReadMarks(const QList<CommentPtr>& listed, const QString& reply)
{
    QHash<qint64, bool> readByAdmin;
    for (const GalvoRequests::CommentRecord& record : GalvoRequests::albumComments(reply))
        readByAdmin.insert(record.commentId, record.readByAdmin);
    QList<CommentPtr> changed;
    for (const CommentPtr& c : listed) {
        // A mark set since, waiting to go, is the photographer's own.
        if (!c || c->markdirty)
            continue;
        const auto held = readByAdmin.constFind(c->id.toLongLong());
        if (held == readByAdmin.constEnd() || *held == c->readByP)
            continue;
        c->readByP = *held;
        changed << c;
    }
    return changed;
}

QString FeedbackRows::dateText(const QDateTime* date, const QDateTime& today, const QLocale& locale)
{
    if (!date || !date->isValid())
        return QStringLiteral("???");
    const QString time = Globals::shortTimeText(date->time(), locale);
    if (date->date() == today.date())
        return QStringLiteral("Today ") + time;
    if (today.toSecsSinceEpoch() - date->toSecsSinceEpoch() > 604800)
        return QLatin1Char(' ') + Globals::convertIntToMonthStr(date->date().month()) + QLatin1Char(' ')
            + QString::number(date->date().day()) + QLatin1Char(' ') + QString::number(date->date().year());
    // Qt counts Monday as 1; the day names count Sunday as 1.
    return Globals::convertIntToDayStr(date->date().dayOfWeek() % 7 + 1) + QLatin1Char(' ') + time;
}

QString FeedbackRows::secondLine(const FeedbackTag& tag, const QDateTime& today, const QLocale& locale)
{
    if (const CommentPtr c = tagComment(tag)) {
        if (!c->date || !c->date->isValid())
            return QString();
        return QStringLiteral("Spread ") + QString::number(c->spreadOrder + 1) + QLatin1Char(' ')
            + dateText(c->date.get(), today, locale);
    }
    if (const auto a = tagApproval(tag)) {
        if (!a->approved || a->VQ1approved)
            return QString();
        return dateText(a->dateOfApproval.isValid() ? &a->dateOfApproval : nullptr, today, locale);
    }
    if (const auto d = tagDate(tag))
        return dateText(d.get(), today, locale);
    return QString();
}

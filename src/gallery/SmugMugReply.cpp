#include "gallery/SmugMugReply.h"

#include "gallery/GalleryServiceText.h"

#include <QJsonDocument>

namespace SmugMugReply {

namespace {

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString formValue(const QString& reply, const QString& name)
{
    const QString key = name + QLatin1Char('=');
    const qsizetype at = reply.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    const qsizetype end = reply.indexOf(QLatin1Char('&'), start);
    return reply.mid(start, end < 0 ? -1 : end - start);
}

Verdict judge(const QString& reply, bool statMode)
{
    Verdict v;
    QJsonObject object;
    if (reply.isEmpty() || !GalleryServiceText::parseObject(reply, object))
        return v;
    const QString key = statMode ? QStringLiteral("stat") : QStringLiteral("Message");
    if (!object.contains(key))
        return v;
    const QString value = GalleryServiceText::jsonText(object.value(key));
    v.passed = statMode ? same(value, "ok") : same(value, "Ok") || same(value, "Created");
    if (!v.passed) {
        v.tell = true;
        // An upload's refusal says why in its "message"; its "stat" is only
        // "fail".
        const QJsonValue why = object.value(QLatin1String("message"));
        const QString said = statMode && why.isString() ? GalleryServiceText::withoutTags(why.toString()).trimmed() : QString();
        v.message = GalleryServiceText::shown(said.isEmpty() ? value : said);
    }
    return v;
}

Listing examine(const QJsonObject& reply, const QString& listKey)
{
    Listing l;
    if (!reply.contains(QLatin1String("Message")))
        return l;
    const QString message = GalleryServiceText::jsonText(reply.value(QLatin1String("Message")));
    if (same(message, "Ok")) {
        if (!reply.contains(QLatin1String("Response"))) {
            l.kind = Listing::Kind::NoResponse;
            return l;
        }
        const QJsonValue list = reply.value(QLatin1String("Response")).toObject().value(listKey);
        if (list.isArray()) {
            l.kind = Listing::Kind::List;
            l.list = list.toArray();
        } else {
            l.kind = Listing::Kind::NoList;
        }
        return l;
    }
    if (same(message, "error")) {
        l.kind = Listing::Kind::Error;
        const QJsonValue error = reply.value(QLatin1String("error"));
        l.text = GalleryServiceText::shown(error.isUndefined() ? QStringLiteral("SmugMug reported an error without details.")
                                                               : GalleryServiceText::jsonText(error));
        return l;
    }
    if (same(message, "Not Found")) {
        l.kind = Listing::Kind::NotFound;
        return l;
    }
    l.kind = same(message, "oauth_problem=token_rejected") ? Listing::Kind::TokenRejected : Listing::Kind::Other;
    l.text = GalleryServiceText::shown(message);
    return l;
}

} // namespace SmugMugReply

#include "proofing/FeedbackPage.h"

#include "app/Dates.h"
#include "app/ThemeColours.h"

#include <QColor>

namespace {

constexpr qint64 kWeekSeconds = 604800;

bool byPhotographer(const comment& c) { return c.author.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0; }
bool byClient(const comment& c) { return c.author.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0; }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

namespace FeedbackPage {

QString styleSheet()
{
    return QStringLiteral(
        ".Row { display: table; width: 100%; table-layout: fixed; border-spacing: 3px; }\n"
        ".timestamp { display: table-cell; vertical-align: middle; text-align: center; font: 8px Open Sans; "
        "font-color: #7F7F7F; }\n"
        ".StyleCommentArea { font: 10px Open Sans; letter-spacing: .5px; padding: 0 15px; margin-top: 10px; }\n"
        ".bubbledLeft,.bubbledRight { margin-top: 10px; padding: 5px 9px; max-width: 65%; clear: both; "
        "position: relative; }\n"
        ".bubbledLeft { display: table-cell; width: 65%; margin-right: auto; -webkit-border-radius: 5px; "
        "-moz-border-radius: 5px; -o-border-radius: 5px; -ms-border-radius: 5px; border-radius: 5px; "
        "background-color: #666666; color: #eaeaea; }\n"
        ".bubbledRight { display: table-cell; width: 65%; margin-left: auto; text-align: right; "
        "-webkit-border-radius: 5px; -moz-border-radius: 5px; -o-border-radius: 5px; -ms-border-radius: 5px; "
        "border-radius: 5px; background-color: #999999; color: #eaeaea; }\n"
        // The same drawing in the terms of the panel's viewer, which lays a
        // row out as a table and knows no padding of its own for a block:
        // the rows keep off the panel's edges, each time in its own cell.
        "table.row { margin-top: 10px; margin-left: 15px; margin-right: 15px; }\n"
        "td.bubbledLeft, td.bubbledRight { padding: 5px 9px; }\n");
}

QString pageOpening()
{
    return QStringLiteral("<HTML><HEAD ><STYLE>") + styleSheet() + QStringLiteral("</STYLE></HEAD>\n")
        + QStringLiteral("<BODY oncontextmenu='return false' style='margin:0px;background-color:#")
        + Globals::get6digitHexColor(QColor(245, 245, 245)) + QStringLiteral("'>\n");
}

QString startPage() { return pageOpening() + QStringLiteral("</BODY></HTML>"); }

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += ch;
        }
    }
    return out;
}

QString timeLabel(const comment& c, const QDateTime& now, const QLocale& locale)
{
    if (!c.date || !c.date->isValid())
        return QStringLiteral("Just Now");
    const QDateTime& date = *c.date;
    if (date.secsTo(now) > kWeekSeconds)
        return QString::number(date.date().day()) + QLatin1Char(' ') + Globals::convertIntToMonthStr(date.date().month())
            + QLatin1Char(' ') + twoDigits(date.time().hour()) + QLatin1Char(':') + twoDigits(date.time().minute());
    // Sunday counts as the first day of the week here.
    const int weekday = date.date().dayOfWeek() % 7 + 1;
    return Globals::convertIntToDayStr(weekday) + QLatin1Char(' ') + Globals::shortTimeText(date.time(), locale);
}

QString commentPage(const QList<CommentPtr>& comments, const QDateTime& now, std::optional<qint64> spreadPosition,
                    const QLocale& locale)
{
    QString page = pageOpening() + QStringLiteral("<div class='StyleCommentArea' >\n");
    for (const CommentPtr& c : comments) {
        if (!c)
            continue;
        // One row of two cells: the bubble on its author's side, 65% wide,
        // and the time centred in the cell beside it.
        const QString label = QStringLiteral("<td class='timestamp' width='35%' align='center' valign='middle'>")
            + timeLabel(*c, now, locale) + QStringLiteral("</td>\n");
        page += QStringLiteral("<table class='row' width='100%' cellspacing='3' cellpadding='0'><tr>\n");
        if (byPhotographer(*c))
            page += label + QStringLiteral("<td class='bubbledRight' width='65%' align='right'>")
                + escaped(c->commentstr) + QStringLiteral("</td>\n");
        else
            page += QStringLiteral("<td class='bubbledLeft' width='65%'>") + escaped(c->commentstr)
                + QStringLiteral("</td>\n") + label;
        page += QStringLiteral("</tr></table>\n");
    }
    if (comments.isEmpty() && spreadPosition)
        page += QStringLiteral("<p style='font-size:8pt; letter-spacing: normal;color:#888; text-align: center;'>"
                               "No comments for spread ")
            + QString::number(*spreadPosition) + QStringLiteral("</p>");
    return page + QStringLiteral("</div></BODY></HTML>");
}

bool markClientCommentsRead(const QList<CommentPtr>& comments)
{
    bool changed = false;
    for (const CommentPtr& c : comments) {
        if (c && !c->readByP && byClient(*c)) {
            c->readByP = true;
            c->markdirty = true;
            changed = true;
        }
    }
    return changed;
}

} // namespace FeedbackPage

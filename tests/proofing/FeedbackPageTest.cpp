// The editor's comment page as text: the rows and their sides, escaping,
// the time labels at the week boundary, the empty spread's note, and the
// client's comments marked read once shown.
#include "proofing/FeedbackPage.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

const QLocale kLocale(QLocale::English, QLocale::UnitedKingdom);
// A Wednesday.
const QDateTime kNow(QDate(2024, 3, 13), QTime(12, 0, 0), Qt::UTC);

CommentPtr made(const QString& author, const QString& text, std::optional<QDateTime> date, bool readByP = false)
{
    auto c = std::make_shared<comment>();
    c->author = author;
    c->commentstr = text;
    if (date)
        c->date = std::make_shared<QDateTime>(*date);
    c->readByP = readByP;
    return c;
}

TEST(FeedbackPage, RowsPutEachAuthorOnItsSideWithEscapedText)
{
    const QList<CommentPtr> comments{
        made("C", "Is <b>this</b> \"too\" dark & 'flat'?", kNow.addSecs(-3600)),
        made("P", "Brighter now", kNow.addSecs(-60)),
        made("X", "Third party", std::nullopt),
    };
    const QString page = FeedbackPage::commentPage(comments, kNow, 4, kLocale);
    const QString row = "<table class='row' width='100%' cellspacing='3' cellpadding='0'><tr>\n";
    const QString time = "<td class='timestamp' width='35%' align='center' valign='middle'>";
    EXPECT_EQ(page, FeedbackPage::pageOpening() + "<div class='StyleCommentArea' >\n" + row
                        + "<td class='bubbledLeft' width='65%'>Is &lt;b&gt;this&lt;/b&gt; &quot;too&quot; dark &amp; "
                          "&#39;flat&#39;?</td>\n"
                        + time + "Wed 11:00</td>\n</tr></table>\n" + row + time
                        + "Wed 11:59</td>\n<td class='bubbledRight' width='65%' align='right'>Brighter now</td>\n"
                          "</tr></table>\n"
                        + row + "<td class='bubbledLeft' width='65%'>Third party</td>\n" + time
                        + "Just Now</td>\n</tr></table>\n</div></BODY></HTML>");
}

// As the panel's viewer lays the page out: each comment one row, its time
// in the cell beside its bubble, the rows clear of the panel's edges.
TEST(FeedbackPage, EachTimeStandsBesideItsOwnBubbleClearOfTheEdges)
{
    const QList<CommentPtr> comments{made("C", "Too dark", kNow.addSecs(-3600)), made("P", "Brighter now", kNow.addSecs(-60))};
    QTextDocument page;
    page.setHtml(FeedbackPage::commentPage(comments, kNow, 1, kLocale));
    const int panelWidth = 275;
    page.setTextWidth(panelWidth);
    QList<QTextTable*> rows;
    for (QTextFrame* frame : page.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            rows << table;
    ASSERT_EQ(rows.size(), 2) << "one row per comment";
    const struct {
        int bubble, time;
        QString text, label;
        QColor colour;
    } expected[] = {{0, 1, "Too dark", "Wed 11:00", QColor(0x66, 0x66, 0x66)},
                    {1, 0, "Brighter now", "Wed 11:59", QColor(0x99, 0x99, 0x99)}};
    for (int i = 0; i < 2; ++i) {
        QTextTable* table = rows[i];
        ASSERT_EQ(table->rows(), 1);
        ASSERT_EQ(table->columns(), 2);
        auto cellText = [&](int column) {
            const QTextTableCell cell = table->cellAt(0, column);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cursor.selectedText();
        };
        EXPECT_EQ(cellText(expected[i].bubble), expected[i].text);
        EXPECT_EQ(cellText(expected[i].time), expected[i].label);
        EXPECT_EQ(table->cellAt(0, expected[i].bubble).format().background().color(), expected[i].colour);
    }
    // Drawn, the bubbles keep 15 pixels off both edges of the panel.
    QImage drawn(panelWidth, 200, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter g(&drawn);
    page.drawContents(&g);
    g.end();
    int left = panelWidth, right = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < panelWidth; ++x)
            if (const QColor c = drawn.pixelColor(x, y); c == expected[0].colour || c == expected[1].colour) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no bubble drawn";
    EXPECT_GE(left, 15);
    EXPECT_LE(right, panelWidth - 16);
}

TEST(FeedbackPage, EmptySpreadShowsItsPositionOnlyWithAnAlbum)
{
    const QString note = "<p style='font-size:8pt; letter-spacing: normal;color:#888; text-align: center;'>"
                         "No comments for spread 3</p>";
    EXPECT_EQ(FeedbackPage::commentPage({}, kNow, 3, kLocale),
              FeedbackPage::pageOpening() + "<div class='StyleCommentArea' >\n" + note + "</div></BODY></HTML>");
    EXPECT_EQ(FeedbackPage::commentPage({}, kNow, std::nullopt, kLocale),
              FeedbackPage::pageOpening() + "<div class='StyleCommentArea' >\n</div></BODY></HTML>");
}

TEST(FeedbackPage, OpeningHasNoMarginAndLoadsNothingFromElsewhere)
{
    const QString opening = FeedbackPage::pageOpening();
    EXPECT_TRUE(opening.startsWith("<HTML><HEAD ><STYLE>.Row { display: table;"));
    EXPECT_TRUE(opening.endsWith("</STYLE></HEAD>\n<BODY oncontextmenu='return false' "
                                 "style='margin:0px;background-color:#F5F5F5'>\n"));
    EXPECT_FALSE(opening.contains("@import"));
    EXPECT_FALSE(opening.contains("url("));
    EXPECT_TRUE(opening.contains("font: 8px Open Sans"));
    EXPECT_EQ(FeedbackPage::startPage(), opening + "</BODY></HTML>");
}

TEST(FeedbackPage, TimeLabelsTurnToDatesAfterAWeek)
{
    struct Case {
        const char* name;
        qint64 age; // seconds before now
        const char* label;
    } cases[] = {
        {"a week exactly", 604800, "Wed 12:00"},
        {"a second more", 604801, "6 Mar 11:59"},
        {"in the future", -7200, "Wed 14:00"},
        {"last Sunday", 3 * 86400, "Sun 12:00"},
        {"months ago", 100 * 86400, "4 Dec 12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FeedbackPage::timeLabel(*made("C", "x", kNow.addSecs(-c.age)), kNow, kLocale), QString(c.label));
    }
    EXPECT_EQ(FeedbackPage::timeLabel(*made("C", "x", QDateTime(QDate(2023, 12, 5), QTime(9, 7), Qt::UTC)), kNow, kLocale),
              "5 Dec 09:07");
}

TEST(FeedbackPage, TheTimeOfDayHasHoursAndMinutesInEveryLocale)
{
    // A comment just sent, seven seconds ago: no seconds in any locale,
    // also where the locale's short form carries them.
    const CommentPtr sent = made("P", "x", kNow.addSecs(-7));
    EXPECT_EQ(FeedbackPage::timeLabel(*sent, kNow, QLocale::c()), "Wed 11:59");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FeedbackPage::timeLabel(*sent, kNow, us), "Wed " + us.toString(QTime(11, 59), QLocale::ShortFormat));
    EXPECT_EQ(FeedbackPage::timeLabel(*sent, kNow, kLocale), "Wed 11:59");
}

TEST(FeedbackPage, ShownClientCommentsBecomeReadOnce)
{
    const CommentPtr unread = made("c", "new", kNow);
    const CommentPtr read = made("C", "old", kNow, true);
    const CommentPtr own = made("P", "mine", kNow);
    const CommentPtr other = made("X", "other", kNow);
    const QList<CommentPtr> list{unread, read, own, other};
    EXPECT_TRUE(FeedbackPage::markClientCommentsRead(list));
    EXPECT_TRUE(unread->readByP && unread->markdirty);
    EXPECT_FALSE(read->markdirty) << "already read: left as it was";
    EXPECT_FALSE(own->readByP || own->markdirty);
    EXPECT_FALSE(other->readByP || other->markdirty);

    unread->markdirty = false; // its mark was queued
    EXPECT_FALSE(FeedbackPage::markClientCommentsRead(list)) << "a second drawing marks nothing";
    EXPECT_FALSE(unread->markdirty);
}

} // namespace

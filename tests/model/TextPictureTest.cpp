// The text box: record and copy, bounds, centring, repair after an album
// resize, hit tests, and its rendering.
#include "GroupFixtures.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/TextPicture.h"
#include "prefs/Preferences.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <functional>
#include <utility>
#include <limits>

namespace {
using GroupFixtures::AlbumScope;

TextPicture box(qint64 left, qint64 top, qint64 width, qint64 height)
{
    TextPicture t;
    t.left = left;
    t.top = top;
    t.width = width;
    t.height = height;
    return t;
}

TextPicture textBox(const QString& text, qint64 width, qint64 height, const QString& justification = "Left")
{
    TextPicture t = box(0, 0, width, height);
    t.textString = text;
    t.fontName = QStringLiteral("DejaVu Sans");
    t.fontSize = 20;
    t.justification = justification;
    t.textcol = Color::rgb(255, 0, 0);
    return t;
}

// Columns and rows that hold a pixel of more than half coverage.
QRect inkBounds(const QImage& picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class CentringPrefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        appContext().prefs = &prefs;
        prefs.setValue(QStringLiteral("centerToTrim"), QStringLiteral("true"));
    }
    void TearDown() override { appContext().prefs = m_saved; }
    Preferences prefs;
    AlbumScope album{6000, 2000, 36};

private:
    Preferences* m_saved = nullptr;
};
} // namespace

TEST(TextBoxRecord, NewBoxAndCopy)
{
    const TextPicture fresh;
    EXPECT_TRUE(fresh.isAutoSized);
    EXPECT_EQ(fresh.linespacing, 1.0);
    EXPECT_EQ(fresh.textcol, Color::rgb(0, 0, 0));
    EXPECT_EQ(fresh.bgCol, Color::rgb(0, 0, 0));
    EXPECT_TRUE(fresh.textString.isEmpty());
    EXPECT_FALSE(fresh.isBold || fresh.selected || fresh.shouldDrawTextBound);

    TextPicture source = textBox(QStringLiteral("Hi"), 300, 100, QStringLiteral("Center"));
    source.lastTop = -1000;
    source.Xpercent = 0.25;
    source.selected = true;
    source.shouldDrawTextBound = true;
    source.shouldCenterToLeft = source.shouldCenterToRight = source.shouldCenterToSpread = true;
    const TextPicture copy(&source);
    EXPECT_EQ(copy.textString, QStringLiteral("Hi"));
    EXPECT_EQ(copy.justification, QStringLiteral("Center"));
    EXPECT_EQ(copy.lastTop, -1000);
    EXPECT_EQ(copy.Xpercent, 0.25);
    EXPECT_EQ(copy.width, 300);
    EXPECT_FALSE(copy.selected || copy.shouldDrawTextBound);
    EXPECT_FALSE(copy.shouldCenterToLeft || copy.shouldCenterToRight || copy.shouldCenterToSpread);
}

TEST(TextBoxGeometry, EdgesAndHitTests)
{
    EXPECT_EQ(box(0, 50, 10, 100).Bottom(), 150);
    EXPECT_EQ(box(0, 50, 10, 101).CenterVertical(), 100.5);
    EXPECT_EQ(box(20, 0, 31, 10).CenterHorizontal(), 35.5);
    EXPECT_EQ(box(20, 0, 31, 10).Right(), 51);

    const TextPicture t = box(100, 50, 400, 100);
    struct Case {
        qint64 x, y;
        bool body, handle;
    };
    const Case cases[] = {
        {125, 37, true, true}, {117, 20, true, true}, {116, 20, true, false},
        {126, 20, false, false}, {25, 12, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.withinMyBounds(c.x, c.y, 0.25), c.body) << c.x << "," << c.y;
        EXPECT_EQ(t.withinMyResizer(c.x, c.y, 0.25), c.handle) << c.x << "," << c.y;
    }
}

TEST(TextBoxGeometry, FixLeftAndTopBounds)
{
    struct Case {
        qint64 left, top, width, height, left2, top2;
    };
    const Case cases[] = {
        {5500, 0, 1000, 10, 5000, 0},
        {10, 0, 7000, 10, -1000, 0},
        {-5, 0, 7000, 10, 0, 0},
        {0, 1950, 10, 200, 0, 1800},
        {0, -3, 10, 200, 0, 0},
    };
    for (const Case& c : cases) {
        TextPicture t = box(c.left, c.top, c.width, c.height);
        t.FixLeftAndTopBounds(6000, 2000);
        EXPECT_EQ(t.left, c.left2);
        EXPECT_EQ(t.top, c.top2);
    }
}

TEST_F(CentringPrefs, CentredOnAPageWithTheTrimShiftOrOnTheSpread)
{
    struct Case {
        qint64 left, top, width;
        bool left_, right_, spread;
    };
    const Case cases[] = {
        {1017, 899, 1000, true, false, false}, {1019, 901, 1000, true, false, false},
        {1016, 900, 1000, false, false, false}, {1018, 902, 1000, false, false, false},
        {3981, 900, 1000, false, true, false}, {3983, 900, 1000, false, true, false},
        {2499, 900, 1000, false, false, true}, {2501, 900, 1000, false, false, true},
        {1018, 900, 999, true, false, false},
        // Exactly one page wide: no shift.
        {0, 900, 3000, true, false, false},
    };
    for (const Case& c : cases) {
        const TextPicture t = box(c.left, c.top, c.width, 200);
        EXPECT_EQ(t.isCentered(QStringLiteral("left")), c.left_) << c.left << "," << c.top;
        EXPECT_EQ(t.isCentered(QStringLiteral("RIGHT")), c.right_) << c.left << "," << c.top;
        EXPECT_EQ(t.isCenteredToSpread(), c.spread) << c.left << "," << c.top;
        EXPECT_FALSE(t.isCentered(QString()));
    }
}

TEST(TextBoxGeometry, CentringNeedsAnOpenAlbum)
{
    EXPECT_THROW(box(0, 0, 10, 10).isCenteredToSpread(), NilObjectException);
    EXPECT_THROW(box(0, 0, 10, 10).isCentered(QStringLiteral("left")), NilObjectException);
}

TEST(TextBoxGeometry, RepairAfterResizeRecentresByMarkAndClearsTheMarks)
{
    TextPicture left = box(1018, 900, 1000, 200);
    left.shouldCenterToLeft = true;
    TextPicture right = box(3982, 900, 1000, 200);
    right.shouldCenterToRight = true;
    TextPicture spread = box(2500, 900, 1000, 200);
    spread.shouldCenterToSpread = true;
    spread.shouldCenterToLeft = true;
    TextPicture unmarked = box(7500, 50, 1000, 200);
    for (TextPicture* t : {&left, &right, &spread, &unmarked})
        t->RepairAfterResize(8000, 2400);
    EXPECT_EQ(left.left, 1500);
    EXPECT_EQ(left.top, 1100);
    EXPECT_EQ(right.left, 5500);
    EXPECT_EQ(spread.left, 3500);
    EXPECT_EQ(unmarked.left, 7000); // only kept in bounds
    EXPECT_EQ(unmarked.top, 50);
    EXPECT_FALSE(left.shouldCenterToLeft || spread.shouldCenterToLeft || spread.shouldCenterToSpread
                 || right.shouldCenterToRight);

    TextPicture ignored = box(9000, 0, 10, 10);
    ignored.shouldCenterToLeft = true;
    ignored.RepairAfterResize(0, 2400);
    EXPECT_EQ(ignored.left, 9000);
    EXPECT_TRUE(ignored.shouldCenterToLeft);
}

TEST(TextBoxRendering, LineFittingBreaksAfterTheLastSpace)
{
    TextPicture t = textBox(QString(), 0, 100);
    const QFontMetricsF metrics([] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        return f;
    }());
    t.width = qint64(std::ceil(metrics.horizontalAdvance(QStringLiteral("aaa bbb ")) * 1.05)) + 1;
    ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("aaa bbb c")), t.width / 1.05);

    EXPECT_EQ(t.GetMaxCharsForWidth(QString()), -1);
    EXPECT_EQ(t.GetMaxCharsForWidth(QStringLiteral("aaa")), 4);
    EXPECT_EQ(t.GetMaxCharsForWidth(QStringLiteral("aaa bbb ccc")), 8);
    // No space: cut between characters.
    const qint64 cutAt = t.GetMaxCharsForWidth(QStringLiteral("mmmmmmmmmmmmmmmmmmmm"));
    EXPECT_GT(cutAt, 0);
    EXPECT_LT(cutAt, 20);
    EXPECT_LE(metrics.horizontalAdvance(QString(int(cutAt), QLatin1Char('m'))), t.width / 1.05);
    EXPECT_GT(metrics.horizontalAdvance(QString(int(cutAt) + 1, QLatin1Char('m'))), t.width / 1.05);

    t.width = 0;
    EXPECT_EQ(t.GetMaxCharsForWidth(QStringLiteral("word")), 0);
}

TEST(TextBoxRendering, LineFittingMatchesMeasuringEveryPrefix)
{
    // The fitting finds its break by doubling and halving; it must give the
    // break that measuring every prefix in turn gives.
    TextPicture t = textBox(QString(), 0, 100);
    const QFontMetricsF metrics([] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        return f;
    }());
    const auto everyPrefix = [&](const QString& s) -> qint64 {
        if (s.isEmpty())
            return -1;
        qint64 lastSpace = 0;
        for (qint64 n = 1;; ++n) {
            if (n > s.size())
                return n;
            if (s.at(n - 1) == QLatin1Char(' '))
                lastSpace = n;
            if (metrics.horizontalAdvance(s.left(n)) > t.width / 1.05)
                return lastSpace != 0 ? lastSpace : n - 1;
        }
    };
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog, twice; "
                                         "then rests  under a wide   oak tree near the river bank ");
    for (const qint64 width : {0, 5, 21, 60, 133, 400, 777, 2000}) {
        t.width = width;
        for (const QString& s : {words, words.repeated(3), QString(97, QLatin1Char('m')), QStringLiteral(" a"),
                                 QStringLiteral("     "), QStringLiteral("x")}) {
            for (qsizetype from = 0; from < s.size(); from += 7)
                EXPECT_EQ(t.GetMaxCharsForWidth(s.mid(from)), everyPrefix(s.mid(from)))
                    << width << " at " << from << ": " << s.toStdString();
        }
    }
}

TEST(TextBoxBounds, ABoxIsHeldToTheAlbumAndItsTextToASaneLength)
{
    struct Case {
        const char* what;
        qint64 width, height;
        qsizetype textLength;
        double albumWidth, albumHeight;
        qint64 boundWidth, boundHeight;
        qsizetype boundLength;
        bool cut;
    };
    const qsizetype longest = TextPicture::kLongestText;
    const qint64 most = std::numeric_limits<qint64>::max();
    const Case cases[] = {
        {"within", 500, 200, 40, 6000, 2000, 500, 200, 40, false},
        {"album sized", 6000, 2000, longest, 6000, 2000, 6000, 2000, longest, false},
        {"sizes near 1e19", most, most, 10, 6000, 2000, 6000, 2000, 10, true},
        {"fractional album", 9000, 9000, 10, 5999.5, 1999.4, 6000, 1999, 10, true},
        {"no album size", most, 100, 10, 0, -3, 32000, 100, 10, true},
        {"negative sizes stay", -50, -1, 10, 6000, 2000, -50, -1, 10, false},
        {"text too long", 10, 10, longest + 5, 6000, 2000, 10, 10, longest, true},
    };
    for (const Case& c : cases) {
        TextPicture t = textBox(QString(c.textLength, QLatin1Char('a')), c.width, c.height);
        EXPECT_EQ(t.boundForAlbum(c.albumWidth, c.albumHeight), c.cut) << c.what;
        EXPECT_EQ(t.width, c.boundWidth) << c.what;
        EXPECT_EQ(t.height, c.boundHeight) << c.what;
        EXPECT_EQ(t.textString.size(), c.boundLength) << c.what;
    }
    // A character of two code units at the cut is dropped whole.
    TextPicture emoji = textBox(QString(longest - 1, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x93\xB7"), 10, 10);
    EXPECT_TRUE(emoji.boundForAlbum(6000, 2000));
    EXPECT_EQ(emoji.textString.size(), longest - 1);
}

TEST(TextBoxRendering, PictureSizeIsHeldBetween80And32000)
{
    TextPicture small = textBox(QStringLiteral("x"), 50, 50);
    EXPECT_EQ(small.DrawTextPicture().size(), QSize(80, 80));
    TextPicture zero = textBox(QStringLiteral("a long line that never wraps"), 0, 40);
    const QImage picture = zero.DrawTextPicture();
    EXPECT_EQ(picture.width(), 80);
    // Text depth of one line is 80 or less: the height stays.
    EXPECT_EQ(zero.height, 40);
    EXPECT_EQ(picture.height(), 80);
}

TEST(TextBoxRendering, AlignmentAndColour)
{
    const int width = 400;
    TextPicture left = textBox(QStringLiteral("IIII"), width, 80, QStringLiteral("Left"));
    TextPicture centre = textBox(QStringLiteral("IIII"), width, 80, QStringLiteral("center"));
    TextPicture right = textBox(QStringLiteral("IIII"), width, 80, QStringLiteral("Right"));
    const QRect l = inkBounds(left.DrawTextPicture());
    const QRect c = inkBounds(centre.DrawTextPicture());
    const QImage rightPicture = right.DrawTextPicture();
    const QRect r = inkBounds(rightPicture);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_LT(l.left(), 10);
    EXPECT_GT(r.right(), width - 12);
    EXPECT_NEAR((c.left() + c.right()) / 2.0, width / 2.0, 6);
    EXPECT_EQ(l.width(), r.width());

    // Fully covered pixels carry the text colour; the rest stays transparent.
    bool sawText = false;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = rightPicture.pixel(x, y);
            if (qAlpha(px) == 255) {
                sawText = true;
                EXPECT_EQ(qRed(px), 255);
                EXPECT_EQ(qGreen(px), 0);
            }
        }
    EXPECT_TRUE(sawText);
    EXPECT_EQ(qAlpha(rightPicture.pixel(0, 0)), 0);

    TextPicture unknown = textBox(QStringLiteral("IIII"), width, 80, QStringLiteral("Justify"));
    EXPECT_TRUE(inkBounds(unknown.DrawTextPicture()).isEmpty());
}

TEST(TextBoxRendering, HeightFollowsTheTextAndLineSpacingScalesIt)
{
    const QString tenLines = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten");
    TextPicture single = textBox(tenLines, 300, 2000);
    const QImage singlePicture = single.DrawTextPicture();
    EXPECT_LT(single.height, 2000);
    EXPECT_GT(single.height, 10 * 20);
    EXPECT_EQ(singlePicture.height(), single.height);

    TextPicture doubled = textBox(tenLines, 300, 100);
    doubled.linespacing = 2;
    const QImage doubledPicture = doubled.DrawTextPicture();
    EXPECT_NEAR(double(doubled.height), 2.0 * single.height, 2);
    EXPECT_EQ(doubledPicture.height(), doubled.height);

    // An unknown justification draws nothing but still sizes the box.
    TextPicture hidden = textBox(tenLines, 300, 100, QString());
    hidden.DrawTextPicture();
    EXPECT_EQ(hidden.height, single.height);

    // Rendering again at the settled height changes nothing.
    const qint64 settled = single.height;
    single.DrawTextPicture();
    EXPECT_EQ(single.height, settled);

    // Line spacing 0 leaves the text depth at 0: no growth.
    TextPicture flat = textBox(tenLines, 300, 100);
    flat.linespacing = 0;
    flat.DrawTextPicture();
    EXPECT_EQ(flat.height, 100);
}

TEST(TextBoxRendering, WrappedLinesAddToTheDepth)
{
    // Eight words that fit one to a line in a narrow box.
    TextPicture narrow = textBox(QStringLiteral("word word word word word word word word"), 90, 80);
    narrow.DrawTextPicture();
    TextPicture wide = textBox(QStringLiteral("word word word word word word word word"), 3000, 80);
    wide.DrawTextPicture();
    EXPECT_EQ(wide.height, 80);
    EXPECT_GT(narrow.height, 8 * 20);
}

TEST(TextBoxRendering, MaskFormGivesTheSameImage)
{
    TextPicture plain = textBox(QStringLiteral("Mask\nform"), 300, 80, QStringLiteral("Center"));
    TextPicture masked(&plain);
    const QImage a = plain.DrawTextPicture();
    const QImage b = masked.DrawTextPictureWithMask();
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(plain.height, masked.height);
    const QRect inkA = inkBounds(a);
    const QRect inkB = inkBounds(b);
    EXPECT_FALSE(inkB.isEmpty());
    EXPECT_NEAR(inkA.left(), inkB.left(), 1);
    EXPECT_NEAR(inkA.bottom(), inkB.bottom(), 1);
    EXPECT_EQ(qAlpha(b.pixel(0, 0)), 0);
}

TEST(TextBoxRendering, EmptyParagraphsAdvanceByTheAscentAndTabsAreNineSpaces)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    TextPicture spaced = textBox(QString(10, QLatin1Char('\n')) + QStringLiteral("x"), 300, 1000);
    spaced.DrawTextPicture();
    EXPECT_EQ(spaced.height, qint64(1.1 * (10 * metrics.ascent() + metrics.height())));

    // A tab fits like nine spaces: the line breaks after them.
    TextPicture tabbed = textBox(QStringLiteral("\tx"), 300, 80);
    const QFontMetricsF exact(font);
    tabbed.width = qint64(std::ceil(exact.horizontalAdvance(QString(9, QLatin1Char(' '))) * 1.05)) + 1;
    ASSERT_GT(exact.horizontalAdvance(QString(9, QLatin1Char(' ')) + QStringLiteral("x")), tabbed.width / 1.05);
    TextPicture spaces(&tabbed);
    spaces.textString = QString(9, QLatin1Char(' ')) + QStringLiteral("x");
    const QImage a = tabbed.DrawTextPicture();
    const QImage b = spaces.DrawTextPicture();
    EXPECT_EQ(a, b);
    EXPECT_EQ(inkBounds(a).left(), inkBounds(TextPicture(textBox(QStringLiteral("x"), tabbed.width, 80)).DrawTextPicture()).left());
}

// What a box draws is what its project file keeps: a word processor's
// manual line or page break is a line break, and a character no project
// file can hold draws nothing, so the box looks the same once the album is
// saved and opened again.
TEST(TextBoxRendering, ABoxDrawsItsTextAsItsFileKeepsIt)
{
    const struct {
        QString typed;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("First dance\vand cake"), {QStringLiteral("First dance"), QStringLiteral("and cake")}},
        {QStringLiteral("Page one\fpage two"), {QStringLiteral("Page one"), QStringLiteral("page two")}},
        {QStringLiteral("Bride\x01 and\x1F groom"), {QStringLiteral("Bride and groom")}},
        {QStringLiteral("Lone ") + QChar(0xD800) + QStringLiteral("half") + QChar(0xFFFE),
         {QStringLiteral("Lone half")}},
        {QStringLiteral("Tab\there\r\nCR\rend"), {QStringLiteral("Tab         here"), QStringLiteral("CR"), QStringLiteral("end")}},
    };
    for (const auto& c : cases) {
        TextPicture typed = textBox(c.typed, 3000, 80);
        QStringList drawn;
        for (const TextPicture::Layout::Line& line : typed.layOutText().lines)
            drawn << line.text;
        EXPECT_EQ(drawn, c.lines) << c.typed.toStdString();

        TextPicture kept = textBox(TextPicture::keptText(c.typed), 3000, 80);
        EXPECT_EQ(TextPicture(&typed).DrawTextPicture(), kept.DrawTextPicture()) << c.typed.toStdString();
    }
}

namespace {
bool sameLines(const TextPicture::Layout& a, const TextPicture::Layout& b)
{
    if (a.width != b.width || a.height != b.height || a.lines.size() != b.lines.size())
        return false;
    for (qsizetype i = 0; i < a.lines.size(); ++i)
        if (a.lines.at(i).text != b.lines.at(i).text || a.lines.at(i).x != b.lines.at(i).x
            || a.lines.at(i).baseline != b.lines.at(i).baseline)
            return false;
    return true;
}
} // namespace

TEST(TextBoxRendering, AParagraphsLinesAreEachFittedToWhatIsLeftOfIt)
{
    // Each line of a paragraph is looked for from the length of the one
    // before it; the lines must be those that fitting the rest from scratch
    // gives, whether the next line is longer, shorter or far shorter.
    const QString paragraph =
        QStringLiteral("a bb ccc dddd eeeee ffffff ggggggg hhhhhhhh iiiiiiiii jjjjjjjjjj ")
            .repeated(4)
        + QString(300, QLatin1Char('m')) + QStringLiteral(" i i i i i i i i i i i i i i i i W W W W W W WWWWWWWWWWWWWWWWWW ")
        + QStringLiteral("x");
    for (const qint64 width : {30, 90, 133, 400, 1777}) {
        TextPicture t = textBox(paragraph, width, 100);
        QStringList expected;
        for (QString rest = paragraph; !rest.isEmpty();) {
            const qint64 fit = t.GetMaxCharsForWidth(rest);
            const qsizetype taken = (fit > 0 && fit < rest.size()) ? qsizetype(fit) : rest.size();
            expected.append(rest.left(taken));
            rest = rest.mid(taken);
        }
        QStringList laidOut;
        for (const TextPicture::Layout::Line& line : t.layOutText().lines)
            laidOut.append(line.text);
        EXPECT_EQ(laidOut, expected) << width;
    }
}

TEST(TextBoxRendering, ABoxChangedSinceItsLastLayoutIsLaidOutAnew)
{
    const QString text = QStringLiteral("Two words\nand a second paragraph that wraps in a narrow box");
    const std::pair<const char*, std::function<void(TextPicture&)>> changes[] = {
        {"text", [](TextPicture& t) { t.textString += QStringLiteral(" and more words at its end"); }},
        {"width", [](TextPicture& t) { t.width = 150; }},
        {"font size", [](TextPicture& t) { t.fontSize = 31; }},
        {"font", [](TextPicture& t) { t.fontName = QStringLiteral("DejaVu Serif"); }},
        {"bold", [](TextPicture& t) { t.isBold = true; }},
        {"italic", [](TextPicture& t) { t.isItalic = true; }},
        {"underlined", [](TextPicture& t) { t.isUnderlined = true; }},
        {"line spacing", [](TextPicture& t) { t.linespacing = 1.7; }},
        {"justification", [](TextPicture& t) { t.justification = QStringLiteral("Right"); }},
    };
    for (const auto& [name, change] : changes) {
        TextPicture drawn = textBox(text, 260, 100);
        drawn.layOutText();
        TextPicture copy = drawn; // carries what was laid out
        TextPicture madeFrom(&drawn); // so does one made from it
        change(drawn);
        change(copy);
        change(madeFrom);
        TextPicture fresh = textBox(text, 260, drawn.height);
        change(fresh);
        const TextPicture::Layout expected = fresh.layOutText();
        EXPECT_TRUE(sameLines(drawn.layOutText(), expected)) << name;
        EXPECT_TRUE(sameLines(copy.layOutText(), expected)) << name;
        EXPECT_TRUE(sameLines(madeFrom.layOutText(), expected)) << name;
        EXPECT_EQ(drawn.height, fresh.height) << name;
    }
}

TEST(TextBoxRendering, APartDrawnAloneIsThatPartOfTheWholePicture)
{
    // Many lines, most of them below a short box: a part of the picture,
    // drawn alone at any scale, holds what the whole picture holds there.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line %1 of the text, Éy gjÅ\n").arg(i);
    TextPicture t = textBox(text, 400, 300);
    t.height = 300;
    const TextPicture::Layout layout = t.layOutText();
    ASSERT_GT(layout.lines.size(), 50);
    for (const double scale : {0.5, 1.0, 2.0}) {
        const QRect whole(0, 0, int(layout.width * scale), int(layout.height * scale));
        const QImage all = t.drawLayout(layout, scale, whole);
        ASSERT_FALSE(all.isNull());
        for (const QRect part : {QRect(0, whole.height() / 3, whole.width(), whole.height() / 4),
                                 QRect(whole.width() / 4, whole.height() - 40, whole.width() / 2, 40),
                                 QRect(0, 0, whole.width(), 12)}) {
            const QImage drawn = t.drawLayout(layout, scale, part);
            ASSERT_EQ(drawn.offset(), part.topLeft()) << scale;
            EXPECT_EQ(drawn, all.copy(part)) << scale << " part at " << part.y();
        }
    }
}

#include "widgets/PictureResources.h"

#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The source text with its comments blanked, so a name in a comment is no call.
QString withoutComments(const QString& text)
{
    QString out = text;
    enum { Code, String, Char, Line, Block } mode = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (mode) {
        case Code:
            if (c == u'"')
                mode = String;
            else if (c == u'\'')
                mode = Char;
            else if (c == u'/' && next == u'/')
                mode = Line;
            else if (c == u'/' && next == u'*')
                mode = Block;
            break;
        case String:
        case Char:
            if (c == u'\\')
                ++i;
            else if (c == (mode == String ? u'"' : u'\''))
                mode = Code;
            break;
        case Line:
            if (c == u'\n')
                mode = Code;
            else
                out[i] = u' ';
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                mode = Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        }
    }
    return out;
}

// The text between the parenthesis at open and its match.
QString argumentsAt(const QString& text, qsizetype open)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return text.mid(open + 1, i - open - 1);
        }
    }
    return {};
}

// The pieces of an argument list that stand on their own: split at the
// top-level commas and at both sides of a conditional.
QStringList standalonePieces(const QString& arguments)
{
    QStringList pieces;
    QString piece;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QChar c = arguments.at(i);
        if (inString) {
            piece += c;
            if (c == u'\\' && i + 1 < arguments.size())
                piece += arguments.at(++i);
            else if (c == u'"')
                inString = false;
            continue;
        }
        const bool scope = c == u':' && ((i + 1 < arguments.size() && arguments.at(i + 1) == u':')
                                         || (i > 0 && arguments.at(i - 1) == u':'));
        if (depth == 0 && (c == u',' || c == u'?' || (c == u':' && !scope))) {
            pieces << piece.trimmed();
            piece.clear();
            continue;
        }
        if (c == u'"')
            inString = true;
        else if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if (c == u')' || c == u'}' || c == u']')
            --depth;
        piece += c;
    }
    pieces << piece.trimmed();
    return pieces;
}

// Every picture name written out in the program's source: a name literal
// standing on its own as an argument of a call whose name speaks of
// pictures (PictureResources::picture, namedPicture, setIconPictures,
// pictureButton…). Names put together at run time are checked by the
// end-to-end walk over the windows instead.
QSet<QString> pictureNamesInSource()
{
    static const QRegularExpression call(QStringLiteral(R"(\b\w*[Pp]icture\w*\s*\()"));
    static const QRegularExpression literal(
        QStringLiteral(R"re(^(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1)\s*\(\s*)?)re"
                       R"re("([a-z][a-z0-9]*)"\s*\)?$)re"));
    QSet<QString> names;
    QDirIterator files(QStringLiteral(FOLVANE_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = withoutComments(QString::fromUtf8(file.readAll()));
        for (auto found = call.globalMatch(text); found.hasNext();) {
            const QRegularExpressionMatch m = found.next();
            for (const QString& piece : standalonePieces(argumentsAt(text, m.capturedEnd() - 1))) {
                const QRegularExpressionMatch name = literal.match(piece);
                if (name.hasMatch())
                    names.insert(name.captured(1));
            }
        }
    }
    return names;
}

bool hasVisiblePixel(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(PictureResources, NamedPicturesAndTheirDoubleVariantsAreShared)
{
    const QImage knob = PictureResources::picture(QStringLiteral("knob"));
    ASSERT_EQ(knob.size(), QSize(15, 15)); // the knob's geometry depends on it
    EXPECT_EQ(PictureResources::picture(QStringLiteral("knobx2")).size(), QSize(30, 30));
    EXPECT_EQ(PictureResources::picture(QStringLiteral("knob")).cacheKey(), knob.cacheKey());
    EXPECT_EQ(PictureResources::picture(QStringLiteral("dropdownlight")).height(), 6);
    for (const char* name : {"knobtop", "knobbottom", "colorpicker", "greyok", "greycancel", "greyyes", "greyno"})
        EXPECT_FALSE(PictureResources::picture(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_TRUE(PictureResources::picture(QStringLiteral("no such picture")).isNull());
    EXPECT_TRUE(PictureResources::picture(QStringLiteral("nosuchx2")).isNull());
    const QStringList asked = PictureResources::namesAskedFor();
    EXPECT_TRUE(asked.contains(QStringLiteral("knobx2")));
    EXPECT_TRUE(asked.contains(QStringLiteral("no such picture"))) << "a missing name is listed too";
}

TEST(PictureResources, EveryPictureNamedInTheSourceHasArtwork)
{
    const QSet<QString> names = pictureNamesInSource();
    // The scan finds the names however the call is written.
    for (const char* known : {"drophere", "rightnavtool", "rightnavtoolhover", "rightnavtoolselected", "texttool",
                              "lockmarginborder", "imagenavseparator", "zeeloptionscrop", "warningicon",
                              "vq2appicon128", "dropdownlightx2", "greysendsettings", "vqlogox2"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(known))) << known;
    QStringList missing;
    for (const QString& name : names)
        if (!hasVisiblePixel(PictureResources::picture(name)))
            missing << name;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "no artwork for: " << missing.join(", ").toStdString();
}

// Every artwork file draws, and a sheet of all of them at single and double
// density on the panels' light grey and the header's dark grey is written
// into widget-pictures/ for a reviewer.
TEST(PictureResources, EveryArtworkDrawsAndIsWrittenOnASheet)
{
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name))
        names << QFileInfo(file).completeBaseName();
    ASSERT_GT(names.size(), 40);
    struct Entry {
        QString name;
        QImage single, twice;
    };
    QList<Entry> entries;
    int column = 0, height = 0;
    for (const QString& name : names) {
        Entry e{name, PictureResources::picture(name),
                PictureResources::picture(name.endsWith(QLatin1String("x2")) ? name : name + "x2")};
        EXPECT_TRUE(hasVisiblePixel(e.single)) << name.toStdString();
        column = std::max(column, e.single.width() + e.twice.width() + 16);
        height += e.twice.height() + 24;
        entries << e;
    }
    column = std::max(column, 200);
    const QColor backgrounds[] = {QColor(0xF2, 0xF2, 0xF2), QColor(0x33, 0x33, 0x33)};
    QImage sheet(column * 2, height, QImage::Format_RGB32);
    QPainter g(&sheet);
    int top = 0;
    for (const Entry& e : entries) {
        for (int i = 0; i < 2; ++i) {
            const QRect cell(i * column, top, column, e.twice.height() + 24);
            g.fillRect(cell, backgrounds[i]);
            g.drawImage(cell.topLeft() + QPoint(4, 18), e.single);
            g.drawImage(cell.topLeft() + QPoint(12 + e.single.width(), 18), e.twice);
            g.setPen(i == 0 ? QColor(0x66, 0x66, 0x66) : QColor(0xCC, 0xCC, 0xCC));
            g.drawText(cell.topLeft() + QPoint(4, 13), e.name);
        }
        top += e.twice.height() + 24;
    }
    g.end();
    const QString folder = QStringLiteral(WIDGET_PICTURES_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/artwork.png")));
}

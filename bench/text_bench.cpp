// Times the rendering of text boxes holding the longest text a box keeps:
// prose wrapped into many lines at a usual size, and one paragraph in the
// largest font, in a box as wide as a spread. The wrap's work grows with the
// text, so doubling the text about doubles the time. Run by hand:
//   text_bench [characters]
#include "model/TextPicture.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>

namespace {

double millisecondsToDraw(TextPicture box)
{
    const auto start = std::chrono::steady_clock::now();
    const QImage picture = box.DrawTextPicture();
    const auto end = std::chrono::steady_clock::now();
    if (picture.isNull())
        std::printf("  (no picture)\n");
    return std::chrono::duration<double, std::milli>(end - start).count();
}

TextPicture box(const QString& text, qint64 width, qint64 height, qint64 fontSize)
{
    TextPicture t;
    t.textString = text;
    t.fontName = QStringLiteral("DejaVu Sans");
    t.fontSize = fontSize;
    t.width = width;
    t.height = height;
    t.justification = QStringLiteral("Left");
    return t;
}

QString prose(qsizetype length)
{
    const QString words = QStringLiteral("the album of a summer wedding by the lake, printed and bound ");
    QString text;
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const qsizetype length = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : TextPicture::kLongestText;
    for (const qsizetype n : {length / 4, length / 2, length}) {
        std::printf("%lld characters\n", static_cast<long long>(n));
        std::printf("  prose, 24 px, 2400 wide: %8.1f ms\n", millisecondsToDraw(box(prose(n), 2400, 3600, 24)));
        std::printf("  one word, largest font, 7200 x 3600: %8.1f ms\n",
                    millisecondsToDraw(box(QString(n, QLatin1Char('w')), 7200, 3600, 2147483647)));
    }
    return 0;
}

#include "model/TextPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

TextPicture::TextPicture(const TextPicture* other)
{
    if (!other)
        return;
    bgCol = other->bgCol;
    fontName = other->fontName;
    fontSize = other->fontSize;
    height = other->height;
    isAutoSized = other->isAutoSized;
    isBold = other->isBold;
    isItalic = other->isItalic;
    isUnderlined = other->isUnderlined;
    justification = other->justification;
    lastLeft = other->lastLeft;
    lastTop = other->lastTop;
    lastWidth = other->lastWidth;
    left = other->left;
    linespacing = other->linespacing;
    originalfontsize = other->originalfontsize;
    originalHeight = other->originalHeight;
    originalWidth = other->originalWidth;
    textcol = other->textcol;
    textString = other->textString;
    top = other->top;
    width = other->width;
    Xpercent = other->Xpercent;
    Ypercent = other->Ypercent;
}

QImage TextPicture::DrawTextPicture() const
{
    const int w = int(std::clamp<qint64>(width, 1, 32767));
    const int h = int(std::clamp<qint64>(height, 1, 32767));
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);

    QFont font(fontName);
    // One point of the box measures one pixel of its picture.
    font.setPixelSize(int(qMax<qint64>(1, fontSize)));
    font.setBold(isBold);
    font.setItalic(isItalic);
    font.setUnderline(isUnderlined);

    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    if (justification.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        option.setAlignment(Qt::AlignHCenter);
    else if (justification.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        option.setAlignment(Qt::AlignRight);
    else
        option.setAlignment(Qt::AlignLeft);

    QPainter painter(&picture);
    painter.setPen(textcol.toQColor());
    const QFontMetricsF metrics(font);
    const double advance = metrics.lineSpacing() * (linespacing > 0 ? linespacing : 1.0);
    double y = 0;
    const QStringList paragraphs = QString(textString).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                       .split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(w);
            line.setPosition(QPointF(0, y));
            y += advance;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
        if (paragraph.isEmpty() && layout.lineCount() == 0)
            y += advance;
    }
    return picture;
}

#include "render/FileNameCaptions.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/ZeelGroup.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kScratchWidth = 500;
constexpr int kScratchHeight = 100;
constexpr int kBoxHeight = 30;
constexpr int kTextLeft = 8;
constexpr int kTextBaseline = 15;
constexpr int kTextPixelSize = 15;

QFont captionFont()
{
    QFont font(QStringLiteral("Helvetica Neue Light"));
    // Where that face is missing, a light sans-serif stands in.
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Light);
    font.setPixelSize(kTextPixelSize);
    font.setBold(false);
    return font;
}

QImage scratch()
{
    QImage none;
    QImage picture = ModuleImage::SmartCreateNewPicture(none, kScratchWidth, kScratchHeight);
    if (picture.isNull())
        throw std::bad_alloc();
    return picture;
}

bool isImageFile(const QString& path)
{
    return !path.contains(QLatin1String("THISISATEXTLAYER="), Qt::CaseInsensitive)
        && !path.contains(QLatin1String("THISISACOLORLAYER="), Qt::CaseInsensitive);
}
} // namespace

void FileNameCaptions::drawFileNameCaption(QPainter& g, const QString& path, int x, double y)
{
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || name.isEmpty())
        throw NilObjectException(QStringLiteral("No file for the caption of \"%1\"").arg(path));

    const QFont font = captionFont();
    QImage text = scratch();
    {
        QPainter t(&text);
        t.setFont(font);
        t.setPen(QColor(255, 255, 255));
        t.drawText(kTextLeft, kTextBaseline, name);
    }
    QImage box = scratch();
    {
        QPainter b(&box);
        const int textWidth = QFontMetrics(font).horizontalAdvance(name);
        b.setOpacity(0.5);
        b.fillRect(0, 0, static_cast<int>(textWidth + 16.0), kBoxHeight, QColor(0, 0, 0));
    }
    ModuleImage::DrawPictureBetter(&g, box, x, static_cast<int>(y - 31), 0, 0, 0, 0, 0, 0);
    ModuleImage::DrawPictureBetter(&g, text, x, static_cast<int>(y - 26), 0, 0, 0, 0, 0, 0);
}

void FileNameCaptions::drawBackgroundCaption(QPainter& g, const Layer& background, int pictureHeight)
{
    try {
        drawFileNameCaption(g, background.ImagePath, 2, pictureHeight);
    } catch (const NilObjectException&) {
    }
}

void FileNameCaptions::drawGroupCaptions(QPainter& g, const ZeelGroup& group)
{
    try {
        if (!group.baseLayer)
            throw NilObjectException(QStringLiteral("A group without base layer"));
        const LayerList& items = group.baseLayer->sublayers;
        for (int j = 0; j < items.size(); ++j) {
            const LayerPtr& item = items.at(j);
            if (!item)
                throw NilObjectException(QStringLiteral("A group's item is missing"));
            if (!isImageFile(item->ImagePath))
                continue;
            const int x = static_cast<int>(group.runTimeLeft() + item->left + 2);
            const double y = group.runTimeTop() + item->top + item->Height;
            drawFileNameCaption(g, item->ImagePath, x, y);
        }
    } catch (const NilObjectException&) {
    }
}

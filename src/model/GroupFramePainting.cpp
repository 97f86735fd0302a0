#include "model/GroupFramePainting.h"

#include "app/FormatConversion.h"
#include "app/GuiThreadOnly.h"
#include "app/BandedDrawing.h"
#include "app/MissingFileArt.h"
#include "app/PictureMemory.h"
#include "app/WholeNumbers.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <map>
#include <optional>
#include <utility>

namespace GroupFramePainting {

namespace {
constexpr int kLargestSide = 32767;
// The day-mode text colour of the program.
const QColor kPlaceholderText(66, 66, 66);
} // namespace

QString memoryLimitMessage()
{
    return QStringLiteral("We've reached memory limits creating this image");
}

QString sizeLimitMessage()
{
    return QStringLiteral("We've reached size limits creating this image");
}

QImage background(int width, int height, const QColor& fill, bool transparent,
                  const QString& patternPath, QString* failure, QPoint origin)
{
    if (width <= 0 || height <= 0)
        return QImage();
    if (width > kLargestSide || height > kLargestSide) {
        if (failure)
            *failure = sizeLimitMessage();
        return QImage();
    }
    QColor colour = fill;
    colour.setAlpha(transparent ? 0 : 255);
    QImage picture = PictureMemory::newFilledPicture(width, height, QImage::Format_ARGB32_Premultiplied, colour);
    if (picture.isNull()) {
        if (failure)
            *failure = memoryLimitMessage();
        return QImage();
    }

    if (!patternPath.isEmpty()) {
        const QFileInfo info(patternPath);
        if (info.exists() && !info.isDir()) {
            QImageReader reader(patternPath);
            const QImage pattern = reader.read();
            if (!pattern.isNull()) {
                QPainter painter(&picture);
                // The tiles of the whole background that reach into this part.
                const int firstX = origin.x() > 0 ? -(origin.x() % pattern.width()) : 0;
                const int firstY = origin.y() > 0 ? -(origin.y() % pattern.height()) : 0;
                for (int y = firstY; y < height; y += pattern.height())
                    for (int x = firstX; x < width; x += pattern.width())
                        painter.drawImage(x, y, pattern);
            }
        }
    }
    return picture;
}

void roundCorners(QImage& frame, double roundedCorner)
{
    if (roundedCorner <= 0 || frame.isNull())
        return;
    const int arc = truncatedInteger<int>(roundedCorner);
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        FormatConversion::convert(frame, QImage::Format_ARGB32_Premultiplied);
    // Clear what lies outside the rounded rectangle; only the corners are
    // touched, so a large frame costs no more than a small one. The arcs'
    // width and height are the corner ellipse's diameters.
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, frame.width(), frame.height()));
    QPainterPath inside;
    inside.addRoundedRect(QRectF(0, 0, frame.width(), frame.height()), arc / 2.0, arc / 2.0);
    outside = outside.subtracted(inside);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outside, Qt::black);
}

void insideStroke(QImage& frame, double strokeWidth, const QColor& color)
{
    if (strokeWidth <= 0 || frame.isNull())
        return;
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        FormatConversion::convert(frame, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // Painting "atop" keeps every pixel's alpha, so corners cut away before
    // are not filled in again.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    const int w = frame.width();
    const int h = frame.height();
    for (int i = 1; i <= strokeWidth; ++i) {
        const int inset = i - 1;
        const int rw = w - 2 * inset;
        const int rh = h - 2 * inset;
        if (rw <= 0 || rh <= 0)
            break;
        painter.fillRect(inset, inset, rw, 1, color);
        painter.fillRect(inset, inset + rh - 1, rw, 1, color);
        painter.fillRect(inset, inset, 1, rh, color);
        painter.fillRect(inset + rw - 1, inset, 1, rh, color);
    }
}

QImage missingFileIcon()
{
    // The program's one sign, at the size a cell's crop holds well.
    static const QImage icon = MissingFileArt::icon().scaledToHeight(96, Qt::SmoothTransformation);
    return icon;
}

namespace {

QFont signFont(QFont font)
{
    font.setPixelSize(36);
    font.setBold(false);
    return font;
}

// Where the sign stands on a picture of that size: the icon's top left
// corner and the start of the text's baseline.
struct SignPlace {
    QPoint icon;
    QPoint text;
};

SignPlace signPlace(QSize picture, QSize icon, int textWidth)
{
    const int x0 = static_cast<int>(std::trunc((picture.width() - icon.width()) / 2.0));
    const int y0 = static_cast<int>(std::trunc((picture.height() - icon.height()) / 2.0));
    const int x = static_cast<int>(std::trunc((picture.width() - textWidth) / 2.0));
    return {QPoint(x0, y0), QPoint(x, y0 + icon.height() + 60)};
}

// The sign's two parts, each painted once on white: the icon, and the text
// with the start of its baseline at `origin`. Put at whole pixels on a
// white picture they are the pixels painting the sign there gives (the
// painter blends each pixel alone, and text starting at a whole pixel is
// drawn the same wherever it starts).
struct Sign {
    QFont font;
    QString words;
    QImage icon;
    QImage text;
    QPoint origin;
    int textWidth = 0;
};

Sign makeSign(const QFont& base, const QString& words)
{
    Sign sign;
    sign.font = base;
    sign.words = words;
    const QFont font = signFont(base);
    const QFontMetrics metrics(font);
    sign.textWidth = metrics.horizontalAdvance(words);
    // The text's ink, with room for its smoothing and a glyph reaching past
    // its advance.
    constexpr int kRoom = 8;
    const QRect ink = metrics.boundingRect(words)
                          .united(QRect(0, -metrics.ascent(), sign.textWidth, metrics.height()))
                          .adjusted(-kRoom, -kRoom, kRoom, kRoom);
    sign.origin = -ink.topLeft();
    sign.text = QImage(ink.size(), QImage::Format_ARGB32_Premultiplied);
    sign.text.fill(QColor(255, 255, 255));
    {
        QPainter painter(&sign.text);
        painter.setFont(font);
        painter.setPen(kPlaceholderText);
        painter.drawText(sign.origin, words);
    }
    const QImage icon = missingFileIcon();
    sign.icon = QImage(icon.size(), QImage::Format_ARGB32_Premultiplied);
    sign.icon.fill(QColor(255, 255, 255));
    {
        QPainter painter(&sign.icon);
        painter.drawImage(0, 0, icon);
    }
    return sign;
}

// The sign of a cause in the font a painter starts with now (made again
// should that change). A few causes exist, so each keeps its own.
Sign currentSign(PhotoFault fault)
{
    static QMutex mutex;
    static std::map<int, Sign> made;
    const QFont base;
    const QString words = PhotoFaults::pictureText(fault);
    const QMutexLocker lock(&mutex);
    const auto found = made.find(int(fault));
    if (found == made.end() || found->second.font != base || found->second.words != words)
        made[int(fault)] = makeSign(base, words);
    return made[int(fault)];
}

// Copies `part` onto `picture` with its top left corner at `at`, clipped;
// gives back the rectangle written.
QRect copyPart(QImage& picture, const QImage& part, QPoint at)
{
    const QRect area = QRect(at, part.size()) & picture.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(part.constScanLine(y - at.y())) + (area.left() - at.x());
        QRgb* to = reinterpret_cast<QRgb*>(picture.scanLine(y)) + area.left();
        std::copy(from, from + area.width(), to);
    }
    return area;
}

// White pictures to put missing-file signs on for one frame at a time, kept
// white between uses (only the sign's rectangles are written and whitened
// again): a frame then costs what its sign and its own pixels cost, not a
// picture of the placeholder's size made, filled and let go.
constexpr int kSheetSide = 1280; // the crop basis: the size most signs have
constexpr qint64 kLargestSheetBytes = qint64(64) << 20;

// Frames are drawn side by side on several threads, and thumbnails of many
// spreads at once: each thread keeps the last sheet it used (it goes with
// the thread, so a pool's idle threads give theirs back as they end), and a
// few more are kept for all, so that a drawing finds one instead of making,
// filling and letting go a picture of the basis's size for every missing
// photo of every thumbnail.
constexpr qsizetype kMostIdleSheets = 4;
constexpr qint64 kIdleSheetBytes = qint64(32) << 20;

struct Sheets {
    QMutex mutex;
    QList<QImage> idle;
    // Made on another thread for the GUI thread's first placeholder, so that
    // the window does not fault in a new sheet's pages in its drawing; taken
    // by the GUI thread only, and made no more once it holds a sheet.
    QImage forTheWindow;
    std::atomic<bool> windowHoldsOne{false};
};

Sheets& sheets()
{
    static Sheets instance;
    return instance;
}

QImage& threadsSheet()
{
    thread_local QImage sheet;
    return sheet;
}

bool holds(const QImage& sheet, QSize size)
{
    return !sheet.isNull() && sheet.width() >= size.width() && sheet.height() >= size.height();
}

qint64 area(const QImage& picture)
{
    return qint64(picture.width()) * picture.height();
}

QImage takeSheet(QSize size)
{
    if (QImage& own = threadsSheet(); holds(own, size))
        return std::exchange(own, QImage());
    {
        const QMutexLocker lock(&sheets().mutex);
        if (holds(sheets().forTheWindow, size) && GuiThreadOnly::onIt())
            return std::exchange(sheets().forTheWindow, QImage());
        QList<QImage>& idle = sheets().idle;
        for (qsizetype i = 0; i < idle.size(); ++i)
            if (holds(idle.at(i), size))
                return idle.takeAt(i);
    }
    return PictureMemory::newFilledPicture(std::max(size.width(), kSheetSide), std::max(size.height(), kSheetSide),
                                           QImage::Format_ARGB32_Premultiplied, QColor(255, 255, 255));
}

void giveBackSheet(QImage sheet)
{
    // The larger stays with the thread: it serves every size the other does.
    if (QImage& own = threadsSheet(); own.isNull() || area(sheet) > area(own))
        std::swap(own, sheet);
    if (!sheets().windowHoldsOne.load(std::memory_order_relaxed) && GuiThreadOnly::onIt()) {
        // Once, when the window first keeps one: a sheet made for it and
        // still waiting is of no more use.
        QImage unused;
        const QMutexLocker lock(&sheets().mutex);
        sheets().windowHoldsOne = true;
        unused = std::exchange(sheets().forTheWindow, QImage());
    }
    if (sheet.isNull())
        return;
    const QMutexLocker lock(&sheets().mutex);
    QList<QImage>& idle = sheets().idle;
    idle.append(std::move(sheet));
    std::sort(idle.begin(), idle.end(), [](const QImage& a, const QImage& b) { return area(a) > area(b); });
    qint64 bytes = 0;
    for (qsizetype i = 0; i < idle.size(); ++i) {
        bytes += idle.at(i).sizeInBytes();
        if (i >= kMostIdleSheets || bytes > kIdleSheetBytes) {
            idle.resize(i);
            break;
        }
    }
}

void whiten(QImage& sheet, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        std::fill(row + area.left(), row + area.left() + area.width(), QRgb(0xFFFFFFFFu));
    }
}
} // namespace

QImage missingFilePlaceholder(double cropWidth, double cropHeight, PhotoFault fault)
{
    const int width = std::max(1, truncatedInteger<int>(cropWidth));
    const int height = std::max(1, truncatedInteger<int>(cropHeight));
    if (width > kLargestSide || height > kLargestSide)
        return QImage();
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.fill(QColor(255, 255, 255));
    const QImage icon = missingFileIcon();
    QPainter painter(&picture);
    const QFont font = signFont(painter.font());
    const QString text = PhotoFaults::pictureText(fault);
    const SignPlace place = signPlace(picture.size(), icon.size(), QFontMetrics(font).horizontalAdvance(text));
    painter.drawImage(place.icon, icon);
    painter.setFont(font);
    painter.setPen(kPlaceholderText);
    painter.drawText(place.text, text);
    return picture;
}

namespace {
// The missing-file pictures of the sizes asked for last (most recently
// asked for first).
struct KeptPlaceholders {
    QMutex mutex;
    std::list<std::pair<std::pair<QSize, int>, QImage>> pictures;
    qint64 bytes = 0;
};

KeptPlaceholders& keptPlaceholders()
{
    static KeptPlaceholders instance;
    return instance;
}

// Enough for the few shapes a group's missing photos have, each up to the
// 1280-pixel basis; a picture larger than all of it is made each time.
constexpr qint64 kKeptPlaceholderBytes = qint64(32) << 20;

// The kept picture of that size and cause (null when none); the caller
// holds the lock.
QImage keptPicture(KeptPlaceholders& kept, QSize size, PhotoFault fault)
{
    for (auto it = kept.pictures.begin(); it != kept.pictures.end(); ++it) {
        if (it->first == std::make_pair(size, int(fault))) {
            kept.pictures.splice(kept.pictures.begin(), kept.pictures, it);
            return kept.pictures.front().second;
        }
    }
    return QImage();
}
} // namespace

QImage sharedMissingFilePlaceholder(QSize size, PhotoFault fault)
{
    KeptPlaceholders& kept = keptPlaceholders();
    {
        const QMutexLocker lock(&kept.mutex);
        if (QImage found = keptPicture(kept, size, fault); !found.isNull())
            return found;
    }
    // Made outside the lock: other threads' sizes are not held up by it.
    const QImage picture = missingFilePlaceholder(size.width(), size.height(), fault);
    const qint64 bytes = picture.sizeInBytes();
    if (picture.isNull() || bytes > kKeptPlaceholderBytes)
        return picture;
    const QMutexLocker lock(&kept.mutex);
    if (QImage found = keptPicture(kept, size, fault); !found.isNull())
        return found; // made by another thread meanwhile
    kept.pictures.emplace_front(std::make_pair(size, int(fault)), picture);
    kept.bytes += bytes;
    while (kept.bytes > kKeptPlaceholderBytes && !kept.pictures.empty()) {
        kept.bytes -= kept.pictures.back().second.sizeInBytes();
        kept.pictures.pop_back();
    }
    return picture;
}

void prepareForTheWindow(const QList<PhotoFault>& faults)
{
    for (const PhotoFault fault : faults)
        currentSign(fault);
    Sheets& kept = sheets();
    {
        const QMutexLocker lock(&kept.mutex);
        if (kept.windowHoldsOne || !kept.forTheWindow.isNull())
            return;
    }
    // Filled on the calling thread alone: the album's reading thread, which a
    // quit abandons, hands nothing to a pool the program's end takes down.
    QImage sheet = PictureMemory::newPicture(kSheetSide, kSheetSide, QImage::Format_ARGB32_Premultiplied);
    if (sheet.isNull())
        return;
    sheet.fill(QColor(255, 255, 255));
    const QMutexLocker lock(&kept.mutex);
    if (!kept.windowHoldsOne && kept.forTheWindow.isNull())
        kept.forTheWindow = std::move(sheet);
}

void forgetSheetsForTests()
{
    threadsSheet() = QImage();
    const QMutexLocker lock(&sheets().mutex);
    sheets().idle.clear();
    sheets().forTheWindow = QImage();
    sheets().windowHoldsOne = false;
}

bool drawMissingFilePlaceholder(QImage& target, const QRectF& into, QSize size, PhotoFault fault)
{
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    if (width > kLargestSide || height > kLargestSide)
        return false;
    const QRectF from(0, 0, width, height);
    if (qint64(std::max(width, kSheetSide)) * std::max(height, kSheetSide) * 4 > kLargestSheetBytes) {
        const QImage picture = missingFilePlaceholder(width, height, fault);
        if (picture.isNull())
            return false;
        BandedDrawing::drawScaled(target, picture, into, from);
        return true;
    }
    QImage sheet = takeSheet(QSize(width, height));
    if (sheet.isNull())
        return false;
    {
        // The sheet's top left corner as a picture of the placeholder's size,
        // on the sheet's own memory.
        QImage view(sheet.bits(), width, height, sheet.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        const Sign sign = currentSign(fault);
        const SignPlace place = signPlace(view.size(), sign.icon.size(), sign.textWidth);
        const QRect icon = copyPart(view, sign.icon, place.icon);
        const QRect text = copyPart(view, sign.text, place.text - sign.origin);
        BandedDrawing::drawScaled(target, view, into, from);
        whiten(view, icon);
        whiten(view, text);
    }
    giveBackSheet(std::move(sheet));
    return true;
}

} // namespace GroupFramePainting

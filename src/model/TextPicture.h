#pragma once
// A free text box of a spread: one block of text in one font, size, style,
// colour, alignment and line spacing, placed as a rectangle in output pixels
// of the spread (origin top left). Its rendering makes its height follow the
// text. Hit tests take canvas pixels and the spread's display scale.
#include "model/Color.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

class TextPicture {
public:
    // A copy of other (never selected, outlined or marked for re-centring),
    // or a new text box with the initial values when other is null.
    explicit TextPicture(const TextPicture* other = nullptr);

    // --- Rendering
    // The text (keptText) drawn into a new transparent picture of the box's
    // size (each side held between 80 and 32000): lines by line ends and word wrap at
    // width / 1.05, aligned by justification ("Left", "Center", "Right", any
    // case; anything else draws nothing but still takes its place), spaced
    // by linespacing. When the text runs below the picture or leaves more
    // than a tenth of its depth empty, height becomes 1.1 × the text depth
    // and the picture is drawn again at that height.
    QImage DrawTextPicture();

    // The text as a box draws it and its project file keeps it: a vertical
    // tab or a form feed (what word processors leave for a manual line or
    // page break) is a line feed, and the characters a project file cannot
    // hold (XmlText) are left out, so a box looks the same once its album
    // is saved and opened again. Any other text comes back as it is.
    static QString keptText(const QString& text);

    // The text laid out for the box's picture, the height rule applied (so
    // height may change): the picture's size in output pixels and each line
    // with its left end and baseline, as DrawTextPicture draws them.
    struct Layout {
        struct Line {
            QString text;
            int x = 0;
            int baseline = 0;
        };
        int width = 0;
        int height = 0;
        QList<Line> lines;
    };
    Layout layOutText();
    // The laid-out text drawn at `scale` picture pixels per output pixel,
    // the whole picture being trunc(width × scale) × trunc(height × scale):
    // only the part of it within `part` is made, and the picture's offset()
    // is where that part lies in the whole. So a box is drawn at the size it
    // is shown, and a box larger than what shows it costs no more than what
    // shows. Null when the part misses the picture or memory runs out.
    QImage drawLayout(const Layout& layout, double scale, const QRect& part) const;
    // The same image built from an opaque picture and a mask, returned with
    // an alpha channel.
    QImage DrawTextPictureWithMask();
    // How many leading characters of s form its first line: -1 for an empty
    // string, its length plus one when it fits whole, otherwise the place
    // after the last space at or before the first character that overflows,
    // or the characters that fit when there is no such space (0: not even
    // the first one fits).
    qint64 GetMaxCharsForWidth(const QString& s) const;

    // The largest side of a text box's picture.
    static constexpr qint64 kLargestPictureSide = 32000;

    // --- Bounds of a box read from a file
    // The longest text a box keeps, in characters: more than a whole spread
    // holds even in the smallest print type, and little enough to lay out at
    // once.
    static constexpr qsizetype kLongestText = 50000;
    // Holds the box to what an album of the given size can show: width and
    // height at most the album's (at most the largest picture side when a
    // size is 0 or less), the text at most kLongestText characters (never
    // cutting a character in two). True when anything was cut.
    bool boundForAlbum(double albumWidth, double albumHeight);

    // --- Geometry (output pixels)
    double Bottom() const { return double(top + height); }
    double Right() const { return double(left + width); }
    double CenterHorizontal() const { return double(left) + double(width) / 2; }
    double CenterVertical() const { return double(top) + double(height) / 2; }
    // Keeps the top-left corner within 0 … (largest − size) on each axis;
    // the test for 0 comes first, so a box larger than the bound keeps 0.
    void FixLeftAndTopBounds(double largestWidth, double largestHeight);
    // Centred on the "left" or "right" page (any case) of the open album,
    // within 1 pixel on each axis, with the page-centring shift for text.
    // Throws NilObjectException when no album is open.
    bool isCentered(const QString& side) const;
    // Centred on the whole spread of the open album within 1 pixel.
    bool isCenteredToSpread() const;
    // After an album resize: re-centres a box marked for the spread, the
    // left or the right page (in that precedence) on the new size, clears
    // the marks and keeps the box in bounds. Nothing for a size of 0 or less.
    void RepairAfterResize(double newWidth, double newHeight);
    // The canvas point lies on the box / on its width handle (the 8 canvas
    // pixels inside its right edge), edges included.
    bool withinMyBounds(qint64 x, qint64 y, double scale) const;
    bool withinMyResizer(qint64 x, qint64 y, double scale) const;

    Color bgCol;
    QString fontName;
    qint64 fontSize = 0;
    qint64 height = 0;
    bool isAutoSized = true;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderlined = false;
    QString justification;
    qint64 lastLeft = 0;
    qint64 lastTop = 0;
    qint64 lastWidth = 0;
    qint64 left = 0;
    double linespacing = 1.0;
    qint64 originalfontsize = 0;
    qint64 originalHeight = 0;
    qint64 originalWidth = 0;
    bool selected = false;
    bool shouldCenterToLeft = false;
    bool shouldCenterToRight = false;
    bool shouldCenterToSpread = false;
    bool shouldDrawTextBound = false;
    Color textcol;
    QString textString;
    qint64 top = 0;
    qint64 width = 0;
    double Xpercent = 0;
    double Ypercent = 0;

private:
    // The lines last laid out and what they were laid out from: a box is
    // drawn again and again (the canvas, the strips, every zoom) with the
    // same text, font and width, and laying out a long text costs far more
    // than drawing what shows of it. Shared, never changed once made, so a
    // copy of the box carries it to whichever thread draws the copy.
    struct LaidOut;
    std::shared_ptr<const LaidOut> m_laidOut;
};

using TextPicturePtr = std::shared_ptr<TextPicture>;

#pragma once
// A text box of a spread. This is the record and its copy; the text box's
// geometry, centring and its full rendering rules belong to the spread model
// and extend this class.
#include "model/Color.h"

#include <QImage>
#include <QString>
#include <memory>

class TextPicture {
public:
    // A copy of other (never selected, outlined or marked for re-centring),
    // or a new text box with the initial values when other is null.
    explicit TextPicture(const TextPicture* other = nullptr);

    // Renders the text in its font, style, colour, justification and line
    // spacing into a new transparent picture of the box's size (a side of 0
    // or less counts as 1).
    QImage DrawTextPicture() const;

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
};

using TextPicturePtr = std::shared_ptr<TextPicture>;

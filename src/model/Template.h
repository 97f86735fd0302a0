#pragma once
// The style with which an image group is laid out and drawn: background,
// border, gaps, strokes, corners, transparency, a tab band, the layout
// targets, and watermark fields that are held, copied and stored with named
// templates but drawn nowhere. Shared (TemplatePtr): a group and its copies
// hold the same template.
#include "model/Color.h"

#include <QImage>
#include <QString>
#include <memory>

class Template {
public:
    // The value of an edge lock that is not set (exactly this number).
    static constexpr double kUnsetLock = -1111;

    // A copy of source, or a template with the initial values when null.
    explicit Template(const Template* source = nullptr);
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // --- Style
    Color borderColor{0, 0, 0, 255}; // fully transparent black
    bool marginTransparency = true;
    QString patternPicturePath;
    double borderWidth = 0;
    double strokeWidth = 0; // the layout driver sets it to 0 on every run
    double tabHeight = 0;
    Color strokeColor{255, 255, 255, 0}; // opaque white
    double insideStrokeWidth = 0;
    double roundedCorner = 0;
    double overallTransparency = 0;

    // The gap between images: read rounded (halves away from zero), stored
    // as given.
    double marginWidth() const;
    void setMarginWidth(double value);
    double storedMarginWidth() const { return mmarginWidth; }

    // --- Layout targets
    double maxWidth = 0;
    double height = 0; // 0 or less: no target; never copied

    // --- Name, trimmed of white space when set and when read
    QString name() const;
    void setName(const QString& value);

    // --- Watermark
    // The picture at watermarkSize: the stored picture when its width already
    // matches, otherwise a scaled copy made on every read (null when a side
    // would be 0 or above 32000). A size below 10 first takes the picture's
    // width and keeps it.
    QImage watermark() const;
    void setWatermark(const QImage& picture) { mwatermark = picture; }
    QString watermarkFile; // the file the watermark was read from; empty for none
    mutable qint64 watermarkSize = 0; // reading watermark() may settle it
    double watermarkX = 50;
    double watermarkY = 50;
    qint64 runTimeWidth = 0;
    qint64 runTimeHeight = 0;

    // Edge locks of the watermark: setting one to a value other than -1111
    // unsets the opposite one.
    double lockLeft() const { return mlockLeft; }
    double lockRight() const { return mlockRight; }
    double lockTop() const { return mlockTop; }
    double lockBottom() const { return mlockBottom; }
    void setLockLeft(double value);
    void setLockRight(double value);
    void setLockTop(double value);
    void setLockBottom(double value);

    // "<watermarkX>,<watermarkY>" as the preference "watermarkPosition" holds it.
    QString getWatermarkPositionString() const;
    // Reads that text back: the numbers before the first and between the
    // first and the second comma, 0 where there is none.
    void setWatermarkPositionString(const QString& text);

    // --- Held, copied and stored only
    QString imageEdgePicturePath;
    bool marginAsBordersize = false;
    bool maxSizeEnabled = false;

private:
    double mmarginWidth = 0;
    QString mname;
    QImage mwatermark;
    double mlockLeft = kUnsetLock;
    double mlockRight = kUnsetLock;
    double mlockTop = kUnsetLock;
    double mlockBottom = kUnsetLock;
};

using TemplatePtr = std::shared_ptr<Template>;

#pragma once
// A frame style (the style of an image group) as the preference store keeps
// it under its name: the stored fields only, in Qt's colour convention. The
// model's Template converts to and from it; the store itself stays below the
// model.
#include <QColor>
#include <QImage>
#include <QString>

struct FrameStyleRecord {
    static constexpr double kUnsetLock = -1111;

    QString name;
    QColor borderColor = Qt::black;
    double maxWidth = 0;
    double tabHeight = 0;
    double borderWidth = 0;
    double marginWidth = 0;
    bool marginAsBordersize = false;
    bool maxSizeEnabled = false;
    QString watermarkFile; // absolute path; empty for none
    QImage watermark;      // read from watermarkFile; never stored itself
    qint64 watermarkSize = 0;
    double watermarkX = 50;
    double watermarkY = 50;
    double lockLeft = kUnsetLock;
    double lockRight = kUnsetLock;
    double lockTop = kUnsetLock;
    double lockBottom = kUnsetLock;
    double strokeWidth = 0;
    double insideStrokeWidth = 0;
    QColor strokeColor = Qt::black;
    QString imageEdgePicturePath;
    QString patternPicturePath;
    double roundedCorner = 0;

    // The style answered for a name that is not stored.
    static FrameStyleRecord defaultStyle();
};

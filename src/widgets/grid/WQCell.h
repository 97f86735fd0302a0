#pragma once
// The record behind one thumbnail cell: a picture with its caption, the thing
// the cell stands for (an image file, a layout design, a spread or an undo
// state), its rectangles as last drawn, its pointer and selection flags, and
// the folding of similar images under one representative.
//
// Cells are shared: a grid holds each one as a list-cell tag, the strips hold
// them in arrays, a moment's representative holds the others in similarFiles.
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>
#include <optional>

class Spread;
class ZeelGroup;
class WQCell;

using WQCellRef = std::shared_ptr<WQCell>;

class WQCell : public std::enable_shared_from_this<WQCell> {
public:
    WQCell();
    virtual ~WQCell() = default;

    static WQCellRef create() { return std::make_shared<WQCell>(); }

    // The cell that represents this cell's moment; null when none does.
    // (A cell is always held through a WQCellRef, so it can return itself.)
    virtual WQCellRef getWinnerCell();
    // The thumbnail of getWinnerCell(); null picture when there is none.
    virtual QImage getWinnerThumbnail();

    const QImage& thumbnail() const { return mthumbnail; }
    void setThumbnail(const QImage& picture) { mthumbnail = picture; }

    bool addcell = false;
    QString blogAlt;
    QString blogTitle;
    qint64 cellHeight = 0;
    qint64 cellLeft = 0;
    QImage cellPictureBuffer;
    qint64 cellThumbHeight = 0;
    qint64 cellThumbLeft = 0;
    qint64 cellThumbTop = 0;
    qint64 cellThumbWidth = 0;
    qint64 cellTop = 0;
    qint64 cellWidth = 0;
    std::optional<QDateTime> dateCreated; // absent until the image strip reads it
    bool dontGroup = false;
    QString fileName;
    QString filePath;
    bool hover = false;
    QString layoutString;
    bool mouseOver = false;
    qint64 mouseX = -1;
    qint64 mouseY = -1;
    bool selected = false;
    std::shared_ptr<ZeelGroup> zg;
    QList<WQCellRef> similarFiles;
    std::shared_ptr<Spread> spread1;
    QString uniqueID;
    QString warning;
    bool winner = true;
    // The file's EXIF block is there, yet how the photo stands cannot be
    // read from it (the strip's import found so).
    bool orientationUnreadable = false;

    // Layout strings compare without regard to case.
    bool isCustomCell() const;

private:
    QImage mthumbnail;
};

Q_DECLARE_METATYPE(WQCellRef)

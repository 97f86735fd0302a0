#pragma once
// The collage layout engine: fits a group's images into the columns or rows
// of its layout string by their aspect ratios, on whole pixels.
//
// It works on plain frame records so that it can be driven by the image
// group (which copies its layers' frames and picture sizes in and out) and
// checked on tables of cases without any picture loaded.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One image as the layout sees it.
struct CollageItem {
    // Frame in output pixels from the group's top-left corner.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // Pixel size of the item's cropped picture; absent picture = no fit.
    double pictureWidth = 0;
    double pictureHeight = 0;
    bool hasPicture = true;
    // The crop rectangle's size (pixels of the loaded picture).
    double cropWidth = 0;
    double cropHeight = 0;
    // The item's shape is not known (a photo missing whose size was never
    // read): its picture and crop sizes are a guess. A run to a target
    // height gives such items the shape that makes the group reach it, so
    // the items of known shape get frames of their own shape.
    bool shapeUnknown = false;
};

// The template fields the layout reads and writes.
struct CollageStyle {
    double borderWidth = 0;
    double strokeWidth = 0;
    double margin = 0;      // stored unrounded; the layout reads marginWidth()
    double maxWidth = 0;    // the governing extent
    double tabHeight = 0;
    double height = 0;      // target stack height; 0 or less = none
    double marginWidth() const;
};

class CollageLayout {
public:
    // `items` is the group's item list (the base layer's sublayers, plus any
    // layer handed to the engine that is not in that list); `groupOrder` holds
    // the indices of the base layer's sublayers in their order — the list the
    // height fitting works on.
    CollageLayout(std::vector<CollageItem>& items, std::vector<int> groupOrder,
                  CollageStyle& style, bool drawMaxVert, bool freeSize);

    // The layout run over `layers` (indices into items) by `layoutString`.
    // Returns the indices of the laid-out list, or nothing when the run met an
    // index out of range (the frames written until then stay).
    std::optional<std::vector<int>> run(const std::vector<int>& layers, const QString& layoutString);

    double roundgospel(double x) const;
    // Fits one image to the governing extent; false (nothing changed) when it
    // has no picture. `realFrame` tells the height-governed fit which frame the
    // caller works in.
    bool maximiseOneLayer(int index, bool realFrame);
    std::vector<int> positionNimagesInARow(const std::vector<int>& row);
    // Exact column widths; empty after the count-mismatch message.
    std::vector<double> getColumnWidths(const std::vector<int>& layers, const QStringList& counts) const;
    std::vector<double> adjustColumnWidths(const std::vector<double>& widths, double total) const;
    void adjustLayerWidths(bool adjust, const std::vector<int>& layers, double total);
    // Throws OutOfBoundsException when the counts cover more images than the
    // group has.
    void adjustLayerHeights(bool rows, const QStringList& counts);

    // The count-mismatch message of the column widths.
    static QString unexpectedCountMessage();

    // Every one of `layers` was given a whole frame of its own by the last
    // run (none kept, in part or whole, the frame it had before).
    bool framedEvery(const std::vector<int>& layers) const;

    // The items of unknown shape are given the shape that makes the group
    // reach its target height exactly, measured without whole pixels, rather
    // than the whole-pixel height nearest to it: the shape a photo's cell
    // has in its group as stored, to lay it out at from then on.
    void setExactShapes(bool exact) { m_exactShapes = exact; }

private:
    // The run itself, every item at the shape it holds.
    std::optional<std::vector<int>> runAsHeld(const std::vector<int>& layers, const QString& layoutString);
    // Widens (or narrows) the items of unknown shape among `layers`, all by
    // one factor, until the run reaches the target height without its
    // height fitting: that fitting would otherwise stretch the frames of the
    // items of known shape away from their crops.
    void settleUnknownShapes(const std::vector<int>& layers, const QString& layoutString);
    // The height a run reaches with the items of unknown shape widened by
    // `factor` and no target height; nothing when the run fails.
    std::optional<double> heightReached(const std::vector<int>& layers, const QString& layoutString,
                                        double factor) const;
    double aspect(int index) const;
    CollageItem& at(int index);
    void layOutRows(const QStringList& counts, std::vector<int>& result, const std::vector<int>& layers);
    void layOutSingleColumn(const std::vector<int>& layers, std::vector<int>& result);
    bool layOutColumns(const std::vector<int>& layers, const QStringList& counts);
    void invert(const std::vector<int>& layers);

    std::vector<CollageItem>& m_items;
    std::vector<int> m_groupOrder;
    CollageStyle& m_style;
    bool m_drawMaxVert;
    bool m_freeSize;
    bool m_exactShapes = false;
    // The items given a whole frame since the run began.
    std::vector<bool> m_framed;
    void framed(int index);
};

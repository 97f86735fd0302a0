#pragma once
// The design candidates of a group for the designs grid: a shrunken copy of
// the group rendered once by every candidate layout string, small enough to
// be fast and never touching the group on the canvas or an image file; the
// order of the cells, the cell nearest a wanted ratio and the grid's scroll.
// Headless: the editor fills its grid from what this returns.
#include "model/Template.h"
#include "model/ZeelGroup.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace DesignCandidates {

// The longest side, in pixels, of a picture in the render copy.
constexpr qint64 kCopyPictureSide = 100;

struct Candidate {
    QImage thumbnail;
    QString layout;
};

// The style of the thumbnails: the group's own, `cellSide` less 10 pixels
// wide, without border, strokes, tab, corners or transparency, and a gap of 2
// wherever the group has one.
TemplatePtr thumbnailTemplate(const Template& style, qint64 cellSide);

// A copy of the group whose every picture is at most kCopyPictureSide on its
// longer side, made from the pictures the group holds (nothing is read from
// a file). The group itself keeps its pictures and crops.
ZeelGroupPtr renderCopy(ZeelGroup& group);

// renderCopy in two steps: the copy sharing the group's pictures (GUI
// thread: it reads the group), then its pictures shrunken (any thread: it
// touches the copy alone, and the pictures it shares are only read).
ZeelGroupPtr sharingCopy(ZeelGroup& group);
void shrinkPictures(ZeelGroup& copy);

// Renders the copy (given the thumbnail template) once for each entry of
// the module's candidate list, starting at the module's current layout and
// stepping with getnextlayout; a rendering higher than maxWidth + 1 is made
// again with its height governing. `rendered` (when set) is told of each
// rendering's copy, before it is drawn. Without `rendered`, the candidates of
// a copy whose candidate list, style, pictures and crops are those of one
// drawn before are taken again, when none of that drawing's layouts left an
// image in the frame it had.
QList<Candidate> render(ZeelGroup& copy, const std::function<void(const ZeelGroup&)>& rendered = {});

// The module's candidate list in the order render draws it: from its
// current layout on, as getnextlayout steps. GUI thread.
QStringList candidateSequence();

// Renders the copy once by each of `layouts`, in that order, as render
// does, but reading nothing of the module's candidate list and leaving it
// alone: any thread, for a copy no other thread touches. Candidates of a
// copy drawn before from the same layouts, style, pictures and crops are
// taken again, as above.
QList<Candidate> render(ZeelGroup& copy, const QStringList& layouts,
                        const std::function<void(const ZeelGroup&)>& rendered = {});

// Narrowest first, by width / height; equal ratios keep their order.
void sortByRatio(QList<Candidate>& candidates);

// The first candidate nearest the ratio (width / height) among those within
// 10 of it; 0 when none is; -1 when there are no candidates.
qint64 nearestRatio(const QList<Candidate>& candidates, double wantedRatio);

// The least height a group is laid out to, and the least side it stands
// with: a layout lower than this at its width is raised to it, growing wider.
constexpr double kLeastSide = 100;

// Of `layouts`, the one nearest the ratio for the group laid out in a box of
// `height` and the ratio with its own gaps (a design whose gaps alone are
// wider than the box is taken only when every one's are); -1 when none can
// be laid out. The group itself is not touched.
qint64 nearestLaidOut(ZeelGroup& group, const QStringList& layouts, double wantedRatio, double height);

// The design a group made for an area (the ratio `wantedRatio` and `height`
// high) takes: the candidate whose thumbnail comes nearest the ratio
// (nearestRatio), where its photos' drawn cells, the group laid out by it in
// the area, stand beside the even layout's there (DrawnCells::stands).
// Where they do not, the even layout (DrawnCells::evenIn); when it is none
// of the candidates it is drawn from `copy` (the thumbnail copy; without one
// the nearest is taken), appended to the candidates and to the module's
// candidate list. -1 when there are no candidates.
qint64 designForArea(ZeelGroup& group, ZeelGroup* copy, QList<Candidate>& candidates, double wantedRatio,
                     double height);

// The first candidate whose layout string is `layout`; -1 when none.
qint64 indexOfLayout(const QList<Candidate>& candidates, const QString& layout);

// The scroll position that brings row `index` into a grid `gridHeight` high
// whose rows are `rowHeight` high, from position `scroll`: the row becomes
// the lowest shown when it lies below, the top one when it lies above.
qint64 scrolledTo(qint64 scroll, qint64 index, double gridHeight, double rowHeight);

} // namespace DesignCandidates

#pragma once
// The press, drag and release of the design canvas: the press picks what lies
// under the pointer (text boxes before groups, each from the top down, then
// empty canvas), the drags advance that gesture, and the release records its
// one undo state and puts the gesture fields back to idle.
#include "editor/pointer/GestureState.h"
#include "editor/pointer/PointerHost.h"

#include <optional>

class CanvasPointer {
public:
    explicit CanvasPointer(PointerHost& host) : mhost(host) {}

    // x, y canvas points. Answer: the canvas takes the drags and release of
    // this press (false only for the guards and a contextual click).
    bool CanvasPreview_MouseDown(int x, int y, bool contextClick, bool shift, bool commandOrControl);
    void CanvasPreview_MouseDrag(int x, int y, bool shift);
    void CanvasPreview_MouseUp(int x, int y, bool commandOrControl);
    // The pointer left the canvas: the drop-zone mark and a pick-up end.
    void CanvasPreview_MouseExit();
    // A move with no button held: hover, cursor and gap detection.
    void CanvasPreview_MouseMove(int x, int y);
    // A system drag of the picked-up image was started in this press.
    bool draggingLayer() const { return mdragginLayer; }

    // "dragtext", "resizetext" or empty; sets currentTxtIndex.
    QString getLayerDragAction();

    CanvasGestureState& state() { return mstate; }
    const std::optional<RubberBand>& band() const { return msr; }

private:
    bool pressPickUp(qint64 X, qint64 Y);
    // True when the event belonged to the pick-up (and has been handled).
    bool dragPickUp(qint64 X, qint64 Y);
    bool pressGroups(qint64 X, qint64 Y, bool commandOrControl);
    void dispatchDrag(qint64 X, qint64 Y, bool shift);
    // One step of the crop slider of group i; false when there is no such group.
    bool slideZoom(qint64 i, qint64 X, qint64 Y, qint64 dx);
    // The redraw a group's turn in the drag's walk asks for: made once the
    // walk has ended, since a redraw may lay the spread out anew.
    struct Redraw {
        bool flag = true;
        qint64 groupIndex = -1;
    };
    // One group's turn in the drag's walk; set when the event ended there.
    std::optional<Redraw> dragGroup(qint64 i, qint64 X, qint64 Y, bool shift);
    Redraw moveGroup(qint64 i, qint64 X, qint64 Y, bool shift);
    // The group snapping of a step: each other group in index order.
    GroupSnap::SnapContext snapContext(bool moving, bool shift, qint64 pointerX) const;
    void snapTo(ZeelGroup& dragged, const ZeelGroup& other, GroupSnap::SnapContext& context,
                std::vector<GroupSnap::GuideLine>& guides);
    void snapResized(qint64 i, qint64 X, bool shift);
    void finishRelease(qint64 X, qint64 Y, bool commandOrControl);
    void releaseClick(qint64 X, qint64 Y, bool commandOrControl);
    void commonEnd();
    ZeelGroupPtr groupAt(qint64 index);

    PointerHost& mhost;
    CanvasGestureState mstate;
    std::optional<RubberBand> msr;
    bool mdragginLayer = false;
};

#pragma once
// Placement requests that editing commands leave on a group (derive a side
// from the laid-out aspect, centre on the page or on the spread, hold to one
// page), and groups grown beyond the album, carried out while a spread of
// the album open in the main window is rendered for the editor or for print.
class ZeelGroup;

namespace SpreadRender {
// Runs right after the group's frame was rendered at scale S (picture pixels
// per output pixel) into a box fitHeight high. It acts when fitHeight is above
// 150 (not for thumbnails) and an album is open in the main window, also at
// the album's own height (the zeel run's copies, so spreads the editor never
// showed print placed as it would show them). True when the group's size
// changed and the rendering must start again; false when it goes on (the
// group may have been moved and its run-time corner updated).
bool repairGroupPlacement(ZeelGroup& group, double scale, double fitHeight);
} // namespace SpreadRender

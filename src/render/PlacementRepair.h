#pragma once
// Placement requests that editing commands leave on a group (derive a side
// from the laid-out aspect, centre on the page or on the spread, hold to one
// page), and groups grown beyond the album, carried out while a spread of
// the album open in the main window is rendered for the editor or for print.
#include <QImage>

#include <functional>

class Spread;
class ZeelGroup;

namespace SpreadRender {
// Runs right after the group's frame was rendered at scale S (picture pixels
// per output pixel) into a box fitHeight high. It acts when fitHeight is above
// 150 (not for thumbnails, unless under RepairAtEverySize) and an album is open in the main window, also at
// the album's own height (the zeel run's copies, so spreads the editor never
// showed print placed as it would show them). True when the group's size
// changed and the rendering must start again; false when it goes on (the
// group may have been moved and its run-time corner updated).
bool repairGroupPlacement(ZeelGroup& group, double scale, double fitHeight);

// Whether repairGroupPlacement would leave the group where and as large as
// it is at this rendering (judged without its frame: a group whose side is
// still to be derived from its frame never counts as settled). A rendering
// of part of the spread passes over only groups settled so.
bool groupPlacementSettled(const ZeelGroup& group, double fitHeight);

// While one lives on a thread, the renderings on that thread carry the
// requests out at every size. For a render copy drawn small (the spread
// strip's thumbnail): it then shows the spread placed as the editor and the
// print will place it, and the copy, with whatever a small rendering
// derived less exactly, is thrown away. A spread itself is never rendered
// small under one, so the editor derives its sides at its own size.
class RepairAtEverySize {
public:
    RepairAtEverySize();
    ~RepairAtEverySize();
    RepairAtEverySize(const RepairAtEverySize&) = delete;
    RepairAtEverySize& operator=(const RepairAtEverySize&) = delete;

private:
    bool m_before;
};

// What the canvas carries out on the spread it shows before each drawing:
// the groups kept maximised fitted to their page or the spread from the
// design alone (SpreadPlacement::fitKeptGroups), whatever pictures the
// spread holds or still waits for, so a drawing gives what the read and the
// commands gave; it marks no group to stay centred (the read and the
// commands do), since a drawing writes nothing the file records.
void fitKeptGroupsOnTheCanvas(Spread& spread);

// Draws a render copy (never a spread itself) as the canvas will show it,
// also before the spread was ever on the canvas (after a change of album
// size): the groups held to their page or to the spread are fitted to it as
// every redraw of the canvas fits them (Spread::handleZGPersists), and draw
// runs under RepairAtEverySize. Only the copy changes. The spread strip's
// thumbnails and the home screen's cover are drawn so.
QImage drawPlacedAsOnTheCanvas(Spread& copy, const std::function<QImage()>& draw);
} // namespace SpreadRender

#pragma once
// The memory the print work may hold at once beyond the pictures it cannot do
// without (the spread being drawn, its group's picture, the spread being
// written). Work handed to other threads, the next spread's photos loaded
// ahead and released memory kept for reuse each have a share of one budget:
// the number of cores decides how many threads may work, never how much
// memory they hold, so a run holds about the same on 2 cores as on 24, and
// as much for its hundredth spread as for its first.
#include <QtGlobal>

namespace MemoryBudget {
// Pieces of work side by side (SideBySide): a group's frames made at the
// same time, the bands of their sharpening. A piece handed to another thread
// takes its memory from this share first; when the share is spent, the
// pieces left wait for a thread that has finished instead.
constexpr qsizetype kLaneBytes = qsizetype(448) << 20;
// The most one band of work may hold while it runs: a picture wide enough
// to need more for a band of the rows asked for is cut into more bands.
constexpr qsizetype kBandBytes = qsizetype(32) << 20;
// The photos of the spread being drawn and of the next one, decoded for
// print: the next spread's photos load while this one is drawn only when
// both spreads' fit; otherwise once this one's photos are frames.
constexpr qsizetype kPhotoBytes = qsizetype(320) << 20;
// A run's large pictures and working blocks in use (PictureMemory) and the
// released ones kept for the next of their size, together: released memory
// is kept only while both stay within this (PictureMemory::KeepSpare), so
// the run does not ask the system for new memory, and clear it, for every
// picture of every spread.
constexpr qsizetype kRunPictureBytes = qsizetype(896) << 20;

// The image strip's thumbnails a spread shown takes as its photos' pictures
// until the canvas has decoded them (PicturesAtHand): the strip holds them
// anyway, but a photo's cut of one may be a copy of its crop (Layer::p reads
// the crop in place only where the thumbnail allows it), so past this
// many bytes of them a photo shows a small grey cell of its shape instead,
// which all photos of that shape and crop share (a group of thousands would
// otherwise copy gigabytes at its first drawing after an undo or paging).
constexpr qsizetype kPicturesAtHandBytes = qsizetype(96) << 20;

// Takes `bytes` of the lanes' share when that much is left; false otherwise.
bool tryTakeLane(qsizetype bytes);
// Takes `bytes` of the lanes' share even when it is spent: the work a thread
// does itself, which never waits, is counted all the same.
void takeLane(qsizetype bytes);
void giveLane(qsizetype bytes);
// What the lanes hold now, and the most they held since the last reset (for
// tests and benches).
qsizetype laneBytesTaken();
qsizetype peakLaneBytes();
void resetPeakLaneBytes();
} // namespace MemoryBudget

#pragma once
// Which pictures one spread gives in each output mode, in writing order,
// and how a spread picture is cut into its pages.
#include <QImage>
#include <QList>
#include <QString>

enum class ZeelPiece { WholeSpread, LeftPage, RightPage };

namespace ZeelPagePlan {
// The mode of a run: "zeelas", turned into its mixed form when the album
// starts on a right page. Other values pass unchanged (they write nothing).
QString runMode(const QString& storedMode, bool startRightEndLeft);
// The mode the editor keeps after the run.
QString restoredMode(const QString& runMode);
// The pieces spread `index` of an album of `count` spreads yields in `mode`
// (comparisons ignore case); empty for an unknown mode.
QList<ZeelPiece> pieces(const QString& mode, int index, int count);
// "" for the whole spread, " Left" or " Right".
QString sideWord(ZeelPiece piece);
// A page: half the spread's width (cut toward zero), copied unscaled; the
// last column of an odd width is in neither page.
QImage page(const QImage& spread, ZeelPiece side);
} // namespace ZeelPagePlan

#pragma once
// What every Mix it Up press decides before it moves anything: the mode the
// preference "mixitup" names, and the selected groups of the spread.
#include "model/ZeelGroup.h"

#include <QList>
#include <QString>

namespace MixItUp {

// The value of "mixitup" that makes a press cycle images through the
// selected frames; every other value, an absent one too, is the design mode.
inline const QString kImageCycling = QStringLiteral("Original ( cycle image placement )");
inline const QString kDesignMode = QStringLiteral("New ( cycle possible designs )");
// zgMixItUpStart / zgMixItUpReverse when no group holds the position.
inline constexpr qint64 kNoPosition = 1000;

// Compared ignoring case; the blanks inside the parentheses count.
bool isImageCycling(const QString& mode);
// The mode the user's preference names, read afresh at every press.
bool imageCyclingChosen();

qint64 selectedCount(const QList<ZeelGroupPtr>& groups);

// The group's items, for a step that moves them; a group without a base
// layer fails as a missing object.
LayerList& itemsOf(ZeelGroup& group);

// The groups' item counts, to tell afterwards which a press changed.
QList<qsizetype> countsOf(const QList<ZeelGroupPtr>& groups);
// Of `groups` (the list `counts` was taken of), those whose count is
// another now.
QList<ZeelGroupPtr> countChanged(const QList<ZeelGroupPtr>& groups, const QList<qsizetype>& counts);

} // namespace MixItUp

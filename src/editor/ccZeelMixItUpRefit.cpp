// The groups Mix it Up changed, laid out again: after their item count
// changed by one (about their centre, inside the album), or after their
// items only changed order (where they stand).
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "editor/groups/LayoutAfterRemoval.h"
#include "editor/groups/MixItUpRules.h"
#include "editor/groups/ShapeAtNewCount.h"
#include "editor/groups/ShuffleRefit.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

const FolvaneProject& albumOf(const ccZeel& editor)
{
    const FolvaneProject* album = editor.openProject();
    if (!album)
        throw NilObjectException(QStringLiteral("no open album"));
    return *album;
}

// A single row or column naming `namedCount` keeps its form at the group's
// new count; then the group is laid out about its centre inside the album.
void refitForCount(const ccZeel& editor, ZeelGroup& group, qint64 namedCount)
{
    const qint64 count = MixItUp::itemsOf(group).size();
    const GroupEditing::DesignFrame before = GroupEditing::frameOf(group);
    group.LayoutCode = GroupEditing::layoutForNewCount(group.LayoutCode, namedCount, count);
    const FolvaneProject& album = albumOf(editor);
    GroupEditing::refitAboutCentre(group, album.Width(), album.Height());
    GroupEditing::seenAtNewCount(group, before, album.Width(), album.Height());
}

} // namespace

void ccZeel::refitGroupAfterCountChange(const ZeelGroupPtr& group)
{
    // Forward compares the count plus one after a removal and an addition
    // alike: a received item gives a single row or column the default
    // layout of its new count.
    refitForCount(*this, *group, MixItUp::itemsOf(*group).size() + 1);
}

void ccZeel::relayoutShuffledGroup(qint64 index, qint64 countBefore)
{
    refitForCount(*this, *currentSpread->ZeelGroups.at(index), countBefore);
}

void ccZeel::refitShuffledGroup(const ZeelGroupPtr& group)
{
    GroupEditing::refitInPlace(*group, albumOf(*this).Height());
}

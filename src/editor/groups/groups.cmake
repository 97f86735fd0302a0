# The group editing's model work (headless): design candidates, resizing to a
# design, mirroring, the layout string after an item left and Mix it Up's
# refits.
set(GROUPS_SOURCES
  groups/DesignCandidates.cpp groups/DesignCandidates.h
  groups/DrawnCells.cpp groups/DrawnCells.h
  groups/DropDesign.cpp groups/DropDesign.h
  groups/DesignsRedraw.cpp groups/DesignsRedraw.h
  groups/CommandPlacement.cpp groups/CommandPlacement.h
  groups/GroupResize.cpp groups/GroupResize.h
  groups/GroupMirror.cpp groups/GroupMirror.h
  groups/LayoutAfterRemoval.cpp groups/LayoutAfterRemoval.h
  groups/ShapeAtNewCount.cpp groups/ShapeAtNewCount.h
  groups/ShuffleRefit.cpp groups/ShuffleRefit.h
  groups/UnseenPhotos.cpp groups/UnseenPhotos.h
  groups/MixItUpRules.cpp groups/MixItUpRules.h)

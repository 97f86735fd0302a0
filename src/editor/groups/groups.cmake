# The group editing's model work (headless): design candidates, resizing to a
# design, mirroring and the layout string after an item left.
set(GROUPS_SOURCES
  groups/DesignCandidates.cpp groups/DesignCandidates.h
  groups/GroupResize.cpp groups/GroupResize.h
  groups/GroupMirror.cpp groups/GroupMirror.h
  groups/LayoutAfterRemoval.cpp groups/LayoutAfterRemoval.h)

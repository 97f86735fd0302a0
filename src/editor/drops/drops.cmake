# Dropping files on the canvas and adding images to spreads: drop zones,
# the adding of images to new and existing groups, the double-click
# pick-up and the swap it ends in. Free of widgets but for the drag data.
list(APPEND DROPS_SOURCES
  drops/DropsHost.h drops/SpreadPoint.h drops/GroupHits.h
  drops/DragPayload.cpp drops/DragPayload.h
  drops/DragFeedback.cpp drops/DragFeedback.h
  drops/CanvasDrop.cpp drops/CanvasDrop.h
  drops/AddImages.cpp drops/AddImages.h
  drops/NewGroups.cpp drops/NewGroups.h
  drops/GroupDrop.cpp drops/GroupDrop.h
  drops/PickUp.cpp drops/PickUp.h
  drops/ColorProfiles.cpp drops/ColorProfiles.h
  drops/DroppedPhotos.cpp drops/DroppedPhotos.h
  drops/DesignBefore.cpp drops/DesignBefore.h
  drops/DropLater.cpp drops/DropLater.h
  drops/DropGate.cpp drops/DropGate.h
  ccZeelDrops.cpp
)

# Canvas pointer interaction: gesture state and the geometry of each gesture,
# free of widgets; and the least of group resizing and snapping they use.
list(APPEND POINTER_SOURCES
  pointer/CanvasCoordinates.cpp pointer/CanvasCoordinates.h
  pointer/GestureState.cpp pointer/GestureState.h
  pointer/SelectionBand.h
  pointer/TextBoxGestures.cpp pointer/TextBoxGestures.h
  pointer/GroupMove.cpp pointer/GroupMove.h
  pointer/PressAnchor.cpp pointer/PressAnchor.h
  pointer/CropGestures.cpp pointer/CropGestures.h
  pointer/CanvasPlacement.cpp pointer/CanvasPlacement.h
  pointer/DragOut.cpp pointer/DragOut.h
  pointer/CanvasPaint.cpp pointer/CanvasPaint.h
  pointer/PointerHost.h
  pointer/CanvasPointer.cpp pointer/CanvasPointer.h
  pointer/CanvasHover.cpp pointer/CanvasHover.h
  pointer/PointerCanvas.cpp pointer/PointerCanvas.h
  ccZeelPointer.cpp
  resize/ResizeDispatch.cpp resize/ResizeDispatch.h
  resize/ImageRefit.cpp resize/ImageRefit.h
  resize/GroupStretch.cpp resize/GroupStretch.h
  resize/SideLayerStretch.cpp
  resize/BoxFit.cpp
  resize/MarginDrag.cpp resize/MarginDrag.h
  snapping/PageSnap.cpp snapping/PageSnap.h
  snapping/TextSnap.cpp snapping/TextSnap.h
  snapping/GroupSnap.cpp snapping/GroupSnap.h
)

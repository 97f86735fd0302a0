# The editor canvas's drawing and hit testing, part of folvane_editor.
set(PREVIEW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PreviewBasics.cpp ${CMAKE_CURRENT_LIST_DIR}/PreviewBasics.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureDrawing.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureDrawing.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolbarIcons.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolbarIcons.h
  ${CMAKE_CURRENT_LIST_DIR}/LayerToolbar.cpp ${CMAKE_CURRENT_LIST_DIR}/LayerToolbar.h
  ${CMAKE_CURRENT_LIST_DIR}/LayerToolbarDrawing.cpp ${CMAKE_CURRENT_LIST_DIR}/LayerToolbarDrawing.h
  ${CMAKE_CURRENT_LIST_DIR}/GroupHitTests.cpp ${CMAKE_CURRENT_LIST_DIR}/GroupHitTests.h
  ${CMAKE_CURRENT_LIST_DIR}/CursorChoice.cpp ${CMAKE_CURRENT_LIST_DIR}/CursorChoice.h
  ${CMAKE_CURRENT_LIST_DIR}/InnerMarginHit.cpp ${CMAKE_CURRENT_LIST_DIR}/InnerMarginHit.h
  ${CMAKE_CURRENT_LIST_DIR}/CropOverlay.cpp ${CMAKE_CURRENT_LIST_DIR}/CropOverlay.h
  ${CMAKE_CURRENT_LIST_DIR}/CropInterface.cpp ${CMAKE_CURRENT_LIST_DIR}/CropInterface.h
  ${CMAKE_CURRENT_LIST_DIR}/CanvasOverlays.h
  ${CMAKE_CURRENT_LIST_DIR}/GuideAndWarningMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeGuidesAndRulers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelationWarning.cpp ${CMAKE_CURRENT_LIST_DIR}/PixelationWarning.h
  ${CMAKE_CURRENT_LIST_DIR}/PreviewHost.h ${CMAKE_CURRENT_LIST_DIR}/ModelRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/PreviewRedraw.cpp ${CMAKE_CURRENT_LIST_DIR}/PreviewRedraw.h)
# Libraries the preview code needs besides the editor's own.
set(PREVIEW_LINKS folvane_model folvane_imaging folvane_widgets Qt6::Widgets)

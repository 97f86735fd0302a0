# The editor canvas's drawing and hit tests, headless.
folvane_test(preview_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PreviewFixtures.cpp ${CMAKE_CURRENT_LIST_DIR}/PreviewFixtures.h
    ${CMAKE_CURRENT_LIST_DIR}/GroupHitTestsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerToolbarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InnerMarginHitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CursorChoiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasOverlaysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CropOverlayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelationWarningTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreviewRedrawTest.cpp
  LINKS folvane_editor)

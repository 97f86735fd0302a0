folvane_test(pointer_tests
  SOURCES
    pointer/CanvasCoordinatesTest.cpp
    pointer/GestureStateTest.cpp
    pointer/SelectionBandTest.cpp
    pointer/TextBoxGesturesTest.cpp
    pointer/GroupMoveTest.cpp
    pointer/PressAnchorTest.cpp
    pointer/CropGesturesTest.cpp
    pointer/CanvasPlacementTest.cpp
    pointer/ResizeDispatchTest.cpp
    pointer/GroupSnapTest.cpp
    pointer/CanvasGesturesTest.cpp
    pointer/GroupStretchTest.cpp
    pointer/BoxFitTest.cpp
    pointer/StretchFixtures.cpp pointer/StretchFixtures.h
    pointer/PageSnapTest.cpp
    pointer/TextSnapTest.cpp
    pointer/EditorPointerTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

folvane_test(crop_tests
  SOURCES
    crop/CropGeometryTest.cpp
    crop/CropPanelTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

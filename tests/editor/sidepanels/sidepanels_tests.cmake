folvane_test(sidepanels_tests
  SOURCES
    sidepanels/SidePanelsTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

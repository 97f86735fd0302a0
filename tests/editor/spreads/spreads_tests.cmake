folvane_test(spread_strip_tests
  SOURCES
    spreads/SpreadStripTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

folvane_test(spread_strip_tests
  SOURCES
    spreads/SpreadStripTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
  LINKS folvane_editor folvane_model Qt6::Test)

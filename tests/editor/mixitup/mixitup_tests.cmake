folvane_test(mixitup_tests
  SOURCES
    mixitup/MixItUpFixture.cpp mixitup/MixItUpFixture.h
    mixitup/MixItUpTest.cpp
    mixitup/MixItUpDesignsTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

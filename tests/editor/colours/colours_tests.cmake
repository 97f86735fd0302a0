folvane_test(colours_tests
  SOURCES
    colours/BubbleOutlineTest.cpp
    colours/BubblePanelsTest.cpp
    colours/BubbleWindowsTest.cpp
    colours/ChooserReportTest.cpp
    colours/ChooserEditorTest.cpp
    colours/ColourRowTest.cpp
    colours/ColourFixture.cpp colours/ColourFixture.h
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

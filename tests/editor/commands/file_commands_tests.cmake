# The editor's file commands: relink, the external editor, the orientation
# fix and the export of the used images, on the panel with files made here.
folvane_test(file_commands_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FileCommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../EditorTestSupport.cpp ${CMAKE_CURRENT_LIST_DIR}/../EditorTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/../strip/StripFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/../strip/StripFixture.h
  LINKS folvane_editor Qt6::Test)
target_include_directories(file_commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

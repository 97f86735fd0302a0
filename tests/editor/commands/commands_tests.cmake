folvane_test(commands_tests
  SOURCES
    commands/CommandModelTest.cpp
    commands/EditorCommandsTest.cpp
    commands/CropCommandsTest.cpp
    commands/EditorCropTest.cpp
    commands/KeyRulesTest.cpp
    commands/EditorKeysTest.cpp
    commands/EditorContextMenuTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

folvane_test(groups_tests
  SOURCES
    groups/GroupModelTest.cpp
    groups/GroupEditingTest.cpp
    groups/SwapTest.cpp
    groups/UnseenPhotosTest.cpp
    drops/DropFixture.cpp drops/DropFixture.h
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/model/GroupFixtures.cpp
  LINKS folvane_editor folvane_model Qt6::Test)

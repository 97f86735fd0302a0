# The image strip and the editor's handling of it, headless.
folvane_test(strip_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../EditorTestSupport.cpp ${CMAKE_CURRENT_LIST_DIR}/../EditorTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/StripFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/StripFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/StripOrderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StripImportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StripUsedTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StripMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StripCommandsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StripScrollTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderContentsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExportFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/UsedImagesExportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UsedImagesOnCardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UsedImagesAlbumTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UsedImagesHeldFolderTest.cpp
  LINKS folvane_editor)
target_include_directories(strip_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

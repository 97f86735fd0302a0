folvane_test(editor_pictures_tests
  SOURCES
    pictures/EditorPicturesTest.cpp
    pictures/PhotosGoneTest.cpp
    pictures/NamedPhotosTest.cpp
    EditorTestSupport.cpp EditorTestSupport.h
    ${CMAKE_SOURCE_DIR}/tests/imaging/JpegFixtures.cpp ${CMAKE_SOURCE_DIR}/tests/imaging/JpegFixtures.h
  LINKS folvane_editor folvane_model Qt6::Test JPEG::JPEG PkgConfig::LCMS2)

# The custom controls' and thumbnail grid's tests (included by this folder's
# CMakeLists.txt).
folvane_test(custom_control_tests
  SOURCES
    controls/GridTestSupport.cpp controls/GridTestSupport.h
    controls/WQCellTest.cpp
    controls/GridLayoutTest.cpp
    controls/GridSelectionTest.cpp
    controls/GridFillsTest.cpp
    controls/GridFolderTest.cpp
    controls/ControlTestSupport.cpp controls/ControlTestSupport.h
    controls/ZSProgressBarTest.cpp
    controls/VQCheckBoxTest.cpp
    controls/WQSliderDoubleTest.cpp
    controls/CCTextFieldTest.cpp
    controls/TipOverlayTest.cpp
    controls/DesktopOpenTest.cpp
  LINKS folvane_widgets JPEG::JPEG)

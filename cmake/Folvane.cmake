# Headers almost every file of a kind includes, compiled once per target.
set(FOLVANE_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QFile> <QFileInfo> <QDir>
  <QDateTime> <QImage> <QPainter> <QColor> <QMutex> <QThread>
  <cmath> <memory> <functional> <optional> <algorithm> <vector> <atomic>)
set(FOLVANE_PCH_WIDGETS <QWidget> <QApplication> <QMouseEvent> <QTimer> <QMenu> <QLabel>)

# folvane_library(<folder-name> SOURCES ... LINKS ...)
# Makes the static library folvane_<name> for one folder of src/.
function(folvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(folvane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(folvane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(folvane_${name} PUBLIC ${ARG_LINKS})
  target_compile_options(folvane_${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if("Qt6::Widgets" IN_LIST ARG_LINKS)
    target_precompile_headers(folvane_${name} PRIVATE ${FOLVANE_PCH_CORE} ${FOLVANE_PCH_WIDGETS})
  else()
    target_precompile_headers(folvane_${name} PRIVATE ${FOLVANE_PCH_CORE})
  endif()
endfunction()

# folvane_test(<name> SOURCES ... LINKS ...)
# One GoogleTest executable; its cases are found by CTest when the tests run.
function(folvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE folvane_testsupport ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -Wall -Wno-unused-parameter)
  target_precompile_headers(${name} PRIVATE ${FOLVANE_PCH_CORE} ${FOLVANE_PCH_WIDGETS}
    <gtest/gtest.h>)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

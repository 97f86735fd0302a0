# Headers almost every file of a kind includes, compiled once per target.
set(FOLVANE_PCH_CORE
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QFile> <QFileInfo> <QDir>
  <QDateTime> <QImage> <QPainter> <QColor> <QMutex> <QThread>
  <cmath> <memory> <functional> <optional> <algorithm> <vector> <atomic>)
set(FOLVANE_PCH_WIDGETS <QWidget> <QApplication> <QMouseEvent> <QTimer> <QMenu> <QLabel>)

# folvane_library_pch(): the two precompiled headers the libraries share, one
# without widgets and one with them. One header per library would cost about
# 170 MB of disk each; shared, the build stays small enough for a modest disk.
function(folvane_library_pch)
  # Written only when its text changes: written anew at every configure
  # (every ./scripts/run), it had both libraries compiled and linked again.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/PchLibrary.cpp
    CONTENT "// The shared precompiled headers are made with this file.\n")
  add_library(folvane_pch_core STATIC ${CMAKE_BINARY_DIR}/pch/PchLibrary.cpp)
  target_link_libraries(folvane_pch_core PUBLIC Qt6::Core Qt6::Gui)
  target_compile_options(folvane_pch_core PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(folvane_pch_core PRIVATE ${FOLVANE_PCH_CORE})
  add_library(folvane_pch_widgets STATIC ${CMAKE_BINARY_DIR}/pch/PchLibrary.cpp)
  target_link_libraries(folvane_pch_widgets PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_compile_options(folvane_pch_widgets PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(folvane_pch_widgets PRIVATE ${FOLVANE_PCH_CORE} ${FOLVANE_PCH_WIDGETS})
endfunction()

# folvane_library(<folder-name> SOURCES ... LINKS ...)
# Makes the static library folvane_<name> for one folder of src/.
function(folvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(folvane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(folvane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(folvane_${name} PUBLIC ${ARG_LINKS})
  target_compile_options(folvane_${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if("Qt6::Widgets" IN_LIST ARG_LINKS)
    target_precompile_headers(folvane_${name} REUSE_FROM folvane_pch_widgets)
  else()
    target_precompile_headers(folvane_${name} REUSE_FROM folvane_pch_core)
  endif()
endfunction()

# Test code is compiled with less optimisation than the program: it is run once
# per build, and the code it exercises comes optimised from the libraries.
set(FOLVANE_TEST_COMPILE_OPTIONS -Wall -Wno-unused-parameter $<$<CONFIG:RelWithDebInfo>:-O1>)

# folvane_test_pch(): one precompiled header that every test executable reuses.
function(folvane_test_pch)
  add_executable(folvane_testpch ${CMAKE_SOURCE_DIR}/tests/support/PchMain.cpp)
  # Not Qt's test library: it defines each test folder's own path, which would
  # make the header unusable in every other folder. The header does not need it.
  target_include_directories(folvane_testpch PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(folvane_testpch PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
  target_compile_options(folvane_testpch PRIVATE ${FOLVANE_TEST_COMPILE_OPTIONS})
  target_precompile_headers(folvane_testpch PRIVATE ${FOLVANE_PCH_CORE} ${FOLVANE_PCH_WIDGETS}
    <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# folvane_whole_run(<name> LABEL <folder> [ENVIRONMENT <text>] [COMMAND ...])
# One more CTest case, <name>.RunWhole, that runs the test executable with
# every case of it in one process, as a developer runs it: what one test
# leaves for the next, or takes from one that ended, fails there. COMMAND
# replaces the plain run (the real-display wrapper's). Labelled "whole" as
# well as with its folder (ctest -LE whole leaves the runs out); started
# first, being the longest.
function(folvane_whole_run name)
  cmake_parse_arguments(ARG "" "LABEL;ENVIRONMENT" "COMMAND" ${ARGN})
  if(NOT ARG_COMMAND)
    set(ARG_COMMAND $<TARGET_FILE:${name}>)
  endif()
  if(NOT ARG_ENVIRONMENT)
    set(ARG_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  add_test(NAME ${name}.RunWhole COMMAND ${ARG_COMMAND} --gtest_brief=1)
  set_tests_properties(${name}.RunWhole PROPERTIES
    ENVIRONMENT "${ARG_ENVIRONMENT}" LABELS "${ARG_LABEL};whole" TIMEOUT 3600 COST 1000)
endfunction()

# folvane_test(<name> SOURCES ... LINKS ... [TIMEOUT <seconds>])
# One GoogleTest executable; its cases are found by CTest when the tests run.
# TIMEOUT gives each case a limit of its own in place of the suite's default
# (./scripts/test: 300 s), for cases that take longer beside a load.
function(folvane_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE folvane_testsupport ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${FOLVANE_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM folvane_testpch)
  # Each case is labelled with its folder under tests/ (ctest -L editor).
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder}" ${timeout}
    DISCOVERY_TIMEOUT 60)
  folvane_whole_run(${name} LABEL "${folder}")
endfunction()

# folvane_display_test(<name> SOURCES ... SUITES ... LINKS ...)
# A GoogleTest executable whose suites run on a real display: an X server
# with a window manager of their own (tests/support/real-display), one CTest
# case per suite, labelled "display" as well as with its folder (ctest -L
# display). Without the server or the window manager the cases fail.
function(folvane_display_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;SUITES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE folvane_testsupport ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${FOLVANE_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM folvane_testpch)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(suite IN LISTS ARG_SUITES)
    add_test(NAME ${suite}.OnARealDisplay
      COMMAND ${CMAKE_SOURCE_DIR}/tests/support/real-display $<TARGET_FILE:${name}> --gtest_filter=${suite}.*)
    # A suite runs whole in one case, each input waiting for its round trip
    # through the X server: the canvas's suites took 180 s beside a load of
    # 150 and past 300 s under the thread sanitizer.
    set_tests_properties(${suite}.OnARealDisplay PROPERTIES LABELS "${folder};display" TIMEOUT 1800)
  endforeach()
  folvane_whole_run(${name} LABEL "${folder}"
    COMMAND ${CMAKE_SOURCE_DIR}/tests/support/real-display $<TARGET_FILE:${name}>)
  set_property(TEST ${name}.RunWhole APPEND PROPERTY LABELS display)
endfunction()

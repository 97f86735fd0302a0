# folvane_library(<folder-name> SOURCES ... LINKS ...)
# Makes the static library folvane_<name> for one folder of src/.
function(folvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(folvane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(folvane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(folvane_${name} PUBLIC ${ARG_LINKS})
  target_compile_options(folvane_${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# folvane_test(<name> SOURCES ... LINKS ...)
# One GoogleTest executable; its cases are found by CTest when the tests run.
function(folvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE folvane_testsupport ${ARG_LINKS})
  target_compile_options(${name} PRIVATE -Wall -Wno-unused-parameter)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

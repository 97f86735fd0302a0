# A very large drop out of the strip beside every group: build/bench/zone_drop_bench [photos] (its question,
# its group's box against its page, and a quit during its last steps).
if(TARGET folvane_shell)
  add_executable(zone_drop_bench ${CMAKE_CURRENT_LIST_DIR}/zone_drop_bench.cpp)
  target_link_libraries(zone_drop_bench PRIVATE folvane_shell folvane_benchsupport Qt6::Widgets)
  target_compile_options(zone_drop_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

# Spread strip thumbnails: build/bench/spread_strip_bench [spreads] (a strip
# filled for an album of four-photo spreads, against the bare renders of the
# same thumbnails on the same number of threads).
if(TARGET folvane_editor)
  add_executable(spread_strip_bench ${CMAKE_CURRENT_LIST_DIR}/spread_strip_bench.cpp)
  target_link_libraries(spread_strip_bench PRIVATE folvane_editor folvane_render folvane_benchsupport Qt6::Widgets)
  target_compile_options(spread_strip_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

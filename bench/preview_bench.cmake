# Editor canvas: build/bench/preview_bench [redraws] (full redraw of a
# 12-image spread with the group pictures cached, then a canvas paint).
if(TARGET folvane_editor)
  add_executable(preview_bench ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp)
  target_link_libraries(preview_bench PRIVATE folvane_editor Qt6::Widgets)
  target_compile_options(preview_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

# Renders a 7200 x 3600 spread of six 6000 x 4000 JPEGs at output size and at
# editor size: build/bench/render_bench.
if(TARGET folvane_render)
  add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
  target_link_libraries(render_bench PRIVATE folvane_render JPEG::JPEG Qt6::Gui)
  target_compile_options(render_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

# Mix it Up: build/bench/mixitup_bench [presses] (a design step and an image
# cycle on the real editor panel, against one layout and one redraw).
if(TARGET folvane_editor)
  add_executable(mixitup_bench ${CMAKE_CURRENT_LIST_DIR}/mixitup_bench.cpp)
  target_link_libraries(mixitup_bench PRIVATE folvane_editor Qt6::Widgets)
  target_compile_options(mixitup_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

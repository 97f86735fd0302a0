# Opening an album: build/bench/open_bench [spreads...] (the real main window
# opens a project file of that many spreads; time and peak memory each).
if(TARGET folvane_shell)
  add_executable(open_bench ${CMAKE_CURRENT_LIST_DIR}/open_bench.cpp)
  target_link_libraries(open_bench PRIVATE folvane_shell Qt6::Widgets)
  target_compile_options(open_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

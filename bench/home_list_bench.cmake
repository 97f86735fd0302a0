# The home screen's album list: build/bench/home_list_bench [spreads...] (how
# long a fill holds the GUI thread while a long album is read).
if(TARGET folvane_albums)
  add_executable(home_list_bench ${CMAKE_CURRENT_LIST_DIR}/home_list_bench.cpp)
  target_link_libraries(home_list_bench PRIVATE folvane_albums Qt6::Widgets)
  target_compile_options(home_list_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

# Photos dropped into one group through the main window: build/bench/group_drop_bench
# [photos] [per drop] [width] [height] (resident memory after each drop beside the pictures held).
if(TARGET folvane_shell)
  add_executable(group_drop_bench ${CMAKE_CURRENT_LIST_DIR}/group_drop_bench.cpp)
  target_link_libraries(group_drop_bench PRIVATE folvane_shell Qt6::Widgets)
  target_compile_options(group_drop_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

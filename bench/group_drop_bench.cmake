# Photos dropped into one group through the main window: build/bench/group_drop_bench
# [photos] [per drop] [width] [height] (resident memory after each drop beside the pictures held), or
# build/bench/group_drop_bench --strip [small] [large] [damaged] [layers] (drops out of the image strip beside
# the opening of the albums they make, a group of layers naming one photo, a quit during a drop).
if(TARGET folvane_shell)
  add_executable(group_drop_bench ${CMAKE_CURRENT_LIST_DIR}/group_drop_bench.cpp)
  target_link_libraries(group_drop_bench PRIVATE folvane_shell folvane_benchsupport Qt6::Widgets)
  target_compile_options(group_drop_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

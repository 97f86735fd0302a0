# Opening an album: build/bench/open_bench [spreads...] (the real main window
# opens a project file of that many spreads; time and peak memory each);
# open_bench --hostile opens project files made to cost more than their
# bytes, read alone and through File › Open; open_bench --groups the files of
# one group of many photos beside plain albums of the same photos.
if(TARGET folvane_shell)
  add_executable(open_bench ${CMAKE_CURRENT_LIST_DIR}/open_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileProjects.cpp ${CMAKE_CURRENT_LIST_DIR}/HostileProjects.h
    ${CMAKE_CURRENT_LIST_DIR}/GroupProjects.cpp ${CMAKE_CURRENT_LIST_DIR}/GroupProjects.h)
  target_link_libraries(open_bench PRIVATE folvane_shell Qt6::Widgets)
  target_compile_options(open_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

# The editor at the size of a real wedding album: build/bench/editor_bench
# [spreads] (opening, import, paging, undo, memory and quit through the main
# window, on 24-megapixel photos).
if(TARGET folvane_shell)
  add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
  target_link_libraries(editor_bench PRIVATE folvane_shell folvane_dialogs folvane_benchsupport Qt6::Widgets)
  target_compile_options(editor_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

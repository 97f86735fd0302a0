# Lays out and draws text boxes with long texts (wrapping in many lines, or
# one line in a huge font).
add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp)
target_link_libraries(text_bench PRIVATE folvane_model Qt6::Gui)

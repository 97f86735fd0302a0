# Lays out and renders a 12-image group at print size and at editor size.
add_executable(group_bench ${CMAKE_CURRENT_LIST_DIR}/group_bench.cpp)
target_link_libraries(group_bench PRIVATE folvane_model Qt6::Gui)

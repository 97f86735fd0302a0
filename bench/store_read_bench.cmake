# Reads the preferences and the supplier catalogue at 10k, 40k and 160k records.
add_executable(store_read_bench ${CMAKE_CURRENT_LIST_DIR}/store_read_bench.cpp)
target_link_libraries(store_read_bench PRIVATE folvane_prefs folvane_suppliers Qt6::Core)

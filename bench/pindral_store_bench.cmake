# Reads sibling-tool stores of 10k, 20k and 40k records.
add_executable(pindral_store_bench ${CMAKE_CURRENT_LIST_DIR}/pindral_store_bench.cpp)
target_link_libraries(pindral_store_bench PRIVATE folvane_bridge Qt6::Core)

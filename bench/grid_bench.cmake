# The thumbnail grid's benchmark (bench/controls). Included by the benchmark
# folder's CMakeLists.txt: include(${CMAKE_CURRENT_SOURCE_DIR}/grid_bench.cmake OPTIONAL)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/controls ${CMAKE_CURRENT_BINARY_DIR}/controls)

# Freed memory given back: build/bench/trim_bench [megabytes] [threads] (the
# main thread's allocations while the arenas are trimmed in the background).
add_executable(trim_bench ${CMAKE_CURRENT_LIST_DIR}/trim_bench.cpp)
target_link_libraries(trim_bench PRIVATE folvane_app)
target_compile_options(trim_bench PRIVATE -Wall -Wno-unused-parameter)

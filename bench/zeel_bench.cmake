# Zeel run output stage: build/bench/zeel_bench [spreads].
add_executable(zeel_bench ${CMAKE_CURRENT_LIST_DIR}/ZeelBench.cpp)
target_link_libraries(zeel_bench PRIVATE folvane_output Qt6::Gui)
target_compile_options(zeel_bench PRIVATE -Wall -Wno-unused-parameter)

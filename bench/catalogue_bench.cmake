# Saves the whole built-in supplier catalogue and writes the same lines once
# with a bare QSaveFile, in one run.
add_executable(catalogue_bench ${CMAKE_CURRENT_LIST_DIR}/catalogue_bench.cpp)
target_link_libraries(catalogue_bench PRIVATE folvane_suppliers Qt6::Core)

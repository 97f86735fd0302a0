# Metadata reader: build/bench/metadata_bench [files] [kilobytes] (summary,
# orientation and profile of camera-like JPEGs, against reading the same
# files' bytes once).
if(TARGET folvane_metadata)
  add_executable(metadata_bench ${CMAKE_CURRENT_LIST_DIR}/metadata_bench.cpp)
  target_link_libraries(metadata_bench PRIVATE folvane_metadata Qt6::Core)
  target_compile_options(metadata_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

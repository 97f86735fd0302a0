# The gallery upload run against bare libcurl posts to the local fake
# PhotoShelter: build/bench/gallery_upload_bench [files].
if(TARGET folvane_gallery AND TARGET folvane_testsupport)
  add_executable(gallery_upload_bench ${CMAKE_CURRENT_LIST_DIR}/gallery_upload_bench.cpp)
  target_include_directories(gallery_upload_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(gallery_upload_bench PRIVATE folvane_gallery folvane_testsupport CURL::libcurl Qt6::Gui)
  target_compile_options(gallery_upload_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

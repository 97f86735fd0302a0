# Image strip import: build/bench/strip_bench [files] (500 photographs of
# 6000 x 4000 imported into the editor's strip, against bare one-eighth
# libjpeg-turbo decodes of the same files).
if(TARGET folvane_editor)
  add_executable(strip_bench ${CMAKE_CURRENT_LIST_DIR}/strip_bench.cpp)
  target_link_libraries(strip_bench PRIVATE folvane_editor JPEG::JPEG Qt6::Widgets)
  target_compile_options(strip_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

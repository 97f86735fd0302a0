# Slideshow frames and image preview pictures against bare libjpeg-turbo
# decodes at the same scale: build/bench/slideshow_bench [files].
if(TARGET folvane_slideshow)
  add_executable(slideshow_bench ${CMAKE_CURRENT_LIST_DIR}/slideshow_bench.cpp)
  target_link_libraries(slideshow_bench PRIVATE folvane_slideshow folvane_render folvane_benchsupport JPEG::JPEG Qt6::Widgets)
  target_compile_options(slideshow_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

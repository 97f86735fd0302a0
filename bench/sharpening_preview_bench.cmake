# Sharpening preview: build/bench/sharpening_preview_bench [updates] (one
# preview update on a 2400 x 1600 spread against one bare unsharp mask).
if(TARGET folvane_outputpreview)
  add_executable(sharpening_preview_bench ${CMAKE_CURRENT_LIST_DIR}/sharpening_preview_bench.cpp)
  target_link_libraries(sharpening_preview_bench PRIVATE folvane_outputpreview folvane_benchsupport folvane_prefs
                        PkgConfig::GMAGICK Qt6::Widgets)
  target_compile_options(sharpening_preview_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

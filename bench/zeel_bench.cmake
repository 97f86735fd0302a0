# Whole zeel run against the bare library work in the same run:
# build/bench/zeel_bench [spreads] [rounds] [modes].
add_executable(zeel_bench ${CMAKE_CURRENT_LIST_DIR}/ZeelBench.cpp)
target_link_libraries(zeel_bench PRIVATE folvane_benchsupport folvane_output folvane_render folvane_imaging folvane_prefs JPEG::JPEG
                      PkgConfig::LCMS2 PkgConfig::GMAGICK Qt6::Gui)
target_compile_options(zeel_bench PRIVATE -Wall -Wno-unused-parameter)

# The proofing upload's spread pictures against their floor:
# build/bench/proof_images_bench [spreads].
if(TARGET folvane_proofing)
  add_executable(proof_images_bench ${CMAKE_CURRENT_LIST_DIR}/proof_images_bench.cpp)
  target_link_libraries(proof_images_bench PRIVATE folvane_proofing folvane_render folvane_imaging folvane_model Qt6::Gui)
  target_compile_options(proof_images_bench PRIVATE -Wall -Wno-unused-parameter)
endif()

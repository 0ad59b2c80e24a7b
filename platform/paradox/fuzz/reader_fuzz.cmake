# The reader's libFuzzer target, its generated seed corpus and a time-boxed ctest run.
add_executable(paradox_fuzz_seeds reader_fuzz_seeds.cpp)
target_include_directories(paradox_fuzz_seeds PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../tests)
target_link_libraries(paradox_fuzz_seeds PRIVATE paradox::paradox)
project_warnings(paradox_fuzz_seeds)

set(paradox_fuzz_seed_dir ${CMAKE_CURRENT_BINARY_DIR}/seeds)
add_custom_command(
  OUTPUT ${paradox_fuzz_seed_dir}/.stamp
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${paradox_fuzz_seed_dir}
  COMMAND paradox_fuzz_seeds ${paradox_fuzz_seed_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${paradox_fuzz_seed_dir}/.stamp
  DEPENDS paradox_fuzz_seeds
  COMMENT "Generating the reader's fuzz seeds")
add_custom_target(paradox_fuzz_corpus DEPENDS ${paradox_fuzz_seed_dir}/.stamp)

add_executable(paradox_fuzz reader_fuzz.cpp)
target_link_libraries(paradox_fuzz PRIVATE paradox::paradox)
target_link_options(paradox_fuzz PRIVATE -fsanitize=fuzzer)
project_warnings(paradox_fuzz)
add_dependencies(paradox_fuzz paradox_fuzz_corpus)

if(QUESTIONARIO_TESTS)
  project_add_fuzz_test(paradox_fuzz ${paradox_fuzz_seed_dir})
endif()

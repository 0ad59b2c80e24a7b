# SPDX-License-Identifier: MIT
# One-line test registration.
#
#   project_add_test(NAME SOURCES... [LIBS libs...] [GUI] [LABELS labels...])
#
# Builds an executable from the sources, linked with the shared test support
# (testsupport::support: scratch folders, EXPECT_THROW_MESSAGE). GoogleTest
# programs are registered case by case with gtest_discover_tests; GUI programs
# (QtTest) run as one test on Qt's offscreen platform. Tests that read real
# tables take their folder from PARADOX_SAMPLES_DIR at run time and skip when
# it is unset.
find_package(GTest REQUIRED)
include(GoogleTest)

function(project_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  set(sources ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  add_executable(${name} ${sources})
  project_warnings(${name})
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(QUESTIONARIO_SANITIZE)
    # Qt's own caches are reported as leaks at exit; leaks are checked in the
    # tests that do not load Qt.
    if(ARG_GUI)
      list(APPEND environment "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} testsupport::support Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}"
                                            LABELS "gui;${ARG_LABELS}")
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} testsupport::support GTest::gtest
                                                 GTest::gtest_main GTest::gmock)
    # Test names are the suites' own names, never a parameter's printed
    # value, and CheckTestNames refuses a row known only by its index: a test
    # is called the same at every discovery.
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${environment}"
                                            LABELS "${ARG_LABELS}"
                         DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
    # The discovered names are there right after the build, unless a tree
    # chose to discover at test time.
    if(NOT CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE
       OR CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE STREQUAL "POST_BUILD")
      get_property(discovery TARGET ${name} PROPERTY CTEST_DISCOVERED_TEST_COUNTER)
      add_custom_command(
        TARGET ${name} POST_BUILD
        COMMAND "${CMAKE_COMMAND}"
                "-DTESTS_FILE=${CMAKE_CURRENT_BINARY_DIR}/${name}[${discovery}]_tests.cmake"
                "-DPROGRAM=$<TARGET_FILE:${name}>"
                -P "${PROJECT_SOURCE_DIR}/cmake/CheckTestNames.cmake"
        VERBATIM)
    endif()
  endif()
endfunction()

# project_add_fuzz_test(TARGET SEEDS...): a ctest test, labelled fuzz, that runs
# the libFuzzer TARGET for $ENV{FUZZ_SECONDS} seconds (60 by default) from a
# fresh copy of the seed files and folders.
function(project_add_fuzz_test target)
  add_test(NAME ${target}
           COMMAND ${CMAKE_COMMAND} -DNAME=${target} -DFUZZER=$<TARGET_FILE:${target}>
                   "-DSEEDS=${ARGN}" -DCORPUS=${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus
                   -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 86400)
endfunction()

# SPDX-License-Identifier: MIT
# Refuses a test program whose GoogleTest names would not be the same at
# every discovery: a row of a parameterised suite known only by its index
# ("Suite/Test.Case/3") or a parameter's bytes in the name. Run after test
# discovery (see project_add_test):
#
#   cmake -DTESTS_FILE=<the discovered tests file> -DPROGRAM=<test program> -P CheckTestNames.cmake
#
# On refusal the tests file and the program are removed, so that the next
# build links and checks again instead of taking them as done.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${TESTS_FILE}" lines REGEX "^add_test\\(")
set(refused "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^add_test\\(\\[=*\\[" "" name "${line}")
  string(FIND "${name}" "]=" end)
  string(SUBSTRING "${name}" 0 ${end} name)
  # The case's part: what follows the last dot (suite names may carry a
  # type-parameter index of their own).
  string(REGEX REPLACE "^.*\\." "" case_part "${name}")
  if(case_part MATCHES "/[0-9]+$")
    list(APPEND refused "${name}: the row has only its index, give its INSTANTIATE_TEST_SUITE_P a name generator")
  elseif(name MATCHES "GetParam\\(\\)|TypeParam =|-byte object <")
    list(APPEND refused "${name}: the name carries the parameter's value")
  endif()
endforeach()

if(refused)
  file(REMOVE "${TESTS_FILE}" "${PROGRAM}")
  list(LENGTH refused count)
  list(JOIN refused "\n  " listing)
  get_filename_component(program_name "${PROGRAM}" NAME)
  message(FATAL_ERROR "${program_name}: ${count} test name(s) would change from one "
                      "discovery to the next:\n  ${listing}")
endif()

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

file(STRINGS "${TESTS_FILE}" linhas REGEX "^add_test\\(")
set(recusados "")
foreach(linha IN LISTS linhas)
  string(REGEX REPLACE "^add_test\\(\\[=*\\[" "" nome "${linha}")
  string(FIND "${nome}" "]=" fim)
  string(SUBSTRING "${nome}" 0 ${fim} nome)
  # The case's part: what follows the last dot (suite names may carry a
  # type-parameter index of their own).
  string(REGEX REPLACE "^.*\\." "" caso "${nome}")
  if(caso MATCHES "/[0-9]+$")
    list(APPEND recusados "${nome}: the row has only its index, give its INSTANTIATE_TEST_SUITE_P a name generator")
  elseif(nome MATCHES "GetParam\\(\\)|TypeParam =|-byte object <")
    list(APPEND recusados "${nome}: the name carries the parameter's value")
  endif()
endforeach()

if(recusados)
  file(REMOVE "${TESTS_FILE}" "${PROGRAM}")
  list(LENGTH recusados quantos)
  list(JOIN recusados "\n  " lista)
  get_filename_component(programa "${PROGRAM}" NAME)
  message(FATAL_ERROR "${programa}: ${quantos} test name(s) would change from one "
                      "discovery to the next:\n  ${lista}")
endif()

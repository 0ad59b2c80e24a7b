# SPDX-License-Identifier: MIT
# cmake/CheckTestNames.cmake on discovered-test files written as GoogleTest's
# discovery writes them: names of their own pass, a row known by its index or
# by its parameter's bytes is refused, and a refused program is removed.
#
#   cmake -DCHECK=<CheckTestNames.cmake> -DSCRATCH=<scratch parent> -P check_test_names_test.cmake
cmake_minimum_required(VERSION 3.25)

set(cases "")
# check_case(NAME ACCEPTED TEST_NAMES...): a tests file of these names.
macro(check_case name accepted)
  list(APPEND cases ${name})
  set(accepted_${name} ${accepted})
  set(tests_${name} ${ARGN})
endmacro()

check_case(PlainAndNamedRows ON "ReaderValues.BlankIsNotZero"
           "Cases/FaultTest.RefusesWithItsMessage/TruncatedHeader"
           "Layouts/WriterLayoutTest.ReadsBackEveryValueInOrder/Paradox7_Keyed_16KiB"
           "Versions/TruncationTest.EveryPrefixFails/VersionByte12")
check_case(DigitsInsideANameOfItsOwn ON "Formas/RoundTripTest.Exports/Paradox4_CP860")
check_case(RowKnownByItsIndex OFF "ReaderValues.BlankIsNotZero"
           "Uso/UsageTest.WrongCommandLinesExitWithTwo/3")
check_case(FirstRowKnownByItsIndex OFF "Versions/TruncationTest.EveryPrefixFails/0")
check_case(ParameterBytesInTheName OFF
           "Table/Utf8Sequence.DecodesBack/Nul  # GetParam() = 48-byte object <E2-C6 BC-60>")

string(RANDOM LENGTH 12 suffix)
set(root "${SCRATCH}/check_test_names-${suffix}")
set(failures 0)
foreach(name IN LISTS cases)
  set(program "${root}/${name}/sample_test")
  set(tests_file "${root}/${name}/sample_test[1]_tests.cmake")
  file(WRITE "${program}" "")
  set(text "")
  foreach(test IN LISTS tests_${name})
    string(APPEND text "add_test([=[${test}]=]  ${program} [==[--gtest_filter=${test}]==] "
                        "--gtest_also_run_disabled_tests)\n"
                        "set_tests_properties([=[${test}]=]  PROPERTIES LABELS)\n")
  endforeach()
  file(WRITE "${tests_file}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DTESTS_FILE=${tests_file}" "-DPROGRAM=${program}"
                          -P "${CHECK}"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(accepted_${name})
    if(NOT status EQUAL 0 OR NOT EXISTS "${program}" OR NOT EXISTS "${tests_file}")
      message(SEND_ERROR "${name}: should pass and keep its files, got ${status}:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    # The refused name is in the message, once per refused test.
    list(GET tests_${name} -1 refused)
    string(REGEX REPLACE "[ \n]+" " " errors_on_one_line "${errors}")
    string(REGEX REPLACE "[ ]+" " " refused "${refused}")
    string(FIND "${errors_on_one_line}" "sample_test: 1 test name(s) would change" summary)
    string(FIND "${errors_on_one_line}" "${refused}:" named)
    if(status EQUAL 0 OR summary EQUAL -1 OR named EQUAL -1)
      message(SEND_ERROR "${name}: should be refused naming '${refused}', got ${status}:\n"
                         "${errors}")
      math(EXPR failures "${failures} + 1")
    elseif(EXISTS "${program}" OR EXISTS "${tests_file}")
      message(SEND_ERROR "${name}: the refused program or its tests file is still there")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${root}")
list(LENGTH cases count)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${count} cases failed")
endif()
message(STATUS "${count} cases passed")

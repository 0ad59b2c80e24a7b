# SPDX-License-Identifier: MIT
# cmake/CheckTestNames.cmake on discovered-test files written as GoogleTest's
# discovery writes them: names of their own pass, a row known by its index or
# by its parameter's bytes is refused, and a refused program is removed.
#
#   cmake -DCHECK=<CheckTestNames.cmake> -DPASTA=<scratch parent> -P check_test_names_test.cmake
cmake_minimum_required(VERSION 3.25)

set(nomes "")
# caso(NAME ACCEPTED TEST_NAMES...): a tests file of these names.
macro(caso nome aceito)
  list(APPEND nomes ${nome})
  set(aceito_${nome} ${aceito})
  set(testes_${nome} ${ARGN})
endmacro()

caso(PlainAndNamedRows ON "ReaderValues.BlankIsNotZero"
     "Cases/FaultTest.RefusesWithItsMessage/TruncatedHeader"
     "Layouts/WriterLayoutTest.ReadsBackEveryValueInOrder/Paradox7_Keyed_16KiB"
     "Versions/TruncationTest.EveryPrefixFails/VersionByte12")
caso(DigitsInsideANameOfItsOwn ON "Formas/RoundTripTest.Exports/Paradox4_CP860")
caso(RowKnownByItsIndex OFF "ReaderValues.BlankIsNotZero"
     "Uso/UsageTest.WrongCommandLinesExitWithTwo/3")
caso(FirstRowKnownByItsIndex OFF "Versions/TruncationTest.EveryPrefixFails/0")
caso(ParameterBytesInTheName OFF
     "Table/Utf8Sequence.DecodesBack/Nul  # GetParam() = 48-byte object <E2-C6 BC-60>")

string(RANDOM LENGTH 12 sufixo)
set(raiz "${PASTA}/check_test_names-${sufixo}")
set(falhas 0)
foreach(nome IN LISTS nomes)
  set(programa "${raiz}/${nome}/programa_test")
  set(arquivo "${raiz}/${nome}/programa_test[1]_tests.cmake")
  file(WRITE "${programa}" "")
  set(texto "")
  foreach(teste IN LISTS testes_${nome})
    string(APPEND texto "add_test([=[${teste}]=]  ${programa} [==[--gtest_filter=${teste}]==] "
                        "--gtest_also_run_disabled_tests)\n"
                        "set_tests_properties([=[${teste}]=]  PROPERTIES LABELS)\n")
  endforeach()
  file(WRITE "${arquivo}" "${texto}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DTESTS_FILE=${arquivo}" "-DPROGRAM=${programa}"
                          -P "${CHECK}"
                  RESULT_VARIABLE status ERROR_VARIABLE erros)
  if(aceito_${nome})
    if(NOT status EQUAL 0 OR NOT EXISTS "${programa}" OR NOT EXISTS "${arquivo}")
      message(SEND_ERROR "${nome}: should pass and keep its files, got ${status}:\n${erros}")
      math(EXPR falhas "${falhas} + 1")
    endif()
  else()
    # The refused name is in the message, once per refused test.
    list(GET testes_${nome} -1 recusado)
    string(REGEX REPLACE "[ \n]+" " " erros_numa_linha "${erros}")
    string(REGEX REPLACE "[ ]+" " " recusado "${recusado}")
    string(FIND "${erros_numa_linha}" "programa_test: 1 test name(s) would change" resumo)
    string(FIND "${erros_numa_linha}" "${recusado}:" citado)
    if(status EQUAL 0 OR resumo EQUAL -1 OR citado EQUAL -1)
      message(SEND_ERROR "${nome}: should be refused naming '${recusado}', got ${status}:\n"
                         "${erros}")
      math(EXPR falhas "${falhas} + 1")
    elseif(EXISTS "${programa}" OR EXISTS "${arquivo}")
      message(SEND_ERROR "${nome}: the refused program or its tests file is still there")
      math(EXPR falhas "${falhas} + 1")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${raiz}")
list(LENGTH nomes casos)
if(falhas GREATER 0)
  message(FATAL_ERROR "${falhas} of ${casos} cases failed")
endif()
message(STATUS "${casos} cases passed")

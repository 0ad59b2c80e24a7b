# SPDX-License-Identifier: MIT
# The profile settings are checked for sense at configure time: each case
# below is a shipped profile with one setting changed, loaded by the real
# loader (cmake/QuizProfiles.cmake) in a cmake of its own, and either loads
# or stops with the message that names the setting.
#
#   cmake -DQUIZ_SOURCE_DIR=<source root> -DPASTA=<scratch parent> -P ajustes_test.cmake
#
# With -DCARREGAR=<profiles folder> the script only loads every profile of
# that folder, as a configuration does.
cmake_minimum_required(VERSION 3.25)

if(DEFINED CARREGAR)
  set(QUIZ_PROFILES_DIR "${CARREGAR}")
  list(APPEND CMAKE_MODULE_PATH "${QUIZ_SOURCE_DIR}/cmake")
  include(QuizProfiles)
  foreach(perfil IN LISTS QUIZ_PERFIS)
    quiz_load_profile(${perfil})
  endforeach()
  return()
endif()

set(nomes "")
# caso(NAME BASE CODE ERROR): profile BASE with the CMake CODE appended to its
# settings; ERROR is the message expected, "" when the profile must load.
macro(caso nome base codigo erro)
  list(APPEND nomes ${nome})
  set(base_${nome} "${base}")
  set(codigo_${nome} "${codigo}")
  set(erro_${nome} "${erro}")
endmacro()

caso(ShippedKestrova kestrova "" "")
caso(ShippedOrlisk orlisk "" "")
caso(TenQuestionsAreEnough orlisk "set(PERFIL_MAIOR_QUESTAO 10)" "")
caso(TwentyEntriesHoldTwoSuggestions kestrova "set(PERFIL_CAPACIDADE_RELATORIO 20)" "")
caso(TenEntriesHoldOneSuggestion kestrova
     "set(PERFIL_SEGUNDA_SUGESTAO OFF)\nset(PERFIL_CAPACIDADE_RELATORIO 10)" "")
caso(LargestInteger kestrova "set(PERFIL_MAIOR_QUESTAO 2147483647)" "")

caso(NineQuestions orlisk "set(PERFIL_MAIOR_QUESTAO 9)"
     "profiles/orlisk/Ajustes.cmake: PERFIL_MAIOR_QUESTAO is 9; a run draws 10 different questions, so the bank needs at least 10")
caso(ZeroQuestions kestrova "set(PERFIL_MAIOR_QUESTAO 0)"
     "PERFIL_MAIOR_QUESTAO is '0'; write a whole number from 1 to 2147483647")
caso(QuestionsInWords kestrova "set(PERFIL_MAIOR_QUESTAO quarenta)"
     "PERFIL_MAIOR_QUESTAO is 'quarenta'; write a whole number")
caso(QuestionsBeyondInteger kestrova "set(PERFIL_MAIOR_QUESTAO 2147483648)"
     "PERFIL_MAIOR_QUESTAO is '2147483648'; write a whole number")
caso(QuestionsFarBeyondInteger kestrova "set(PERFIL_MAIOR_QUESTAO 99999999999999999999)"
     "PERFIL_MAIOR_QUESTAO is '99999999999999999999'; write a whole number")
caso(NineteenEntriesForTwoSuggestions kestrova "set(PERFIL_CAPACIDADE_RELATORIO 19)"
     "profiles/kestrova/Ajustes.cmake: PERFIL_CAPACIDADE_RELATORIO is 19; the report needs 20 entries for 10 wrong questions with a second suggestion each (PERFIL_SEGUNDA_SUGESTAO is ON)")
caso(SecondSuggestionTurnedOnWithTenEntries orlisk "set(PERFIL_SEGUNDA_SUGESTAO ON)"
     "PERFIL_CAPACIDADE_RELATORIO is 10; the report needs 20 entries")
caso(NineEntriesForOneSuggestion orlisk "set(PERFIL_CAPACIDADE_RELATORIO 9)"
     "PERFIL_CAPACIDADE_RELATORIO is 9; the report needs 10 entries for 10 wrong questions (PERFIL_SEGUNDA_SUGESTAO is OFF)")
caso(BooleanSpelledYes orlisk "set(PERFIL_PERGUNTAS_ABREM_COM_A_JANELA YES)"
     "PERFIL_PERGUNTAS_ABREM_COM_A_JANELA is 'YES'; write ON or OFF")
caso(SettingMissing kestrova "unset(PERFIL_TITULO)"
     "profiles/kestrova/Ajustes.cmake does not set PERFIL_TITULO")
caso(EmptyName kestrova "set(PERFIL_NOME \"\")" "PERFIL_NOME is empty")
caso(TableInAFolder kestrova "set(PERFIL_TABELA_PERGUNTAS banco/Kestrova1.db)"
     "PERFIL_TABELA_PERGUNTAS is 'banco/Kestrova1.db'; write a file name without a folder, ending in .db")
caso(TableOfAnotherKind orlisk "set(PERFIL_TABELA_ALTERNATIVAS Orlisk2.dbf)"
     "PERFIL_TABELA_ALTERNATIVAS is 'Orlisk2.dbf'; write a file name")
caso(BothTablesOneFile orlisk "set(PERFIL_TABELA_ALTERNATIVAS orlisk1.db)"
     "PERFIL_TABELA_PERGUNTAS and PERFIL_TABELA_ALTERNATIVAS name the same file, 'orlisk1.db'")
caso(BankTextMissing kestrova "set(PERFIL_BANCO_TEXTO banks/nenhum.tsv)"
     "PERFIL_BANCO_TEXTO is 'banks/nenhum.tsv', which is no file of the source tree")
caso(BankTextIsAFolder kestrova "set(PERFIL_BANCO_TEXTO banks)"
     "PERFIL_BANCO_TEXTO is 'banks', which is no file of the source tree")
caso(ParadoxFive orlisk "set(PERFIL_BANCO_VERSAO 5)"
     "PERFIL_BANCO_VERSAO is '5'; write 4 (Paradox 4.x) or 7 (Paradox 7.x)")

string(RANDOM LENGTH 12 sufixo)
set(raiz "${PASTA}/ajustes_test-${sufixo}")
file(REMOVE_RECURSE "${raiz}")
set(falhas 0)
foreach(nome IN LISTS nomes)
  set(base "${base_${nome}}")
  file(READ "${QUIZ_SOURCE_DIR}/profiles/${base}/Ajustes.cmake" ajustes)
  file(WRITE "${raiz}/${nome}/${base}/Ajustes.cmake" "${ajustes}\n${codigo_${nome}}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DQUIZ_SOURCE_DIR=${QUIZ_SOURCE_DIR}"
                          "-DCARREGAR=${raiz}/${nome}" -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE status ERROR_VARIABLE erros OUTPUT_VARIABLE saida)
  # CMake wraps its error messages: compare them with the spaces folded.
  string(REGEX REPLACE "[ \n]+" " " erros_numa_linha "${erros}")
  set(esperado "${erro_${nome}}")
  if(esperado STREQUAL "")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${nome}: the profile should load, but:\n${erros}")
      math(EXPR falhas "${falhas} + 1")
    endif()
  else()
    string(FIND "${erros_numa_linha}" "${esperado}" onde)
    if(status EQUAL 0 OR onde EQUAL -1)
      message(SEND_ERROR "${nome}: expected a failure saying\n  ${esperado}\n"
                         "got status ${status} and:\n${erros}")
      math(EXPR falhas "${falhas} + 1")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${raiz}")
list(LENGTH nomes casos)
if(falhas GREATER 0)
  message(FATAL_ERROR "${falhas} of ${casos} profile cases failed")
endif()
message(STATUS "${casos} profile cases passed")

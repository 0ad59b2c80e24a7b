# SPDX-License-Identifier: MIT
# The programs' profiles: which there are, and their settings.
#
# A profile is a folder profiles/<name>/ holding Ajustes.cmake, every fact in
# which its program differs from the others; the programs share their entry
# file, profiles/Programa.cpp. The list is the folder list: a new profile is a
# new folder.
#
# Each file sets these variables; booleans are ON or OFF:
#   PERFIL_NOME                 the program's name ("Kestrova")
#   PERFIL_MAIOR_QUESTAO        questions are numbered 1 to this
#   PERFIL_TABELA_PERGUNTAS     file name of the question table
#   PERFIL_TABELA_ALTERNATIVAS  file name of the alternative table
#   PERFIL_TITULO               the window caption
#   PERFIL_SEGUNDA_SUGESTAO     ON when a question may carry a second suggestion
#   PERFIL_PERGUNTAS_ABREM_COM_A_JANELA
#                               ON when the question table is active in the
#                               window's layout (it opens while the window is
#                               created), OFF when the set-up opens it
#   PERFIL_CAPACIDADE_RELATORIO entries of each of the report's working lists
#   PERFIL_BANCO_TEXTO          the sample bank in text form, from the root
#   PERFIL_BANCO_VERSAO         Paradox version of the sample bank's tables
#   PERFIL_ATALHO_COMENTARIO    the desktop entry's comment

#
# Every value is checked for sense when it is loaded (see quiz_load_profile):
# a profile the programs could not run with stops the configuration with a
# message that names the file and the setting.
#
# QUIZ_SOURCE_DIR (the source tree's root) and QUIZ_PROFILES_DIR (the folder
# of the profile folders) default to this project's; a script run with
# cmake -P sets them itself.
if(NOT DEFINED QUIZ_SOURCE_DIR)
  set(QUIZ_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
endif()
if(NOT DEFINED QUIZ_PROFILES_DIR)
  set(QUIZ_PROFILES_DIR "${QUIZ_SOURCE_DIR}/profiles")
endif()

# Fixed by the quiz itself: a run asks this many different questions, and a
# wrong answer gives the report one suggestion, or two with the second one.
set(QUIZ_QUESTOES_POR_RODADA 10)

# A configuration runs again when a profile folder comes or goes (a script
# has no configuration to run again).
if(CMAKE_SCRIPT_MODE_FILE)
  set(quiz_reconfigura "")
else()
  set(quiz_reconfigura CONFIGURE_DEPENDS)
endif()
file(GLOB quiz_ajustes RELATIVE "${QUIZ_PROFILES_DIR}" ${quiz_reconfigura}
     "${QUIZ_PROFILES_DIR}/*/Ajustes.cmake")
list(SORT quiz_ajustes)
set(QUIZ_PERFIS "")
foreach(arquivo IN LISTS quiz_ajustes)
  get_filename_component(pasta "${arquivo}" DIRECTORY)
  list(APPEND QUIZ_PERFIS "${pasta}")
endforeach()
if(NOT QUIZ_PERFIS)
  message(FATAL_ERROR "No profile found: expected profiles/<name>/Ajustes.cmake")
endif()

set(QUIZ_AJUSTES
    PERFIL_NOME PERFIL_MAIOR_QUESTAO PERFIL_TABELA_PERGUNTAS PERFIL_TABELA_ALTERNATIVAS
    PERFIL_TITULO PERFIL_SEGUNDA_SUGESTAO PERFIL_PERGUNTAS_ABREM_COM_A_JANELA
    PERFIL_CAPACIDADE_RELATORIO PERFIL_BANCO_TEXTO PERFIL_BANCO_VERSAO
    PERFIL_ATALHO_COMENTARIO)
set(QUIZ_AJUSTES_BOOLEANOS PERFIL_SEGUNDA_SUGESTAO PERFIL_PERGUNTAS_ABREM_COM_A_JANELA)

set(QUIZ_AJUSTES_TEXTOS
    PERFIL_NOME PERFIL_TABELA_PERGUNTAS PERFIL_TABELA_ALTERNATIVAS PERFIL_TITULO
    PERFIL_BANCO_TEXTO PERFIL_ATALHO_COMENTARIO)

# quiz_load_profile(NAME): sets the PERFIL_* variables of that profile, after
# checking that the file sets every one and that each value makes sense.
macro(quiz_load_profile perfil)
  foreach(ajuste IN LISTS QUIZ_AJUSTES)
    unset(${ajuste})
  endforeach()
  include("${QUIZ_PROFILES_DIR}/${perfil}/Ajustes.cmake")
  _quiz_check_profile("profiles/${perfil}/Ajustes.cmake")
endmacro()

# The checks of quiz_load_profile on the PERFIL_* variables in scope; ORIGEM
# names the file in the messages.
function(_quiz_check_profile origem)
  foreach(ajuste IN LISTS QUIZ_AJUSTES)
    if(NOT DEFINED ${ajuste})
      message(FATAL_ERROR "${origem} does not set ${ajuste}")
    endif()
  endforeach()
  foreach(ajuste IN LISTS QUIZ_AJUSTES_BOOLEANOS)
    if(NOT ${ajuste} STREQUAL "ON" AND NOT ${ajuste} STREQUAL "OFF")
      message(FATAL_ERROR "${origem}: ${ajuste} is '${${ajuste}}'; write ON or OFF")
    endif()
  endforeach()
  foreach(ajuste IN LISTS QUIZ_AJUSTES_TEXTOS)
    if("${${ajuste}}" STREQUAL "")
      message(FATAL_ERROR "${origem}: ${ajuste} is empty")
    endif()
  endforeach()

  # Whole numbers that fit the programs' 32-bit integers.
  foreach(ajuste PERFIL_MAIOR_QUESTAO PERFIL_CAPACIDADE_RELATORIO)
    string(LENGTH "${${ajuste}}" algarismos)
    if(NOT "${${ajuste}}" MATCHES "^[1-9][0-9]*$" OR algarismos GREATER 10
       OR "${${ajuste}}" GREATER 2147483647)
      message(FATAL_ERROR "${origem}: ${ajuste} is '${${ajuste}}'; write a whole number "
                          "from 1 to 2147483647")
    endif()
  endforeach()
  if(PERFIL_MAIOR_QUESTAO LESS QUIZ_QUESTOES_POR_RODADA)
    message(FATAL_ERROR "${origem}: PERFIL_MAIOR_QUESTAO is ${PERFIL_MAIOR_QUESTAO}; a run "
                        "draws ${QUIZ_QUESTOES_POR_RODADA} different questions, so the bank "
                        "needs at least ${QUIZ_QUESTOES_POR_RODADA}")
  endif()
  # Ten wrong answers give the report ten suggestions, or twenty when each
  # carries a second one.
  if(PERFIL_SEGUNDA_SUGESTAO)
    math(EXPR necessarias "2 * ${QUIZ_QUESTOES_POR_RODADA}")
    set(porque "with a second suggestion each (PERFIL_SEGUNDA_SUGESTAO is ON)")
  else()
    set(necessarias ${QUIZ_QUESTOES_POR_RODADA})
    set(porque "(PERFIL_SEGUNDA_SUGESTAO is OFF)")
  endif()
  if(PERFIL_CAPACIDADE_RELATORIO LESS necessarias)
    message(FATAL_ERROR "${origem}: PERFIL_CAPACIDADE_RELATORIO is "
                        "${PERFIL_CAPACIDADE_RELATORIO}; the report needs ${necessarias} "
                        "entries for ${QUIZ_QUESTOES_POR_RODADA} wrong questions ${porque}")
  endif()

  # The two tables are files beside the program: plain names, told apart
  # also where letter case does not count.
  foreach(ajuste PERFIL_TABELA_PERGUNTAS PERFIL_TABELA_ALTERNATIVAS)
    if("${${ajuste}}" MATCHES "[/\\:]" OR NOT "${${ajuste}}" MATCHES "^[^.].*\\.[dD][bB]$")
      message(FATAL_ERROR "${origem}: ${ajuste} is '${${ajuste}}'; write a file name "
                          "without a folder, ending in .db")
    endif()
  endforeach()
  string(TOLOWER "${PERFIL_TABELA_PERGUNTAS}" perguntas)
  string(TOLOWER "${PERFIL_TABELA_ALTERNATIVAS}" alternativas)
  if(perguntas STREQUAL alternativas)
    message(FATAL_ERROR "${origem}: PERFIL_TABELA_PERGUNTAS and PERFIL_TABELA_ALTERNATIVAS "
                        "name the same file, '${PERFIL_TABELA_ALTERNATIVAS}'")
  endif()

  if(NOT EXISTS "${QUIZ_SOURCE_DIR}/${PERFIL_BANCO_TEXTO}"
     OR IS_DIRECTORY "${QUIZ_SOURCE_DIR}/${PERFIL_BANCO_TEXTO}")
    message(FATAL_ERROR "${origem}: PERFIL_BANCO_TEXTO is '${PERFIL_BANCO_TEXTO}', "
                        "which is no file of the source tree")
  endif()
  if(NOT PERFIL_BANCO_VERSAO STREQUAL "4" AND NOT PERFIL_BANCO_VERSAO STREQUAL "7")
    message(FATAL_ERROR "${origem}: PERFIL_BANCO_VERSAO is '${PERFIL_BANCO_VERSAO}'; "
                        "write 4 (Paradox 4.x) or 7 (Paradox 7.x)")
  endif()
endfunction()

# quiz_profiles_table(VAR [PROFILES...]): C++ initialisers, one line per
# profile (every profile, or those named), for tools that serve every program:
#   {"kestrova", "Kestrova", 40, "Kestrova1.db", "Kestrova2.db", true, 32},
# (key, name, highest question number, question table, alternative table,
# second suggestion, report list capacity).
function(quiz_profiles_table variavel)
  set(perfis ${ARGN})
  if(NOT perfis)
    set(perfis ${QUIZ_PERFIS})
  endif()
  set(linhas "")
  foreach(perfil IN LISTS perfis)
    quiz_load_profile(${perfil})
    if(PERFIL_SEGUNDA_SUGESTAO)
      set(segunda true)
    else()
      set(segunda false)
    endif()
    string(APPEND linhas "    {\"${perfil}\", \"${PERFIL_NOME}\", ${PERFIL_MAIOR_QUESTAO}, "
           "\"${PERFIL_TABELA_PERGUNTAS}\", \"${PERFIL_TABELA_ALTERNATIVAS}\", ${segunda}, "
           "${PERFIL_CAPACIDADE_RELATORIO}},\n")
  endforeach()
  set(${variavel} "${linhas}" PARENT_SCOPE)
endfunction()

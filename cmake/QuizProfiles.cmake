# SPDX-License-Identifier: MIT
# The programs' profiles: which there are, and their settings.
#
# A profile is a folder profiles/<name>/ holding Ajustes.cmake (every fact in
# which its program differs from the others) and the program's main.cpp. The
# list is the folder list: a new profile is a new folder.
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

set(QUIZ_SOURCE_DIR "${PROJECT_SOURCE_DIR}")

file(GLOB quiz_ajustes RELATIVE "${QUIZ_SOURCE_DIR}/profiles"
     CONFIGURE_DEPENDS "${QUIZ_SOURCE_DIR}/profiles/*/Ajustes.cmake")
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

# quiz_load_profile(NAME): sets the PERFIL_* variables of that profile, after
# checking that the file sets every one and spells its booleans ON or OFF.
macro(quiz_load_profile perfil)
  foreach(ajuste IN LISTS QUIZ_AJUSTES)
    unset(${ajuste})
  endforeach()
  include("${QUIZ_SOURCE_DIR}/profiles/${perfil}/Ajustes.cmake")
  foreach(ajuste IN LISTS QUIZ_AJUSTES)
    if(NOT DEFINED ${ajuste})
      message(FATAL_ERROR "profiles/${perfil}/Ajustes.cmake does not set ${ajuste}")
    endif()
  endforeach()
  foreach(ajuste IN LISTS QUIZ_AJUSTES_BOOLEANOS)
    if(NOT ${ajuste} STREQUAL "ON" AND NOT ${ajuste} STREQUAL "OFF")
      message(FATAL_ERROR
              "profiles/${perfil}/Ajustes.cmake: ${ajuste} is '${${ajuste}}'; write ON or OFF")
    endif()
  endforeach()
endmacro()

# quiz_profiles_table(VAR): C++ initialisers, one line per profile, for tools
# that serve every program:
#   {"kestrova", "Kestrova", 40, "Kestrova1.db", "Kestrova2.db", true, 32},
# (key, name, highest question number, question table, alternative table,
# second suggestion, report list capacity).
function(quiz_profiles_table var)
  set(lines "")
  foreach(perfil IN LISTS QUIZ_PERFIS)
    quiz_load_profile(${perfil})
    if(PERFIL_SEGUNDA_SUGESTAO)
      set(segunda true)
    else()
      set(segunda false)
    endif()
    string(APPEND lines "    {\"${perfil}\", \"${PERFIL_NOME}\", ${PERFIL_MAIOR_QUESTAO}, "
           "\"${PERFIL_TABELA_PERGUNTAS}\", \"${PERFIL_TABELA_ALTERNATIVAS}\", ${segunda}, "
           "${PERFIL_CAPACIDADE_RELATORIO}},\n")
  endforeach()
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# The build profiles and the per-profile quiz and window targets.
#
# Each profile's settings live in profiles/<name>/Perfil.cmake; from them the
# build generates the profile header and the window layout of that program.

set(QUIZ_PERFIS kestrova orlisk)
set(QUIZ_SOURCE_DIR "${PROJECT_SOURCE_DIR}")

# quiz_load_profile(NAME): sets the PERFIL_* variables of that profile.
macro(quiz_load_profile perfil)
  include("${QUIZ_SOURCE_DIR}/profiles/${perfil}/Perfil.cmake")
  if(PERFIL_SEGUNDA_SUGESTAO)
    # Kestrova's extra column binding, last among the question table's.
    set(PERFIL_LAYOUT_SUGESTAO1 "
    object QuestionTableSugestao1: TStringField
      FieldName = 'Sugestao1'
      Size = 255
    end")
  else()
    set(PERFIL_LAYOUT_SUGESTAO1 "")
  endif()
endmacro()

# quiz_profile_targets(NAME): the libraries quiz_NAME (set-up, navigation and
# report) and principal_NAME (the window, its layout and the entry function).
function(quiz_profile_targets perfil)
  if(TARGET principal_${perfil})
    return()
  endif()
  quiz_load_profile(${perfil})
  set(generated "${CMAKE_BINARY_DIR}/generated/${perfil}")
  configure_file("${QUIZ_SOURCE_DIR}/quiz/Perfil.h.in" "${generated}/quiz/Perfil.h" @ONLY)
  configure_file("${QUIZ_SOURCE_DIR}/ui/layouts/Principal.dfm.in"
                 "${generated}/layouts/Principal.dfm" @ONLY)

  file(GLOB quiz_sources CONFIGURE_DEPENDS "${QUIZ_SOURCE_DIR}/quiz/src/*.cpp")
  add_library(quiz_${perfil} STATIC ${quiz_sources})
  target_include_directories(quiz_${perfil} PUBLIC "${generated}" "${QUIZ_SOURCE_DIR}/quiz/include"
                                                   "${QUIZ_SOURCE_DIR}/ui/include")
  target_link_libraries(quiz_${perfil} PUBLIC vcl::forms vcl::db vcl::core)
  project_warnings(quiz_${perfil})

  file(GLOB ui_sources CONFIGURE_DEPENDS "${QUIZ_SOURCE_DIR}/ui/src/*.cpp")
  add_library(principal_${perfil} STATIC ${ui_sources})
  target_link_libraries(principal_${perfil} PUBLIC quiz_${perfil})
  qt_add_resources(principal_${perfil} layouts_${perfil}
    PREFIX "/layouts"
    BASE "${generated}/layouts"
    FILES "${generated}/layouts/Principal.dfm")
  project_warnings(principal_${perfil})
endfunction()

# quiz_profiles_table(VAR): C++ initialisers, one line per profile, for tools
# that serve both programs:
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

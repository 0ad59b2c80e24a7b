# SPDX-License-Identifier: MIT
# Run by `cmake --install` (and by CPack): fills the paths of this
# installation into one program's manual page, compresses it as Debian asks
# (highest level, no name or time in the header) and installs it. Expects
# QUIZ_PROGRAMA, QUIZ_MODELO (the page with the profile filled in), QUIZ_SAIDA
# (where to write it), QUIZ_DATADIR, QUIZ_PASTA_MANUAL and QUIZ_GZIP.
set(QUIZ_EXEMPLOS "${CMAKE_INSTALL_PREFIX}/${QUIZ_DATADIR}/questionario/${QUIZ_PROGRAMA}")
include("${CMAKE_CURRENT_LIST_DIR}/../PastaDoBanco.cmake")
set(QUIZ_DOC "${CMAKE_INSTALL_PREFIX}/${QUIZ_DATADIR}/doc/questionario")
configure_file("${QUIZ_MODELO}" "${QUIZ_SAIDA}" @ONLY)
execute_process(COMMAND "${QUIZ_GZIP}" -9nf "${QUIZ_SAIDA}" RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "${QUIZ_SAIDA}: gzip failed (${resultado})")
endif()
file(INSTALL "${QUIZ_SAIDA}.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUIZ_PASTA_MANUAL}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# SPDX-License-Identifier: MIT
# Run by `cmake --install` (and by CPack): writes one program's desktop entry
# with the paths of this installation, which are known only now, and installs
# it. Expects QUIZ_PROGRAMA, QUIZ_NOME, QUIZ_COMENTARIO, QUIZ_BINDIR,
# QUIZ_DATADIR, QUIZ_MODELO (the template) and QUIZ_SAIDA (where to write it).
set(QUIZ_EXEC "${CMAKE_INSTALL_PREFIX}/${QUIZ_BINDIR}/${QUIZ_PROGRAMA}")
set(QUIZ_EXEMPLOS "${CMAKE_INSTALL_PREFIX}/${QUIZ_DATADIR}/questionario/${QUIZ_PROGRAMA}")
include("${CMAKE_CURRENT_LIST_DIR}/PastaDoBanco.cmake")
configure_file("${QUIZ_MODELO}" "${QUIZ_SAIDA}" @ONLY)
file(INSTALL "${QUIZ_SAIDA}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUIZ_DATADIR}/applications")

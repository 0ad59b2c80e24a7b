# SPDX-License-Identifier: MIT
# Regenerates the window font's width table (GERADOR FONTE) and compares it
# with the checked-in one (TABELA).
if(NOT EXISTS "${FONTE}")
  message(FATAL_ERROR "${FONTE} is missing: install fonts-wine")
endif()
execute_process(COMMAND "${GERADOR}" "${FONTE}" OUTPUT_VARIABLE gerada RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "GerarLarguras failed (${status})")
endif()
file(READ "${TABELA}" guardada)
if(NOT gerada STREQUAL guardada)
  message(FATAL_ERROR "${TABELA} differs from what ${FONTE} gives; regenerate it:\n"
                      "GerarLarguras ${FONTE} > ${TABELA}")
endif()

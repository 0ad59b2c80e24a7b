# SPDX-License-Identifier: MIT
# Runs pxdump with ARGS and prints its exit status, stdout and stderr for PASS_REGULAR_EXPRESSION;
# fails when the exit status is not STATUS. EMULATOR, when set, runs a cross-built pxdump.
execute_process(COMMAND ${EMULATOR} ${PXDUMP} ${ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "pxdump exited with ${result}\n${out}${err}")
if(NOT result STREQUAL STATUS)
  message(FATAL_ERROR "expected exit status ${STATUS}")
endif()

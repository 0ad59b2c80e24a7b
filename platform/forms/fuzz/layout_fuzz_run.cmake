# Runs the layout reader's fuzzer for $ENV{FUZZ_SECONDS} (default 60) seconds,
# starting from the layouts kept in the source tree.
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds $ENV{FUZZ_SECONDS})
else()
  set(seconds 60)
endif()
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
file(COPY ${SEEDS} DESTINATION ${CORPUS})
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -rss_limit_mb=2048 -print_final_stats=1
                        ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "layout_fuzz failed (exit status ${result})")
endif()

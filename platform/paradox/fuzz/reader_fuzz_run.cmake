# Runs the reader's fuzzer for $ENV{FUZZ_SECONDS} (default 60) seconds from a fresh copy of the seeds.
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds $ENV{FUZZ_SECONDS})
else()
  set(seconds 60)
endif()
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
file(GLOB seeds ${SEEDS}/seed*)
file(COPY ${seeds} DESTINATION ${CORPUS})
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -rss_limit_mb=2048 -print_final_stats=1
                        ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "paradox_fuzz failed (exit status ${result})")
endif()

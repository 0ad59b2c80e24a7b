# SPDX-License-Identifier: MIT
# Runs a libFuzzer target for $ENV{FUZZ_SECONDS} seconds (60 by default) from
# a fresh copy of its seeds. Called by the tests that project_add_fuzz_test
# registers: cmake -DNAME=... -DFUZZER=... -DSEEDS=files-or-folders -DCORPUS=folder -P RunFuzzer.cmake
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds $ENV{FUZZ_SECONDS})
else()
  set(seconds 60)
endif()
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
foreach(seed IN LISTS SEEDS)
  if(IS_DIRECTORY ${seed})
    file(GLOB files LIST_DIRECTORIES false ${seed}/*)
    list(FILTER files EXCLUDE REGEX "/\\.[^/]*$")
  else()
    set(files ${seed})
  endif()
  file(COPY ${files} DESTINATION ${CORPUS})
endforeach()
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -rss_limit_mb=2048 -print_final_stats=1
                        ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} failed (exit status ${result})")
endif()

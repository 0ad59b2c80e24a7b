# SPDX-License-Identifier: MIT
# Compiler warnings, sanitizers and fuzzing switches shared by every target.

# project_warnings(TARGET): the project's warning set, added privately.
function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUESTIONARIO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QUESTIONARIO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Under the sanitizers GCC 12 reports values "maybe used uninitialized"
  # inside the standard library's own std::regex and std::function code; the
  # plain build keeps the warning for our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

if(QUESTIONARIO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUESTIONARIO_FUZZ needs clang++ (libFuzzer)")
  endif()
  # Everything is built with coverage instrumentation and ASan; only the fuzz
  # targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# pxdump through CTest: usage, exact error texts, and the dump of generated tables.
add_executable(pxdump_fixtures pxdump_fixtures.cpp)
target_link_libraries(pxdump_fixtures PRIVATE paradox::paradox testsupport::images)
project_warnings(pxdump_fixtures)

set(pxdump_dir ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
file(MAKE_DIRECTORY ${pxdump_dir})
add_test(NAME pxdump_fixtures COMMAND pxdump_fixtures ${pxdump_dir})
set_tests_properties(pxdump_fixtures PROPERTIES FIXTURES_SETUP pxdump_tables)

# pxdump_test(NAME EXIT_STATUS REGEX ARGS...): runs pxdump in the fixture folder and
# passes when it exits with EXIT_STATUS and its output (stdout, then stderr) matches REGEX.
function(pxdump_test name status regex)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DPXDUMP=$<TARGET_FILE:pxdump> -DSTATUS=${status}
                   "-DARGS=${ARGN}" -P ${CMAKE_CURRENT_SOURCE_DIR}/pxdump_run.cmake
           WORKING_DIRECTORY ${pxdump_dir})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pxdump_tables
                                          PASS_REGULAR_EXPRESSION "${regex}")
endfunction()

pxdump_test(pxdump_usage 2 "^pxdump exited with 2\nusage: pxdump \\[--codepage N\\] FILE\\.db\n$")
pxdump_test(pxdump_help 0 "^pxdump exited with 0\nusage: pxdump \\[--codepage N\\] FILE\\.db\n\nPrints the header" --help)
pxdump_test(pxdump_bad_codepage 2 "^pxdump exited with 2\npxdump: --codepage needs a number\nusage: pxdump" --codepage x1 tipos.db)
pxdump_test(pxdump_unknown_option 2 "^pxdump exited with 2\npxdump: unknown option --all\nusage: pxdump" --all tipos.db)
pxdump_test(pxdump_missing_file 1 "^pxdump exited with 1\npxdump: nada\\.db: cannot be opened: no such file\n$" nada.db)
pxdump_test(pxdump_truncated_file 1 "^pxdump exited with 1\npxdump: cortada\\.db: block 1 ends past the end of the file \\(offset [0-9]+\\)\n$" cortada.db)
pxdump_test(pxdump_unsupported_codepage 1 "^pxdump exited with 1\npxdump: tipos\\.db: code page 936 is not supported\n$" --codepage 936 tipos.db)
pxdump_test(pxdump_every_type 0
  "Version: 12 \\(Paradox 7\\.x\\)\nFile type: 2 \\(unkeyed\\)\nBlock size: 2048\nHeader size: 2048\nCode page: 1252\nRecords: 4\n.*  4\tNome\tAlpha\t20\n.*\nCurto\tLongo\tAuto\tNome\tNumero\tValor\tFeito\tDia\tHora\tMomento\tDecimal\tOctetos\tNota\tBinario\tRico\tObjeto\tImagem\n1\t100000\t1\tOlá mundo\t3\\.5\t-2\\.25\tTrue\t2024-04-24\t11:11:11\\.500\t2024-04-24 11:11:11\\.500\t12\\.34\t<4 bytes>\tcurto\t<5000 bytes>\t.rico\t\t<14 bytes>\n0\t0\t2\t\t0\t0\tFalse\t0001-01-01\t00:00:00\t0000-12-31 00:00:00\t0\\.00\t\ttexto longo com acentuação\t\tr+\t\t\n\t+\n-1\t-100000\t3\t  espaços  \t-1e\\+300\t0\\.01\tFalse\t0000-12-26\t23:59:59\\.999\t0000-12-30 00:00:00\t-1\\.23\t<4 bytes>\t\t\t\t<14 bytes>\t\n$"
  tipos.db)
pxdump_test(pxdump_missing_blob_file 1
  "\n1\t100000\t1\tOlá mundo\t.*\tcurto\t<unreadable>\t.*pxdump: semblob\\.db: blob file semblob\\.mb is missing; field Binario of row 1 cannot be read\n"
  semblob.db)
pxdump_test(pxdump_old_table 0 "Version: 3 \\(Paradox 3\\.0\\)\n.*Code page: 1252\n.*\nControle\tTexto\n7\tOlá\\\\tok\n$" antiga.DB)
pxdump_test(pxdump_codepage_option 0 "Code page: 850\n.*\n7\tOlß\\\\tok\n$" --codepage 850 antiga.DB)

# Code page and writer tests.
project_add_test(codepage_test codepage_test.cpp LIBS paradox::paradox)
project_add_test(writer_test writer_test.cpp LIBS paradox::paradox)
project_add_test(writer_roundtrip_test writer_roundtrip_test.cpp LIBS paradox::paradox)

# Cross-check against Debian's pxlib, a test-only dependency; skipped when absent.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PXLIB QUIET IMPORTED_TARGET pxlib)
endif()
if(PXLIB_FOUND)
  project_add_test(writer_pxlib_test writer_pxlib_test.cpp LIBS paradox::paradox PkgConfig::PXLIB)
else()
  message(STATUS "pxlib not found: the pxlib cross-check is not built")
endif()

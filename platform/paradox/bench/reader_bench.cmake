# The reader's benchmark (built, not run by the tests): scans of generated question tables.
find_package(benchmark REQUIRED)
add_executable(reader_bench reader_bench.cpp)
target_include_directories(reader_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../tests)
target_link_libraries(reader_bench PRIVATE paradox::paradox benchmark::benchmark)
project_warnings(reader_bench)

# Code page and writer tests.
project_add_test(codepage_test codepage_test.cpp LIBS paradox::paradox)
project_add_test(writer_test writer_test.cpp LIBS paradox::paradox)

# SPDX-License-Identifier: MIT
# Included by the install-time scripts: the folder an installed program starts
# in, QUIZ_PASTA, from QUIZ_PROGRAMA and QUIZ_EXEMPLOS (its sample bank). A
# system installation (the Debian package) starts the program in its bank
# under /var/lib, which the package seeds from the sample and keeps; any other
# installation starts it on the sample.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(QUIZ_PASTA "/var/lib/questionario/${QUIZ_PROGRAMA}")
else()
  set(QUIZ_PASTA "${QUIZ_EXEMPLOS}")
endif()

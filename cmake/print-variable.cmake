# SPDX-License-Identifier: GPL-3.0-or-later
# Prints on stdout one variable that a script of the configured build sets (CPackConfig.cmake, for
# one), so that shell scripts ask the build for what it decided (the version, a file's name)
# instead of reading it again from the sources.
# Usage: cmake -D SCRIPT=<file.cmake> -D VARIABLE=<name> -P print-variable.cmake
if(NOT EXISTS "${SCRIPT}")
  message(FATAL_ERROR "${SCRIPT} is missing: configure the build first")
endif()
include("${SCRIPT}")
if(NOT DEFINED ${VARIABLE})
  message(FATAL_ERROR "${SCRIPT} does not set ${VARIABLE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${${VARIABLE}}")

# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the latest entry of the Debian changelog is the project's version, so that a version
# raised in the build without a changelog entry cannot reach a package.
# Usage: cmake -DCHANGELOG=<file> -DVERSION=<version> -P check-changelog.cmake
file(READ "${CHANGELOG}" text)
string(REGEX MATCH "^[^\n]*" heading "${text}")
if(NOT heading MATCHES "^zal \\(([^ )]+)\\) [a-z0-9-]+; urgency=[a-z]+$")
  message(FATAL_ERROR "${CHANGELOG}: the first line is not a Debian changelog heading: ${heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR
          "${CHANGELOG}: the latest entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()

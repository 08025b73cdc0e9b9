# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file under DIR holds a line matching PATTERN (a regular expression), naming
# each such line. A file whose path matches EXCEPT (a regular expression, optional) is not read.
file(GLOB_RECURSE sources "${DIR}/*.cpp" "${DIR}/*.h")
set(found "")
foreach(source ${sources})
  if(DEFINED EXCEPT AND source MATCHES "${EXCEPT}")
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "${PATTERN}")
  foreach(line ${lines})
    string(APPEND found "${source}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Found where it must not be (${PATTERN}):\n${found}")
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# What zal.exe needs beside it on Windows: Qt's DLLs and the plugins it loads at run time, and the
# MinGW-w64 run-time DLLs (the C++ library, GCC's unwinder, the POSIX threads).
#   ZAL_QT_WINDOWS_PREFIX      the cross-built Qt
#   ZAL_WINDOWS_RUNTIME_DLLS   full paths of the DLLs the program and the tests link
#   ZAL_WINDOWS_PLUGINS        "<folder>/<dll>" below the Qt prefix's plugins folder
#   ZAL_QTBASE_FR              Qt's own French texts, for its translations folder
# Each directory that includes it gets the lists in its own scope.
include_guard(DIRECTORY)

get_filename_component(ZAL_QT_WINDOWS_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)

set(ZAL_WINDOWS_RUNTIME_DLLS)
foreach(module Core Gui Widgets PrintSupport)
  list(APPEND ZAL_WINDOWS_RUNTIME_DLLS ${ZAL_QT_WINDOWS_PREFIX}/bin/Qt6${module}.dll)
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path "${path}" ABSOLUTE)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW-w64 run-time DLL ${dll} is missing "
                        "(package g++-mingw-w64-x86-64-posix)")
  endif()
  list(APPEND ZAL_WINDOWS_RUNTIME_DLLS ${path})
endforeach()

# The windows platform and the native widget style; the offscreen platform only for the tests.
set(ZAL_WINDOWS_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
foreach(plugin ${ZAL_WINDOWS_PLUGINS})
  if(NOT EXISTS ${ZAL_QT_WINDOWS_PREFIX}/plugins/${plugin})
    message(FATAL_ERROR "Qt for Windows in ${ZAL_QT_WINDOWS_PREFIX} has no plugin ${plugin}")
  endif()
endforeach()

# Qt's own French texts (its dialogs' buttons), the same files as Debian's qt6-translations-l10n.
find_file(ZAL_QTBASE_FR qtbase_fr.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(NOT ZAL_QTBASE_FR)
  message(FATAL_ERROR "Qt's French translation qtbase_fr.qm is missing "
                      "(package qt6-translations-l10n)")
endif()

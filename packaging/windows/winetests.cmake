# SPDX-License-Identifier: GPL-3.0-or-later
# The test programs of a Windows build run under Wine (the emulator of the windows preset), in a
# Wine prefix of the build's own that the test wine_prefix makes first: the forms' Arial (Liberation
# Sans under Arial's names) and Tahoma in its fonts folder, there and nowhere else. The programs
# find Qt's DLLs and the MinGW run-time in one folder of the build tree, Qt's plugins in Qt's
# prefix.
include(${CMAKE_CURRENT_LIST_DIR}/runtime.cmake)

set(ZAL_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(ZAL_WINE_RUNTIME_DIR ${PROJECT_BINARY_DIR}/wine-runtime)
file(COPY ${ZAL_WINDOWS_RUNTIME_DLLS} ${ZAL_QT_WINDOWS_PREFIX}/bin/Qt6Test.dll
     DESTINATION ${ZAL_WINE_RUNTIME_DIR})
# Qt takes the folder above its DLLs for its prefix: the tests find its French texts in the build
# tree's translations folder, as the program does in its installation folder.
file(COPY ${ZAL_QTBASE_FR} DESTINATION ${PROJECT_BINARY_DIR}/translations)

add_test(NAME wine_prefix
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wineprefix.sh ${ZAL_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

# Windows paths of the Unix ones (Wine's drive Z: is the root).
function(zal_wine_path out path)
  string(REPLACE "/" "\\" path "Z:${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

zal_wine_path(ZAL_WINE_RUNTIME_PATH ${ZAL_WINE_RUNTIME_DIR})
zal_wine_path(ZAL_WINE_PLUGIN_PATH ${ZAL_QT_WINDOWS_PREFIX}/plugins)
# The offscreen platform has no system font list on Windows: it reads the fonts of this folder.
zal_wine_path(ZAL_WINE_FONT_DIR /usr/share/fonts/truetype/liberation2)

# zal_wine_test(<test> <environment variable>): the test runs in the prefix; the list named by the
# second argument gets the Wine settings.
function(zal_wine_test test environment_var)
  set(environment ${${environment_var}})
  list(APPEND environment
       WINEPREFIX=${ZAL_WINE_PREFIX}
       WINEDEBUG=-all
       # No Mono or Gecko installer, and no menu entries on the host for what is installed.
       WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
       WINEPATH=${ZAL_WINE_RUNTIME_PATH}
       WINEQT_PLUGIN_PATH=${ZAL_WINE_PLUGIN_PATH}
       WINEQT_QPA_FONTDIR=${ZAL_WINE_FONT_DIR}
       # Qt Test writes to the debugger's channel on Windows unless told to use stderr.
       WINEQT_FORCE_STDERR_LOGGING=1)
  set(${environment_var} ${environment} PARENT_SCOPE)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()

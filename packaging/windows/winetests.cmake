# SPDX-License-Identifier: GPL-3.0-or-later
# The test programs of a Windows build run under Wine, in a Wine prefix of the build's own that the
# test wine_prefix makes first: the forms' Arial (Liberation Sans under Arial's names) and Tahoma in
# its fonts folder, there and nowhere else. The programs find Qt's DLLs and the MinGW run-time in
# one folder of the build tree, Qt's plugins in Qt's prefix (wine-env.sh says how).
include(${CMAKE_CURRENT_LIST_DIR}/runtime.cmake)

# The prefix and the run-time folder are where wine-env.sh looks for them.
set(ZAL_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix)
file(COPY ${ZAL_WINDOWS_RUNTIME_DLLS} ${ZAL_QT_WINDOWS_PREFIX}/bin/Qt6Test.dll
     DESTINATION ${PROJECT_BINARY_DIR}/wine-runtime)
# Qt takes the folder above its DLLs for its prefix: the tests find its French texts in the build
# tree's translations folder, as the program does in its installation folder.
file(COPY ${ZAL_QTBASE_FR} DESTINATION ${PROJECT_BINARY_DIR}/translations)

add_test(NAME wine_prefix
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wineprefix.sh ${ZAL_WINE_PREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

# The test programs run under Wine through wine-run.sh, with the Wine environment of wine-env.sh,
# the one the scripts use: the prefix, Qt and the run-time of this build. This replaces the preset's
# plain "wine" for the targets of the tests' folders.
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${PROJECT_BINARY_DIR}
                                  ${ZAL_QT_WINDOWS_PREFIX})

# zal_wine_test(<test>): the test runs in the prefix, once it is made.
function(zal_wine_test test)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()

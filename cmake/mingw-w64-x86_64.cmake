# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads variant, which Qt needs for
# std::thread and std::mutex). Used for Qt itself and for ZAL.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZAL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZAL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZAL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZAL_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW sysroot and, for ZAL, from the cross-built Qt whose
# prefix the environment names; programs (moc, rcc, uic) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZAL_MINGW_TRIPLET})
if(DEFINED ENV{ZAL_QT_WINDOWS_DIR})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{ZAL_QT_WINDOWS_DIR})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

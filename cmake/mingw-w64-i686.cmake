# Cross build of the Windows test tree: the Wine tests, the stand-in hosts
# and the test tools, with the posix thread model, since GoogleTest and the
# tests use std::mutex and std::thread. Its static winpthreads library
# imports KERNEL32!GetTickCount64 (Vista and later), so the programs that
# ship are built by mingw-w64-i686-win32.cmake in a tree of their own.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686-common.cmake")
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)

# Cross build of the programs that ship (Stats.dll, Modepad.exe): the win32
# thread model, whose runtime imports nothing that Windows XP lacks. It has
# no std::thread or std::mutex; the shipped programs use neither.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686-common.cmake")
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)

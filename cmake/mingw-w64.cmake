# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads compilers, for
# std::thread). Libraries are looked for only among mingw-w64's own and under the prefix of the
# cross-built ones (ZUBRO_WINDOWS_LIBS), never among the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZUBRO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUBRO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUBRO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUBRO_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZUBRO_MINGW} ${ZUBRO_WINDOWS_LIBS})
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUBRO_WINDOWS_LIBS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

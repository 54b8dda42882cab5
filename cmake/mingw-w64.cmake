# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix-threads compilers, which
# std::thread and Qt need). Used for Qt itself, GoogleTest and the project (scripts/windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NOVU_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NOVU_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NOVU_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NOVU_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${NOVU_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${NOVU_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and the prefixes given on the command line
# (the Qt built for Windows, GoogleTest); programs (moc, rcc, uic) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${NOVU_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Cross-compiling tsbox for 64-bit Windows with Debian's mingw-w64 (tools/windows-build.sh):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DTSBOX_FONT_GEN=...
# The programs link the C and C++ runtimes statically, so they need no DLL beyond the system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TSBOX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TSBOX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TSBOX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TSBOX_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TSBOX_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TSBOX_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${TSBOX_MINGW_TRIPLE}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TSBOX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compilers of the POSIX thread model, whose C++ library has std::mutex (GoogleTest needs it;
# the program itself runs on one thread). Unicode system calls throughout; nothing of the C++ or GCC runtime as a DLL.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The tests (built and run under wine) start their programs through it.
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE FILEPATH "")

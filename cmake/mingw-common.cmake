# Shared part of the two mingw-w64 toolchains. The posix thread model is not
# needed (the program runs one thread), so the win32 flavour is preferred.
foreach(flavour -win32 -posix "")
  if(NOT CMAKE_CXX_COMPILER AND EXISTS /usr/bin/${TOOLCHAIN_PREFIX}-g++${flavour})
    set(CMAKE_C_COMPILER /usr/bin/${TOOLCHAIN_PREFIX}-gcc${flavour})
    set(CMAKE_CXX_COMPILER /usr/bin/${TOOLCHAIN_PREFIX}-g++${flavour})
  endif()
endforeach()
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

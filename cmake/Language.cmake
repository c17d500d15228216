# How every build of the project compiles C++: the language level, the
# warnings, and the program's own narrow strings as Windows-1252 bytes
# (sources are UTF-8).
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()
add_compile_options(-Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP1252>)

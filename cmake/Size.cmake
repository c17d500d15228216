# The Windows builds leave out what nothing uses: every function and every
# object gets a section of its own, and the link drops the sections that no
# kept section refers to. The program's link also writes a map, which
# tests/release/exe_size.py reads to tell where the exe's bytes come from.
#
# They are optimised at -O2: -O3's further inlining and unrolling made the
# window code a third larger for no time a user could notice. The numeric
# code (the calculation and the pointer pictures) keeps -O3, the level at
# which its 32-bit results are checked (tests/release/core32), see
# gp_keep_numeric_optimisation below.
if(WIN32)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffunction-sections> $<$<COMPILE_LANGUAGE:C,CXX>:-fdata-sections>)
  add_link_options(-Wl,--gc-sections)
  foreach(lang C CXX)
    string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
  endforeach()
endif()

# Called once every folder has made its targets.
function(gp_keep_numeric_optimisation)
  if(WIN32 AND CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(target gp_calc gp_pointer_pictures)
      if(TARGET ${target})
        target_compile_options(${target} PRIVATE -O3)
      endif()
    endforeach()
  endif()
endfunction()

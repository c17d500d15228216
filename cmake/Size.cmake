# The Windows builds leave out what nothing uses: every function and every
# object gets a section of its own, and the link drops the sections that no
# kept section refers to. The program's link also writes a map, which
# tests/release/exe_size.py reads to tell where the exe's bytes come from.
#
# The linker keeps every unwind entry (.eh_frame on i686, .pdata and .xdata on
# x86_64), and each entry refers to its function, so that a function with an
# unwind entry stays even when nothing calls it: the sections dropped are
# mostly data. What keeps the exe small is what is linked at all: whole
# objects of our libraries and of the C++ runtime (see app/StringMembers.cpp).
#
# The window code is optimised for size (-Os): it spends its time in Windows,
# and -Os makes it a quarter smaller than -O2. Calls that cost no more than a
# few instructions are still inlined (max-inline-insns-size): -Os alone calls
# even the string's one-line helpers, which the C++ runtime's string objects
# would then have to bring (see app/StringMembers.cpp). The text field's
# layout, which runs over whole texts, keeps -O2, the default here, and so do
# the window code's loops over pixels, which a calculation click runs. The
# numeric code (the calculation and the pointer pictures) keeps -O3, the
# level at which its 32-bit results are checked (tests/release/core32). See
# gp_optimisation_levels below.
if(WIN32)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffunction-sections> $<$<COMPILE_LANGUAGE:C,CXX>:-fdata-sections>)
  add_link_options(-Wl,--gc-sections)
  foreach(lang C CXX)
    string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
  endforeach()
endif()

# Called once every folder has made its targets.
function(gp_optimisation_levels)
  if(WIN32 AND CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(target gp_calc gp_pointer_pictures)
      if(TARGET ${target})
        target_compile_options(${target} PRIVATE -O3)
      endif()
    endforeach()
    foreach(target gp_forms gp_net gp_http gp_rotator gp_registry gp_settings gp_news gp_shell gitterpeil gitterpeil-timed)
      if(TARGET ${target})
        target_compile_options(${target} PRIVATE -Os --param=max-inline-insns-size=8)
      endif()
    endforeach()
    # Their loops over pixels, which a calculation click runs, keep -O2.
    set_source_files_properties(platform/forms/Picture.cpp platform/forms/Scene.cpp
      TARGET_DIRECTORY gp_forms PROPERTIES COMPILE_OPTIONS -O2)
    set_source_files_properties(app/CompassPictures.cpp app/RotorNeedle.cpp
      TARGET_DIRECTORY gitterpeil gitterpeil-timed PROPERTIES COMPILE_OPTIONS -O2)
  endif()
endfunction()

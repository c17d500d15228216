# The Windows builds are reproducible: the same commit gives the same bytes,
# whoever builds it and wherever the tree lies. The linker would stamp the
# build time into the PE header; source and build paths could reach the exe
# through __FILE__.
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=;-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
endif()

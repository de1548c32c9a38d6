# add_vst3_bundle(Name [TEST] SOURCES ... LIBS ...): builds build/plugins/Name.vst3/Contents/x86_64-linux/Name.so,
# exporting only the entry points listed in cmake/bundle.map. A TEST bundle goes to build/test-bundles instead, is
# left out of the "plugins" target and of the list of product bundles (the global property PLUGINS_BUNDLES).
function(add_vst3_bundle name)
  cmake_parse_arguments(ARG "TEST" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  project_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_TEST)
    set(folder ${PROJECT_BINARY_DIR}/test-bundles)
  else()
    set(folder ${PROJECT_BINARY_DIR}/plugins)
    add_dependencies(plugins ${name})
    set_property(GLOBAL APPEND PROPERTY PLUGINS_BUNDLES ${name})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${folder}/${name}.vst3/Contents/x86_64-linux)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/bundle.map -Wl,--no-undefined -Wl,-z,defs
    -Wl,--exclude-libs,ALL)
  # A bundle carries its own C++ runtime, so that it does not depend on the host's. Sanitizer builds use the shared
  # one: a runtime inside the bundle brings thread-local storage of its own, allocated when first used, and the leak
  # checker's guess at where such a block begins can miss and make it read unmapped memory.
  if(NOT PLUGINS_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/bundle.map)
endfunction()

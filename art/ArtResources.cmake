# art_resources(<Name> [BUNDLE_DIR <dir>]): the bitmaps and fonts of one plug-in's editor, for its bundle.
#   Gives the static library art_<Name> with `const ResourceTable& <Name>Resources();` (header "art/<Name>Resources.h")
#   and copies the fonts' licences into <dir>/Contents/Resources (default: the plug-in's VST3 bundle).
# art_library(<Name>): the library alone.

set(ART_FONT_REGULAR /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf CACHE FILEPATH
    "Embedded as Roboto-Regular.ttf")
set(ART_FONT_SANS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Embedded as verdana.ttf")
set(ART_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH "Embedded as verdanab.ttf")
set(ART_FONT_LICENCES
    /usr/share/doc/fonts-roboto-unhinted/copyright:fonts-roboto-unhinted.copyright
    /usr/share/doc/fonts-dejavu-core/copyright:fonts-dejavu-core.copyright)
set(ART_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

foreach(font IN ITEMS ${ART_FONT_REGULAR} ${ART_FONT_SANS} ${ART_FONT_BOLD})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} is missing: install fonts-roboto-unhinted and fonts-dejavu-core")
  endif()
endforeach()

function(art_library name)
  if(TARGET art_${name})
    return()
  endif()
  set(out ${PROJECT_BINARY_DIR}/art/${name})
  set(include_dir ${PROJECT_BINARY_DIR}/art/include)
  add_custom_command(
    OUTPUT ${out}/${name}Resources.cpp
    COMMAND art_gen ${name} ${out} ${ART_FONT_REGULAR} ${ART_FONT_SANS} ${ART_FONT_BOLD}
    DEPENDS art_gen ${ART_FONT_REGULAR} ${ART_FONT_SANS} ${ART_FONT_BOLD}
    COMMENT "Drawing the artwork of ${name}"
    VERBATIM)
  configure_file(${ART_SOURCE_DIR}/Resources.h.in ${include_dir}/art/${name}Resources.h @ONLY)
  add_library(art_${name} STATIC ${out}/${name}Resources.cpp)
  project_warnings(art_${name})
  target_include_directories(art_${name} PUBLIC ${include_dir} ${PROJECT_SOURCE_DIR})
  # Pictures of each assembled editor, for people to look at: cmake --build --preset default -t art_sheets_<Name>
  add_custom_target(art_sheets_${name}
    COMMAND art_gen ${name} ${out} ${ART_FONT_REGULAR} ${ART_FONT_SANS} ${ART_FONT_BOLD} --sheets
    DEPENDS art_gen
    COMMENT "Mock-ups of the ${name} editor in ${out}/sheets"
    VERBATIM)
endfunction()

function(art_resources name)
  cmake_parse_arguments(ARG "" "BUNDLE_DIR" "" ${ARGN})
  art_library(${name})
  if(NOT ARG_BUNDLE_DIR)
    set(ARG_BUNDLE_DIR ${PROJECT_BINARY_DIR}/plugins/${name}.vst3)
  endif()
  set(copies)
  foreach(pair IN LISTS ART_FONT_LICENCES)
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 from)
    list(GET parts 1 to)
    set(target_file ${ARG_BUNDLE_DIR}/Contents/Resources/${to})
    add_custom_command(OUTPUT ${target_file}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${target_file}
      DEPENDS ${from}
      VERBATIM)
    list(APPEND copies ${target_file})
  endforeach()
  set(notes ${ARG_BUNDLE_DIR}/Contents/Resources/FONTS.md)
  add_custom_command(OUTPUT ${notes}
    COMMAND ${CMAKE_COMMAND} -E copy ${ART_SOURCE_DIR}/FONTS.md ${notes}
    DEPENDS ${ART_SOURCE_DIR}/FONTS.md
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${ARG_BUNDLE_DIR}" tag)
  add_custom_target(art_licences_${name}_${tag} DEPENDS ${copies} ${notes})
  add_dependencies(art_${name} art_licences_${name}_${tag})
endfunction()

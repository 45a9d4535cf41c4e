# The fonts that the program draws with travel inside it as Qt resources, so
# that every machine measures and draws text alike. They are taken at build
# time from Debian font packages (scripts/install-deps.sh installs them):
#
#   ulvo_embed_fonts(App
#     PACKAGE fonts-inter
#     DIR opentype/inter
#     FILES Inter-Regular.otf Inter-Bold.otf
#     [FOLDER emoji])
#
# puts /usr/share/fonts/opentype/inter/Inter-Regular.otf ... into the target
# as :/fonts/Inter-Regular.otf ... (with FOLDER, :/fonts/emoji/...).
# AppFonts registers every file directly under :/fonts/ at start and those of
# a folder when they are first needed. A missing file stops the configure
# step and names the package that brings it. Call it once per package; the
# file names must be distinct across packages.
#
# The files are not compiled as C++ arrays: rcc writes them straight into an
# object file (Qt's "big resources"), which the libraries that link the
# target take in. Compiling the 10.9 MB emoji font as an array took over a
# minute on its own.

set(ULVO_FONT_ROOT "/usr/share/fonts" CACHE PATH "Where the font packages put their files")

function(ulvo_embed_fonts target)
  cmake_parse_arguments(PARSE_ARGV 1 FONT "" "PACKAGE;DIR;FOLDER" "FILES")
  if(NOT FONT_PACKAGE OR NOT FONT_DIR OR NOT FONT_FILES)
    message(FATAL_ERROR "ulvo_embed_fonts(${target}) needs PACKAGE, DIR and FILES")
  endif()
  set(staged_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded_fonts")
  set(prefix "/fonts")
  if(FONT_FOLDER)
    string(APPEND prefix "/${FONT_FOLDER}")
  endif()
  string(MAKE_C_IDENTIFIER "fonts_${FONT_PACKAGE}" resource_name)
  set(entries)
  foreach(file ${FONT_FILES})
    set(source "${ULVO_FONT_ROOT}/${FONT_DIR}/${file}")
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR
        "Font file ${source} is missing: it comes with the Debian package ${FONT_PACKAGE}. "
        "Install it (scripts/install-deps.sh installs every package the build needs), "
        "or point ULVO_FONT_ROOT at a folder that holds ${FONT_DIR}/${file}.")
    endif()
    # A copy in the build tree: the resource then follows changes of the file.
    configure_file("${source}" "${staged_dir}/${file}" COPYONLY)
    string(APPEND entries "    <file alias=\"${file}\">${staged_dir}/${file}</file>\n")
  endforeach()
  set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${resource_name}.qrc")
  file(CONFIGURE OUTPUT "${qrc}"
       CONTENT "<RCC>\n  <qresource prefix=\"${prefix}\">\n${entries}  </qresource>\n</RCC>\n")
  # Stored as they are: the fonts are read in place from the resource.
  qt6_add_big_resources(objects "${qrc}" OPTIONS --no-compress)
  add_custom_target(${target}_${resource_name} DEPENDS ${objects})
  add_dependencies(${target} ${target}_${resource_name})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "OBJECT_LIBRARY")
    # An object library passes on only the objects it compiled itself: the
    # libraries made of it take the fonts in with ulvo_link_embedded_fonts().
    set_property(TARGET ${target} APPEND PROPERTY ULVO_EMBEDDED_FONT_OBJECTS ${objects})
  else()
    target_sources(${target} PRIVATE ${objects})
  endif()
endfunction()

# Links the fonts embedded into the object library `objects` into `target`
# (a library or program made of those objects).
function(ulvo_link_embedded_fonts target objects)
  get_target_property(fonts ${objects} ULVO_EMBEDDED_FONT_OBJECTS)
  if(fonts)
    target_sources(${target} PRIVATE ${fonts})
  endif()
endfunction()

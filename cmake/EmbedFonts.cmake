# The fonts that the program draws with travel inside it as Qt resources, so
# that every machine measures and draws text alike. They are taken at build
# time from Debian font packages (scripts/install-deps.sh installs them):
#
#   ulvo_embed_fonts(App
#     PACKAGE fonts-inter
#     DIR opentype/inter
#     FILES Inter-Regular.otf Inter-Bold.otf)
#
# puts /usr/share/fonts/opentype/inter/Inter-Regular.otf ... into the target
# as :/fonts/Inter-Regular.otf ...; AppFonts registers every file under
# :/fonts/ at start. A missing file stops the configure step and names the
# package that brings it. Call it once per package; the file names must be
# distinct across packages.

set(ULVO_FONT_ROOT "/usr/share/fonts" CACHE PATH "Where the font packages put their files")

function(ulvo_embed_fonts target)
  cmake_parse_arguments(PARSE_ARGV 1 FONT "" "PACKAGE;DIR" "FILES")
  if(NOT FONT_PACKAGE OR NOT FONT_DIR OR NOT FONT_FILES)
    message(FATAL_ERROR "ulvo_embed_fonts(${target}) needs PACKAGE, DIR and FILES")
  endif()
  set(staged_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded_fonts")
  set(staged)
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
    list(APPEND staged "${staged_dir}/${file}")
  endforeach()
  # Stored as they are: the fonts are read in place from the resource.
  string(MAKE_C_IDENTIFIER "fonts_${FONT_PACKAGE}" resource_name)
  qt_add_resources(${target} ${resource_name}
    PREFIX "/fonts"
    BASE "${staged_dir}"
    OPTIONS --no-compress
    FILES ${staged})
endfunction()

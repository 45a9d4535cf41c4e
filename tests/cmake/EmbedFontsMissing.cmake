# Runs the font embedding with a font root that lacks the file: the
# configure step must stop and name the package that brings it.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/EmbedFonts.cmake)
ulvo_embed_fonts(App PACKAGE fonts-example DIR opentype/example FILES Example-Regular.otf)

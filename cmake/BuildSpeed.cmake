# What keeps the build short (README "Building"): precompiled headers for
# the headers nearly every source includes, and the moc code of App's
# classes in a few units per folder instead of one unit for all of them.
#
# ULVO_PRECOMPILED_HEADERS=OFF builds without them: a check that every file
# includes what it uses (a precompiled header hides a missing include).

option(ULVO_PRECOMPILED_HEADERS "Precompile the headers that nearly every source includes" ON)

# The tests' own code (the tests, their support library and start-up
# objects) in RelWithDebInfo builds: little optimisation and line tables.
# Most of a test unit's compile time was code generation and debug
# information for code that runs once; the program's code (App) that the
# tests exercise keeps -O2. The tests' precompiled header is built with the
# same flags, so every test can use it.
set(ULVO_TEST_CODE_FLAGS -Og -g1 CACHE STRING "Compiler flags of the tests' own code in RelWithDebInfo builds")
function(ulvo_test_code target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${ULVO_TEST_CODE_FLAGS}>")
endfunction()

# The standard, Qt, QCoro and JSON headers that App's sources include (each
# by dozens of them); the tests' precompiled headers start from them.
set(ULVO_PCH_APP_HEADERS
  <algorithm> <exception> <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>
  <nlohmann/json.hpp>
  <QCoroTask>
  <QByteArray> <QColor> <QDateTime> <QDebug> <QFont> <QFontMetrics> <QHash> <QList> <QObject>
  <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <QEvent> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath>
  <QPixmap> <QPushButton> <QScrollArea> <QScrollBar> <QVBoxLayout> <QWidget>)

# The tests' own on top: QtTest and the fake back end they all include.
set(ULVO_PCH_TEST_HEADERS ${ULVO_PCH_APP_HEADERS}
  <QtTest> <QSignalSpy> <QTest>
  <httplib.h> <map> <mutex> <regex> <set> <thread>)

# The fake back end: the HTTP server library and the JSON library.
set(ULVO_PCH_FAKE_BACKEND_HEADERS
  <httplib.h> <nlohmann/json.hpp>
  <algorithm> <atomic> <condition_variable> <deque> <functional> <map> <memory> <mutex> <optional>
  <regex> <set> <string> <thread> <utility> <vector>)

# Precompiles `headers` for `target`, or (REUSE_FROM other) uses the
# precompiled headers of a target built with the same flags.
function(ulvo_precompile_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "REUSE_FROM" "HEADERS")
  if(NOT ULVO_PRECOMPILED_HEADERS)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
  # Where the user chose ccache as the compiler launcher, it serves a target
  # with precompiled headers only when it may ignore the header's time
  # stamps and the macros of the precompiled state.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# Compiles the moc output of each header of `target` that declares Q_OBJECT,
# Q_GADGET or Q_NAMESPACE in the same unit as the header's own source file
# (X.h with X.cpp beside it): the unit X.cpp becomes a generated one that
# includes X.cpp and then moc_X.cpp, as if X.cpp ended with
# #include "moc_X.cpp". The declarations are then read once, not a second
# time for the moc code. CMake's AUTOMOC would put the output of all headers
# into one unit, which took well over a minute to compile and was compiled
# again whenever one of them changed.
#
# AUTOMOC stays on for the rest: headers without a source of the same name,
# sources that declare classes of their own, and a header that gains one of
# the macros after the configure step. A header that loses them gives an
# empty moc output.
option(ULVO_UNITY_BUILD "Compile App's sources in batches of 16 (one front end per batch)" ON)

function(ulvo_moc_with_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES")
  set(units_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_units")
  foreach(header ${ARG_SOURCES})
    if(NOT header MATCHES "\\.h$")
      continue()
    endif()
    string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
    if(NOT source IN_LIST ARG_SOURCES)
      continue()
    endif()
    file(STRINGS "${header}" declares REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    file(STRINGS "${source}" declares_own REGEX "Q_(OBJECT|GADGET|NAMESPACE)|\\.moc\"|moc_" LIMIT_COUNT 1)
    if(NOT declares OR declares_own)
      continue()
    endif()
    qt6_wrap_cpp(moc "${header}" TARGET ${target})
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
    set(unit "${units_dir}/${relative}")
    get_filename_component(unit_dir "${unit}" DIRECTORY)
    # Relative paths: the unit reads the same in every checkout (compiler cache).
    file(RELATIVE_PATH source_from_unit "${unit_dir}" "${source}")
    file(RELATIVE_PATH moc_from_unit "${unit_dir}" "${moc}")
    file(CONFIGURE OUTPUT "${unit}" CONTENT
         "// Generated: ${relative} with the moc output of its header.\n#include \"${source_from_unit}\"\n#include \"${moc_from_unit}\"\n")
    set_source_files_properties("${source}" PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${unit}")
    # GCC warns of a type in an anonymous namespace used by a coroutine's
    # frame when the source is included rather than compiled itself; in one
    # unit per source it is the same code as before.
    set_source_files_properties("${unit}" PROPERTIES OBJECT_DEPENDS "${moc}" SKIP_AUTOMOC ON)
    if(NOT ULVO_UNITY_BUILD)
      set_source_files_properties("${unit}" PROPERTIES
                                  COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
    endif()
    set(moc)
  endforeach()
endfunction()

# The compile and link options of the project's own targets. Each
# add_library/add_executable of the project is followed by
# ulvo_target_options(<target>), before any option of its own, so that these
# come first on its command lines; nothing is set for the directory, and a
# project that adds this one as a subdirectory keeps its own options.

# Debug information of the RelWithDebInfo build: line tables (-g1), which
# keep file:line in backtraces and sanitizer reports at a fraction of the
# cost of full -g (objects about 8 times smaller, every link and the tests'
# precompiled header lighter). ULVO_FULL_DEBUG_INFO=ON for a debugger that
# shows variables.
option(ULVO_FULL_DEBUG_INFO "Full debug information (-g) in RelWithDebInfo builds, not line tables only" OFF)

# A faster linker than GNU ld where the compiler can use one: lld (Debian
# package lld, scripts/install-deps.sh). The build links about a hundred
# programs and libraries.
option(ULVO_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(ULVO_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ULVO_HAVE_LLD)
endif()

function(ulvo_target_options target)
  get_target_property(type ${target} TYPE)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(NOT ULVO_FULL_DEBUG_INFO)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-g1>")
  endif()
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    # A library is listed as needed only when the binary uses it: what the
    # program loads before its first frame depends on it. Debian's compiler
    # asks this of the linker by default, but not in a sanitizer build
    # (-fsanitize): said here, every build links the same.
    target_link_options(${target} PRIVATE "LINKER:--as-needed")
    if(ULVO_FAST_LINKER AND ULVO_HAVE_LLD)
      target_link_options(${target} PRIVATE "-fuse-ld=lld")
    endif()
  endif()
endfunction()

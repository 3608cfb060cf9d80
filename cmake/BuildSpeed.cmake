# Build time: a fast linker, precompiled standard (and GoogleTest) headers shared by every
# target, unity builds for the test executables, less debug information where nobody steps
# through it, and debug information kept beside the objects instead of copied into every
# executable. None of it changes what is tested. Each part can be switched off on the cmake
# command line: -DCC_LINKER=default, -DCC_PCH=OFF, -DCC_UNITY_TESTS=OFF,
# -DCC_TEST_LINE_TABLES=OFF, -DCC_SPLIT_DEBUG_INFO=OFF.
#
# Unity builds compile a test executable's sources in batches of eight, as one file each: two
# sources of one test executable that both define the same file-local name (in an anonymous
# namespace or static) then collide. Give such names a more specific spelling, or keep the
# source out of the batches with
#   set_source_files_properties(X.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The linker: mold, else lld, else the compiler's default. Linking the many test executables
# with GNU ld costs minutes of CPU in a debug-info build; mold does it in seconds.
set(CC_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld), mold, lld, gold or default")
if(NOT CC_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  if(CC_LINKER STREQUAL "auto")
    set(_cc_linkers mold lld)
  else()
    set(_cc_linkers ${CC_LINKER})
  endif()
  set(_cc_linker_found "")
  foreach(ld IN LISTS _cc_linkers)
    check_linker_flag(CXX "-fuse-ld=${ld}" CC_HAVE_LINKER_${ld})
    if(CC_HAVE_LINKER_${ld})
      add_link_options(-fuse-ld=${ld})
      set(_cc_linker_found ${ld})
      break()
    endif()
  endforeach()
  if(_cc_linker_found)
    message(STATUS "Linking with ${_cc_linker_found}")
  elseif(NOT CC_LINKER STREQUAL "auto")
    message(FATAL_ERROR "CC_LINKER=${CC_LINKER}: the compiler cannot link with -fuse-ld=${CC_LINKER}")
  endif()
endif()

# Split debug information: the compiler writes each object's full debug information to a .dwo
# file beside it, and executables keep line tables and an index (the linker's --gdb-index) that
# lead the debugger there. Some fifty test executables link most of the game; copied into each
# of them, the debug information made the build folder three times its size. gdb reads the .dwo
# files in place, so the build folder must stay where it was built. The sanitizer and fuzz
# builds keep ordinary debug information: their reports are symbolized from the executable.
option(CC_SPLIT_DEBUG_INFO "Keep full debug information in .dwo files beside the objects" ON)
if(CC_SPLIT_DEBUG_INFO AND NOT CC_SANITIZE AND NOT CC_FUZZ
   AND _cc_linker_found MATCHES "^(mold|lld|gold)$")
  add_compile_options("$<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>")
  add_link_options("$<$<CONFIG:RelWithDebInfo,Debug>:-Wl,--gdb-index>")
endif()

# SDL's pkg-config flags define _REENTRANT on the targets that use SDL. In C++ it changes
# nothing (the compiler's _GNU_SOURCE already selects more than it would), but a precompiled
# header is only used by compiles that define the same macros it was made with; defined
# everywhere, every target can share the one header.
add_compile_definitions(_REENTRANT)

# The sanitizer build checks the same code at -O1 with line tables only: its compiles cost less
# than half of -O2 with full debug info, and the reports still name file and line. Those
# tables are stored compressed (-gz), which the sanitizers' symbolizer and gdb read as they are;
# instrumented executables are large, and there are some fifty of them.
if(CC_SANITIZE)
  add_compile_options("$<$<CONFIG:RelWithDebInfo>:-O1;-g1;-gz>")
  add_link_options("$<$<CONFIG:RelWithDebInfo>:-gz>")
endif()

# Test executables' own sources get line tables only (-g1) in RelWithDebInfo builds: failures
# and backtraces still name file and line, and those compiles take about half the time. The
# libraries and the game keep full debug info.
option(CC_TEST_LINE_TABLES "Compile the test executables' own sources with -g1" ON)
set(CC_TEST_COMPILE_OPTIONS "")
if(CC_TEST_LINE_TABLES)
  set(CC_TEST_COMPILE_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-g1>")
endif()

option(CC_PCH "Precompile the standard and GoogleTest headers once for all targets" ON)
option(CC_UNITY_TESTS "Compile each test executable's sources in batches (unity build)" ON)

set(CC_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex>
  <optional> <set> <sstream> <string> <string_view> <thread> <type_traits> <typeindex>
  <unordered_map> <unordered_set> <utility> <variant> <vector>)

if(CC_PCH)
  # The owners of the two precompiled headers: every library and program reuses cc_pch_std,
  # every test executable cc_pch_test. Their compile flags are the tree's common flags, which
  # is what lets the other targets reuse them.
  set(_cc_pch_source ${CMAKE_BINARY_DIR}/cc_pch_empty.cpp)
  file(CONFIGURE OUTPUT ${_cc_pch_source}
    CONTENT "// Compiled only to produce the shared precompiled header.\n")
  add_library(cc_pch_std STATIC ${_cc_pch_source})
  target_precompile_headers(cc_pch_std PRIVATE ${CC_PCH_STD_HEADERS})
  add_library(cc_pch_test STATIC ${_cc_pch_source})
  target_link_libraries(cc_pch_test PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(cc_pch_test PRIVATE ${CC_TEST_COMPILE_OPTIONS})
  target_precompile_headers(cc_pch_test PRIVATE ${CC_PCH_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

# Every buildsystem target defined in dir and the folders below it.
function(_cc_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _cc_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# cc_finish_targets()
# Called once, after every folder is added. Each C++ library and program without headers of
# its own reuses the shared precompiled header (test executables, marked by cc_test, the one
# with GoogleTest), and the helper libraries and programs of the tests (everything defined
# under tests/) get the test executables' debug level.
function(cc_finish_targets)
  set(tests_dir ${CMAKE_SOURCE_DIR}/tests)
  _cc_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t STREQUAL "cc_pch_std" OR t STREQUAL "cc_pch_test")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(is_test ${t} CC_TEST)
    get_target_property(dir ${t} SOURCE_DIR)
    cmake_path(IS_PREFIX tests_dir "${dir}" NORMALIZE under_tests)
    if(under_tests AND NOT is_test)
      target_compile_options(${t} PRIVATE ${CC_TEST_COMPILE_OPTIONS})
    endif()
    if(NOT CC_PCH)
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reused ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    # Shared libraries (the platform modules) compile position-independent code, which a
    # header precompiled for the executables' code does not fit.
    if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources)
      continue()
    endif()
    if(is_test)
      target_precompile_headers(${t} REUSE_FROM cc_pch_test)
    else()
      target_precompile_headers(${t} REUSE_FROM cc_pch_std)
    endif()
  endforeach()
endfunction()

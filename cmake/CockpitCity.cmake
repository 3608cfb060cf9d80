# Helpers that keep each folder's CMakeLists.txt to a list of sources and dependencies.

# cc_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
function(cc_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# cc_game_sources(<file> ...)
# Adds a gameplay folder's sources (paths relative to that folder) to the one gameplay library.
function(cc_game_sources)
  target_sources(cc_game PRIVATE ${ARGN})
endfunction()

# cc_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [TIMEOUT s])
# One GoogleTest executable; every test case in it becomes its own CTest entry, named
# <name>.<Suite>.<Case>, so a failure names the case. Cases are listed when ctest runs.
include(GoogleTest)
function(cc_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The GoogleTest precompiled header, one compile per batch of sources and line tables only
  # (cmake/BuildSpeed.cmake).
  set_target_properties(${name} PROPERTIES CC_TEST ON UNITY_BUILD ${CC_UNITY_TESTS})
  target_compile_options(${name} PRIVATE ${CC_TEST_COMPILE_OPTIONS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  # The discovery script takes the properties as one flat list, so no property may hold a list:
  # one environment variable, one label. The source folder comes from a compiled-in fallback
  # (tests/support), and the window tests' programs get the null sound driver on their own
  # command line.
  set(env "ALSOFT_DRIVERS=null")
  if(CC_SANITIZE AND "window" IN_LIST ARG_LABELS)
    # The system's GL driver and D-Bus keep allocations past exit in windowed runs; leak checks
    # would only report those. Address and undefined-behaviour checks stay on.
    set(env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  list(LENGTH ARG_LABELS label_count)
  if(label_count GREATER 1)
    message(FATAL_ERROR "cc_test(${name}): one label at most")
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
  if(ARG_LABELS)
    list(APPEND props LABELS ${ARG_LABELS})
  endif()
  if("window" IN_LIST ARG_LABELS)
    # Window tests start virtual X servers; one at a time, so that two never race for a
    # display number.
    list(APPEND props RESOURCE_LOCK x-display)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# cc_benchmark(<name> SOURCES ... [DEPS ...])
function(cc_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_dependencies(benchmarks ${name})
endfunction()

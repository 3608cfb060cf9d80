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
# One GoogleTest executable, registered with CTest as a single test.
function(cc_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(env "ALSOFT_DRIVERS=null;CC_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(CC_SANITIZE AND "window" IN_LIST ARG_LABELS)
    # The system's GL driver and D-Bus keep allocations past exit in windowed runs; leak checks
    # would only report those. Address and undefined-behaviour checks stay on.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${env}"
    LABELS "${ARG_LABELS}")
  if("window" IN_LIST ARG_LABELS)
    # Window tests start virtual X servers; one at a time, so that two never race for a
    # display number.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x-display)
  endif()
endfunction()

# cc_benchmark(<name> SOURCES ... [DEPS ...])
function(cc_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_dependencies(benchmarks ${name})
endfunction()

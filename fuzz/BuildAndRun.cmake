# Configures a clang build with the fuzz targets in BUILD_DIR, builds them, and runs each for
# RUNS inputs (or SECONDS seconds when given) starting from its seed corpus.
# OPT_FLAGS replaces RelWithDebInfo's optimisation and debug flags (the quick check in the test
# suite builds at "-O0 -g1", about half the compile time; the sanitizers check the same).
# cmake -DSOURCE_DIR=.. -DBUILD_DIR=.. -DCLANG=.. -DCLANGXX=.. -DTARGETS=a;b [-DRUNS=n|-DSECONDS=s] [-DJOBS=n]
#   [-DOPT_FLAGS=..] -P BuildAndRun.cmake
if(NOT JOBS)
  set(JOBS 4)
endif()
set(flags)
if(OPT_FLAGS)
  set(flags "-DCMAKE_C_FLAGS_RELWITHDEBINFO=${OPT_FLAGS} -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=${OPT_FLAGS} -DNDEBUG")
endif()
if(NOT EXISTS ${BUILD_DIR}/build.ninja)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DCMAKE_C_COMPILER=${CLANG} -DCMAKE_CXX_COMPILER=${CLANGXX} -DCC_FUZZ=ON ${flags}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target fuzzers -j ${JOBS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
foreach(target IN LISTS TARGETS)
  string(REPLACE "_fuzz" "" corpus ${target})
  set(seeds ${SOURCE_DIR}/fuzz/corpus/${corpus})
  # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
  set(work ${BUILD_DIR}/fuzz-corpus/${corpus})
  file(MAKE_DIRECTORY ${work})
  if(SECONDS)
    set(limit -max_total_time=${SECONDS})
  else()
    set(limit -runs=${RUNS})
  endif()
  message(STATUS "fuzzing ${target} (${limit})")
  execute_process(
    COMMAND ${BUILD_DIR}/fuzz/${target} ${limit} -max_len=65536 -timeout=10 -rss_limit_mb=2048
      -print_final_stats=1 ${work} ${seeds}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${target} found a failure (status ${status}); the input is in the current folder")
  endif()
endforeach()

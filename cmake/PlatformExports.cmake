# Writes the dynamic list of the symbols a program exports for the platform modules
# (engine/platform/CMakeLists.txt): every symbol in the modules' dynamic symbol tables, the
# ones they call in the program and the ones they define as well (Dear ImGui, inline functions'
# statics, type information), so that a module and the program share one copy of each.
# Exporting only these instead of every symbol (-rdynamic) keeps the program's symbol table
# small for the loader at every start.
#   cmake -DNM=<nm> -DDIR=<module folder> -DOUT=<list file> -P PlatformExports.cmake
file(GLOB modules "${DIR}/*.so")
if(NOT modules)
  message(FATAL_ERROR "PlatformExports: no platform modules in ${DIR}")
endif()
set(symbols "")
foreach(module IN LISTS modules)
  execute_process(COMMAND "${NM}" -D --format=just-symbols "${module}"
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "PlatformExports: ${NM} failed on ${module}: ${err}")
  endif()
  # Versioned names (memcpy@GLIBC_2.14) name the library's symbol, not one of ours.
  string(REGEX REPLACE "@[^\n]*" "" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  list(APPEND symbols ${lines})
endforeach()
list(FILTER symbols EXCLUDE REGEX "^$")
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "{\n")
foreach(s IN LISTS symbols)
  string(APPEND text "  ${s};\n")
endforeach()
string(APPEND text "};\n")
# Rewritten only when it changes, so that a module rebuilt with the same symbols relinks nothing.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()

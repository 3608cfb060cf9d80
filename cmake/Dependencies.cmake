# The system libraries, found once for the whole tree (installed by scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
# SQLite is linked from its static archive where the system has one (Debian's libsqlite3-dev
# does): one shared library fewer for the loader to map and relocate at every start.
find_library(CC_SQLITE3_ARCHIVE NAMES libsqlite3.a)
add_library(cc_sqlite3 INTERFACE)
if(CC_SQLITE3_ARCHIVE)
  target_include_directories(cc_sqlite3 INTERFACE ${SQLite3_INCLUDE_DIRS})
  target_link_libraries(cc_sqlite3 INTERFACE ${CC_SQLITE3_ARCHIVE} Threads::Threads ${CMAKE_DL_LIBS} m)
else()
  target_link_libraries(cc_sqlite3 INTERFACE SQLite::SQLite3)
endif()
find_package(CURL REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# stb and tinygltf are single-header libraries: the renderer compiles them itself
# (engine/render/StbImpl.cpp, TinyGltfImpl.cpp) and uses only their headers from the system, so
# the program does not load libstb and libtinygltf at every start.
add_library(cc_stb_headers INTERFACE)
target_include_directories(cc_stb_headers INTERFACE ${STB_INCLUDE_DIRS})
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Only for its header (tiny_gltf.h), which the renderer compiles.
find_package(TinyGLTF REQUIRED)

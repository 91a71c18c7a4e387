# Finds the system libraries the engine builds on (installed by scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# V8 10.2 from Debian's libnode: the system package, or the copy unpacked into the build tree.
# The unpacked headers must come before any other node/ folder on the include path.
set(MOXTRELL_LIBNODE_ROOT "${CMAKE_SOURCE_DIR}/build/third_party/libnode" CACHE PATH "Unpacked libnode")
find_path(V8_INCLUDE_DIR v8.h
  PATHS "${MOXTRELL_LIBNODE_ROOT}/usr/include/node" NO_DEFAULT_PATH)
find_library(V8_LIBRARY NAMES node libnode.so.108
  PATHS "${MOXTRELL_LIBNODE_ROOT}/usr/lib/x86_64-linux-gnu" NO_DEFAULT_PATH)
if(NOT V8_INCLUDE_DIR OR NOT V8_LIBRARY)
  find_path(V8_INCLUDE_DIR v8.h PATHS /usr/include/node NO_DEFAULT_PATH)
  find_library(V8_LIBRARY NAMES node libnode.so.108)
endif()
if(NOT V8_INCLUDE_DIR OR NOT V8_LIBRARY)
  message(FATAL_ERROR "V8 (libnode 108) not found; run scripts/install-deps.sh")
endif()
get_filename_component(V8_LIBRARY_DIR "${V8_LIBRARY}" DIRECTORY)
add_library(moxtrell_v8 INTERFACE)
target_include_directories(moxtrell_v8 SYSTEM BEFORE INTERFACE "${V8_INCLUDE_DIR}")
target_link_libraries(moxtrell_v8 INTERFACE "${V8_LIBRARY}")
target_link_options(moxtrell_v8 INTERFACE "-Wl,-rpath,${V8_LIBRARY_DIR}")
target_compile_definitions(moxtrell_v8 INTERFACE V8_DEPRECATION_WARNINGS=0)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# Only for its checksum of inflated arrays, several times quicker than zlib's own.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)

# Debian's libshaderc lacks its glslang and SPIRV-Tools dependencies: link them by hand.
add_library(moxtrell_shaderc INTERFACE)
target_link_libraries(moxtrell_shaderc INTERFACE
  -Wl,--start-group shaderc_combined glslang MachineIndependent OSDependent OGLCompiler
  GenericCodeGen HLSL SPIRV SPIRV-Tools-opt SPIRV-Tools -Wl,--end-group
  spirv-cross-c-shared Threads::Threads)

if(MOXTRELL_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
  # The tests' and benchmarks' scripts run on the system's python3 (installed with the test tools),
  # not on whichever python3 comes first on PATH: a version manager's or a virtual environment's
  # can change under the build or be gone the next day.
  if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter of the tests' scripts")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()

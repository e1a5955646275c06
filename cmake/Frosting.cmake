# Helpers shared by every folder of the project.

# The source tree's assets: the fixture of tests, benchmarks and content tools. The game
# itself looks for its assets folder where it runs (engine/platform/AssetsFolder.h).
set(FROSTING_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets CACHE PATH "Folder of the authored content")
set(FROSTING_WARNINGS -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports std::string concatenation as overlapping memcpy at -O2 (GCC bug 105329).
  list(APPEND FROSTING_WARNINGS -Wno-restrict)
endif()
# Shared libraries the game opens by name at run time (the native geometry library). The game
# finds them in ../lib beside its bin folder; tests and benchmarks through their run path.
set(FROSTING_NATIVE_LIBRARY_DIR ${CMAKE_BINARY_DIR}/lib)

# Test and benchmark binaries start with the source tree's assets as the resource root and
# open the native libraries of the build folder.
function(frosting_use_build_content name)
  if(NOT TARGET frosting_source_assets)
    add_library(frosting_source_assets OBJECT ${CMAKE_SOURCE_DIR}/tests/support/SourceAssets.cpp)
    target_compile_options(frosting_source_assets PRIVATE ${FROSTING_WARNINGS})
    target_compile_definitions(frosting_source_assets PRIVATE
      FROSTING_ASSETS_DIR="${FROSTING_ASSETS_DIR}")
    target_link_libraries(frosting_source_assets PUBLIC engine_serialize)
  endif()
  target_link_libraries(${name} PRIVATE frosting_source_assets)
  set_target_properties(${name} PROPERTIES BUILD_RPATH ${FROSTING_NATIVE_LIBRARY_DIR})
endfunction()

# frosting_compile_alone(SOURCES...): files of this folder that keep a compilation of their own in
# batched (unity) builds: they have helpers of the same name as another file's in an anonymous
# namespace, or a class member of a file-local type, which GCC's -Wsubobject-linkage refuses
# once the file is included by another.
function(frosting_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# frosting_library(NAME SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# A static library of our own code; headers are included as "engine/core/Transform.h".
function(frosting_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FROSTING_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# frosting_test(NAME [SERIAL] LABEL label [FIRST] SOURCES ... [DEPS ...])
# One GoogleTest executable per library; every case gets the library's CTest label.
# SERIAL cases run alone: long booted runs that must not share the cores with the rest.
# FIRST cases start before the others in a run without timings of its own (a clean build):
# binaries with minute-long cases, so that none of them is left running alone at the end.
# Once ctest has timed a run it orders by those timings instead.
function(frosting_test name)
  cmake_parse_arguments(ARG "SERIAL;FIRST" "LABEL" "SOURCES;DEPS" ${ARGN})
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  set(cost 0)
  if(ARG_FIRST)
    set(cost 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${FROSTING_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  frosting_use_build_content(${name})
  target_compile_definitions(${name} PRIVATE FROSTING_ASSETS_DIR="${FROSTING_ASSETS_DIR}"
                                             FROSTING_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    # Tests never touch the player's own data folder.
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300 RUN_SERIAL ${serial} COST ${cost}
               ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home"
    DISCOVERY_TIMEOUT 60)
endfunction()

# frosting_benchmark(NAME SOURCES ... [DEPS ...])
function(frosting_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${FROSTING_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE FROSTING_ASSETS_DIR="${FROSTING_ASSETS_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  frosting_use_build_content(${name})
endfunction()

# frosting_fuzzer(NAME SOURCES ... [DEPS ...]) — a libFuzzer binary (clang only).
function(frosting_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# In fuzz builds all our code carries coverage counters and sanitizers, not just the fuzzers.
if(FROSTING_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

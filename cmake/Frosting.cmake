# Helpers shared by every folder of the project.

set(FROSTING_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets CACHE PATH "Folder of the authored content")
set(FROSTING_WARNINGS -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports std::string concatenation as overlapping memcpy at -O2 (GCC bug 105329).
  list(APPEND FROSTING_WARNINGS -Wno-restrict)
endif()
# Shared libraries the game opens by name at run time (the native geometry library).
set(FROSTING_NATIVE_LIBRARY_DIR ${CMAKE_BINARY_DIR}/lib)

# frosting_library(NAME SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# A static library of our own code; headers are included as "engine/core/Transform.h".
function(frosting_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FROSTING_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# frosting_test(NAME LABEL label SOURCES ... [DEPS ...])
# One GoogleTest executable per library; every case gets the library's CTest label.
function(frosting_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${FROSTING_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE FROSTING_ASSETS_DIR="${FROSTING_ASSETS_DIR}"
                                             FROSTING_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    # Tests never touch the player's own data folder.
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300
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

# Build options shared by every component.

option(PLENVIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PLENVIA_BUILD_TESTS "Build the GoogleTest suites and integration tests" ON)
option(PLENVIA_BUILD_BENCHMARKS "Build the benchmark programs (never run by ctest)" ON)
option(PLENVIA_BUILD_GUI "Build the Qt programs (plxadmin, the Trx2Mdb window)" ON)
option(PLENVIA_FUZZ "Build libFuzzer targets (needs clang)" OFF)

add_compile_options(-Wall -Wextra)

if(PLENVIA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(PLENVIA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLENVIA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# plenvia_add_folders(folder ...): a component's subfolders; tests/, bench/
# and fuzz/ only when their option is on (PLENVIA_BUILD_TESTS,
# PLENVIA_BUILD_BENCHMARKS, PLENVIA_FUZZ), any other always.
function(plenvia_add_folders)
  foreach(folder IN LISTS ARGN)
    if((folder STREQUAL "tests" AND NOT PLENVIA_BUILD_TESTS) OR
       (folder STREQUAL "bench" AND NOT PLENVIA_BUILD_BENCHMARKS) OR
       (folder STREQUAL "fuzz" AND NOT PLENVIA_FUZZ))
      continue()
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# plenvia_add_fuzzer(name SOURCES ... LIBS ... [INCLUDES dir ...]
#                    [DEFINITIONS NAME=value ...]): a libFuzzer target, built
# only with PLENVIA_FUZZ. INCLUDES are folders of private headers a fuzzer of
# a library's internals reads.
function(plenvia_add_fuzzer name)
  if(NOT PLENVIA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Test helpers. Every suite is a GoogleTest program registered with CTest.

if(PLENVIA_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Folder where the test command installs npm packages used by tests.
set(PLENVIA_NODE_MODULES "${CMAKE_SOURCE_DIR}/.deps/node/node_modules"
    CACHE PATH "node_modules folder with test-only npm packages")

# Databases written by Access 97 that the Jet engine's tests compare against.
# They are reference data kept beside the repository, never part of the
# product: in shared/reference/jet3 next to the main checkout (a git worktree
# shares the main checkout's repository, so it looks there too).
set(plenvia_checkout "${CMAKE_SOURCE_DIR}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --path-format=absolute
                          --git-common-dir
                  OUTPUT_VARIABLE plenvia_git_dir RESULT_VARIABLE plenvia_git_status
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(plenvia_git_status EQUAL 0)
    get_filename_component(plenvia_checkout "${plenvia_git_dir}" DIRECTORY)
  endif()
endif()
# Build folders configured before cached the folder beside their own
# checkout, which a worktree lacks; they take the main checkout's.
if(PLENVIA_JET3_REFERENCE STREQUAL "${CMAKE_SOURCE_DIR}/../shared/reference/jet3"
   AND NOT EXISTS "${PLENVIA_JET3_REFERENCE}")
  unset(PLENVIA_JET3_REFERENCE CACHE)
endif()
set(PLENVIA_JET3_REFERENCE "${plenvia_checkout}/../shared/reference/jet3"
    CACHE PATH "Folder with the Access 97 reference databases")
set(PLENVIA_JET3_REFERENCE_FILES testV1997.mdb test2V1997.mdb indexTestV1997.mdb compIndexTestV1997.mdb
    testIndexCodesV1997.mdb queryTestV1997.mdb)
if(PLENVIA_BUILD_TESTS)
  string(JOIN ", " plenvia_jet3_names ${PLENVIA_JET3_REFERENCE_FILES})
  foreach(file IN LISTS PLENVIA_JET3_REFERENCE_FILES)
    if(NOT EXISTS "${PLENVIA_JET3_REFERENCE}/${file}")
      message(FATAL_ERROR
        "The Jet engine's tests compare our databases with databases written by Access 97, and "
        "${PLENVIA_JET3_REFERENCE}/${file} is not there. The six reference databases "
        "(${plenvia_jet3_names}) belong in shared/reference/jet3 beside the repository's "
        "main checkout (docs/jet.md). Point -DPLENVIA_JET3_REFERENCE=FOLDER at a copy of them, or "
        "configure with -DPLENVIA_BUILD_TESTS=OFF.")
    endif()
  endforeach()
endif()

# plenvia_add_gtest(name SOURCES ... LIBS ... [DEPENDS target ...]
#                   [DEFINITIONS NAME=value ...] [ENV VAR=value ...])
# Builds a GoogleTest program and registers each of its tests with CTest.
# PLENVIA_SOURCE_DIR and PLENVIA_BINARY_DIR are defined for the sources so
# tests can find fixtures and the programs under test; DEPENDS names the
# programs a test runs, so they are built first; DEFINITIONS are further
# compile definitions of the test's sources.
function(plenvia_add_gtest name)
  if(NOT PLENVIA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS;DEFINITIONS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} plenvia_testsupport GTest::gtest GTest::gtest_main)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  target_compile_definitions(${name} PRIVATE
    PLENVIA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLENVIA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    PLENVIA_NODE_MODULES="${PLENVIA_NODE_MODULES}"
    PLENVIA_JET3_REFERENCE="${PLENVIA_JET3_REFERENCE}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()

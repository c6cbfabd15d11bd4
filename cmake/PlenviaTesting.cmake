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
# They are reference data kept beside the repository, never part of the product.
set(PLENVIA_JET3_REFERENCE "${CMAKE_SOURCE_DIR}/../shared/reference/jet3"
    CACHE PATH "Folder with the Access 97 reference databases")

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

# quiltavel_add_library(<area> [DEPS <targets>...] [TEST_DEPS <targets>...])
#
# Every library folder is globbed: each *.cpp that is not *_test.cpp builds the
# library quiltavel_<area>; each *_test.cpp builds the test executable
# quiltavel_<area>_tests, registered with CTest. Adding a file never needs an
# edit here.
set(QUILTAVEL_TEST_PCH
    <algorithm> <array> <cstdint> <expected> <functional> <map> <memory>
    <optional> <set> <string> <string_view> <variant> <vector>
    <gtest/gtest.h> <gmock/gmock.h>)

# Compiling each source alone parses the standard library, {fmt} and the
# document model again for every file, and emits every inline function they
# use (the model's variant copy, compare and destroy code above all) once per
# file. Batches of sources compiled as one unit do that work once per batch.
option(QUILTAVEL_UNITY "Compile each library and test executable in batches of sources" ON)
set(QUILTAVEL_UNITY_BATCH 64 CACHE STRING "Sources per batch")

function(quiltavel_batch_sources target)
  if(QUILTAVEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${QUILTAVEL_UNITY_BATCH})
  endif()
endfunction()

function(quiltavel_add_library area)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  set(target quiltavel_${area})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.S)
  set(sources "")
  set(tests "")
  foreach(file IN LISTS all_sources)
    if(file MATCHES "_test\\.cpp$")
      list(APPEND tests ${file})
    elseif(NOT file MATCHES "/testdata/")
      list(APPEND sources ${file})
    endif()
  endforeach()

  add_library(${target} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  quiltavel_batch_sources(${target})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/libs)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)

  if(QUILTAVEL_BUILD_TESTS AND tests)
    add_executable(${target}_tests ${tests})
    quiltavel_batch_sources(${target}_tests)
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS}
                          GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target}_tests PRIVATE
      QUILTAVEL_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    # GoogleTest and the standard headers dominate the front end of every
    # test file; parsing them once per executable saves a third of it.
    target_precompile_headers(${target}_tests PRIVATE ${QUILTAVEL_TEST_PCH})
    # One CTest entry per executable: starting a sanitized test process
    # costs far more than most tests, and GoogleTest reports each failure.
    add_test(NAME ${area} COMMAND ${target}_tests)
    set_tests_properties(${area} PROPERTIES LABELS ${area})
  endif()
endfunction()

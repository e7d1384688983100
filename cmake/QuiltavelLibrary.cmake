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
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/libs)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)

  if(QUILTAVEL_BUILD_TESTS AND tests)
    add_executable(${target}_tests ${tests})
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

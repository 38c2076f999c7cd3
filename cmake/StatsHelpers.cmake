# Small helpers, one per kind of target.

# Test label of this build tree: native unit tests, the same under the
# sanitizers, or Windows programs run under Wine.
if(WIN32)
  set(STATS_TEST_LABEL wine)
elseif(STATS_SANITIZE)
  set(STATS_TEST_LABEL sanitizer)
else()
  set(STATS_TEST_LABEL native)
endif()

# GoogleTest: Debian's packaged library natively; built from Debian's
# source package for the Windows tree.
macro(stats_find_gtest)
  if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  else()
    find_package(GTest REQUIRED)
  endif()
endmacro()

# stats_add_test(name SOURCES ... [LIBS ...] [LABELS ...] [WORKING_DIRECTORY d])
# One GoogleTest program registered as one CTest test, labelled by this tree.
function(stats_add_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(ARG_WORKING_DIRECTORY)
    set(wd ${ARG_WORKING_DIRECTORY})
  else()
    set(wd ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${wd})
  set_tests_properties(${name} PROPERTIES LABELS "${STATS_TEST_LABEL};${ARG_LABELS}")
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# stats_add_benchmark(name SOURCES ... [LIBS ...])
function(stats_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# stats_add_fuzzer(name SOURCES ... [LIBS ...])
# With STATS_BUILD_FUZZERS (clang) a libFuzzer program; always a replay
# program that runs the committed corpus as a regression test.
function(stats_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cc)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(STATS_BUILD_TESTS AND EXISTS ${corpus})
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${corpus})
    set_tests_properties(${name}_replay PROPERTIES LABELS "${STATS_TEST_LABEL};fuzz-replay")
  endif()
  if(STATS_BUILD_FUZZERS)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

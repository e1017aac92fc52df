# Helpers shared by the folder libraries, the tests and the benchmarks.

# quelmora_library(<target> [DEPS ...]): a static library of every .cpp file in
# the calling folder (recursively), with the repository root on its include path.
# Libraries a folder depends on that do not exist (yet) are skipped.
function(quelmora_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose first sources have not landed yet builds nothing.
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep} OR NOT dep MATCHES "^quelmora_")
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

set(QUELMORA_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp"
  "QUELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# quelmora_test(<name> [DEPS ...]): one GoogleTest program of every .cpp file in
# tests/<name>/, each test registered with ctest on its own so ctest -j spreads them.
function(quelmora_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} quelmora_testmain GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
  # ENVIRONMENT is a list, which gtest_discover_tests would split into separate
  # properties (so only its first entry took effect); set it on the discovered
  # tests from a script that ctest reads after the discovered list.
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_environment.cmake)
  file(WRITE ${env_script}
    "if(test_${name}_TESTS)\n  set_tests_properties(\${test_${name}_TESTS} PROPERTIES ENVIRONMENT \"${QUELMORA_TEST_ENV}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()

# quelmora_bench(<name> <source> [DEPS ...]): a Google Benchmark program.
function(quelmora_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

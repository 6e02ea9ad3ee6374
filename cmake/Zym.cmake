# Helpers that keep each library's CMake block short.
include_guard(GLOBAL)

# zym_library(NAME [SHARED|MODULE] SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
# Public headers live in NAME/include; sources may sit in sub-folders.
function(zym_library name)
  cmake_parse_arguments(ARG "MODULE" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  if(ARG_MODULE)
    add_library(${name} MODULE ${ARG_SOURCES})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# zym_tests(NAME SOURCES ... LINKS ...): one GoogleTest program per library, discovered by CTest.
# Tests run with LANG=C.UTF-8 and LC_ALL unset so that nothing depends on the machine's locale. Each
# property value is a single item: gtest_discover_tests splits list values into separate arguments,
# which would shift every property after them (the "untrusted" label among them).
function(zym_tests name)
  if(NOT ZYM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} ZymTestSupport GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # Committed golden files of the library's tests (ZymTestSupport/TestFiles.h).
  target_compile_definitions(${name} PRIVATE ZYM_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/golden")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${ZYM_BIN_DIR}
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8" ENVIRONMENT_MODIFICATION "LC_ALL=unset:" ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

# zym_untrusted_tests(NAME SOURCES ... LINKS ...): the suites that feed outside data to a library's
# readers, as a test program of their own labelled "untrusted"; CI builds and runs every such
# program again under AddressSanitizer and UBSan. Their suite names start with "Untrusted".
function(zym_untrusted_tests name)
  if(NOT ZYM_BUILD_TESTS)
    return()
  endif()
  zym_tests(${name} ${ARGN} PROPERTIES LABELS untrusted)
  set_property(GLOBAL APPEND PROPERTY ZYM_UNTRUSTED_TARGETS ${name})
endfunction()

# zym_bench(NAME SOURCES ... LINKS ...): a Google Benchmark program, built but not run by CI.
function(zym_bench name)
  if(NOT ZYM_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()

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

# Compile options of every test program and of the precompiled headers they share: -O1 outside
# Debug builds (test sources are most of the compile time, and their speed hardly matters), and what
# ccache needs to cache compilations that make or use a precompiled header (g++: the header's name
# in the preprocessed text; clang: no time stamp in the header).
function(_zym_test_compile_options name)
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>
    $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>
    "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()

# What every precompiled header of the tests holds: GoogleTest, the boost signals that every event
# and log observer pulls in, and the standard headers the tests use most.
set(ZYM_TEST_PCH_HEADERS
  <gtest/gtest.h> <boost/function.hpp> <boost/signals2/signal.hpp>
  <algorithm> <cmath> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <iterator> <limits>
  <map> <memory> <sstream> <string> <vector>)

# zym_test_pch(NAME [HEADERS ...] [LINKS ...]): a precompiled header for test programs, built once
# and shared by every program that names it (zym_tests ... PCH NAME): ZYM_TEST_PCH_HEADERS and
# HEADERS, found through LINKS. Only third-party headers go in: one of ours would rebuild every test
# program whenever it changes. The header is compiled exactly as the programs are, position-
# independent executable code included, or the compiler refuses it (-Winvalid-pch, an error under
# -Werror).
function(zym_test_pch name)
  if(NOT ZYM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source}
    CONTENT "// The translation unit that owns the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE -fPIE)
  _zym_test_compile_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} ZymTestSupport)
  target_precompile_headers(${name} PRIVATE ${ZYM_TEST_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

# zym_tests(NAME SOURCES ... LINKS ... [PCH pch]): one GoogleTest program per library, discovered
# by CTest, using the precompiled header ZymTestPch unless it names another (zym_test_pch).
# Tests run with LANG=C.UTF-8 and without LC_ALL so that nothing depends on the machine's locale.
function(zym_tests name)
  if(NOT ZYM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;LINKS;PROPERTIES" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH ZymTestPch)
  endif()
  # A program that opens the X display through a UI or GL test kit shares the screen and the pointer
  # with every other such program (each moves the pointer as it starts): one runs at a time.
  if(ARG_LINKS MATCHES "ZymUICoreTestKit|ZymDataUITestKit|GLTestKit")
    list(APPEND ARG_PROPERTIES RESOURCE_LOCK XScreen)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} ZymTestSupport GTest::gtest GTest::gtest_main)
  _zym_test_compile_options(${name})
  target_precompile_headers(${name} REUSE_FROM ${ARG_PCH})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # Committed golden files of the library's tests, relative to the checkout (TestFiles.h).
  file(RELATIVE_PATH golden ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests/golden)
  target_compile_definitions(${name} PRIVATE ZYM_GOLDEN_DIR="${golden}")
  # One value per property: gtest_discover_tests splits a value that holds a list.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${ZYM_BIN_DIR}
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8" ENVIRONMENT_MODIFICATION "LC_ALL=unset:" ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
  _zym_test_temp_folder(${name})
endfunction()

# The temporary folder of a test program's tests (TMPDIR), inside the build's test output: the logs
# and scratch files a run leaves stay out of the system's temporary folder. The file CTest reads
# after the discovered tests gives each of them the folder (a list in a property value would be cut
# apart by the discovery), makes it and drops the logs of earlier runs.
function(_zym_test_temp_folder name)
  set(folder "${CMAKE_BINARY_DIR}/Testing/Temporary/tmp/${name}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_temp_folder.cmake")
  file(WRITE "${script}"
    "file(MAKE_DIRECTORY \"${folder}\")\n"
    "file(GLOB _zym_old_logs \"${folder}/Zymora.*.log\")\n"
    "if(_zym_old_logs)\n  file(REMOVE \${_zym_old_logs})\nendif()\n"
    "foreach(_zym_test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${_zym_test}\" PROPERTIES ENVIRONMENT \"LANG=C.UTF-8;TMPDIR=${folder}/\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# zym_test_kit(NAME SOURCES ... LINKS ...): test helpers of one library that the tests of other
# libraries use too (a recording device, a test window), compiled once as a static library whose
# users include its headers from the library's tests/ folder. Golden files it compares with are
# the library's own.
function(zym_test_kit name)
  if(NOT ZYM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} ZymTestSupport GTest::gtest)
  _zym_test_compile_options(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  # Golden files the helpers compare with are those of their own library.
  file(RELATIVE_PATH golden ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests/golden)
  target_compile_definitions(${name} PRIVATE ZYM_GOLDEN_DIR="${golden}")
endfunction()

# zym_untrusted_tests(NAME SOURCES ... LINKS ... [PCH pch]): the suites that feed outside data to a
# library's readers, as a test program of their own labelled "untrusted"; CI builds and runs every
# such program again under AddressSanitizer and UBSan (zym_write_untrusted_targets). Their suite
# names start with "Untrusted".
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

# Writes the untrusted-input test programs, one a line, to untrusted-targets.txt in the build folder,
# for the sanitizer pass of tools/test.sh. Called once, after every library has been added.
function(zym_write_untrusted_targets)
  get_property(targets GLOBAL PROPERTY ZYM_UNTRUSTED_TARGETS)
  list(JOIN targets "\n" lines)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/untrusted-targets.txt CONTENT "${lines}\n")
endfunction()

# zym_resource_library(NAME MANIFEST file): a data-only shared library that exports the one
# resource table built from the manifest and the files it names (cmake/ZymResourceTable.cmake). It
# links nothing; the record layout is the header-only <ZymUICore/AResourceTable.h>.
function(zym_resource_library name)
  cmake_parse_arguments(ARG "" "MANIFEST" "" ${ARGN})
  set(manifest ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_MANIFEST})
  get_filename_component(folder ${manifest} DIRECTORY)
  # The files the manifest names, so that the table is rebuilt when one of them changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(STRINGS ${manifest} lines)
  set(inputs ${manifest})
  foreach(line IN LISTS lines)
    if(line MATCHES "^(icon|image)[ \t]+[0-9]+[ \t]+[0-9]+[ \t]+(.+)$")
      list(APPEND inputs ${folder}/${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}Table.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${source}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZymResourceTable.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/ZymResourceTable.cmake
    COMMENT "Resource table of ${name}")
  add_library(${name} SHARED ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/ZymUI/ZymUICore/include)
endfunction()

# Small helpers so every folder declares itself in one line and nobody edits a shared list.

set(FIELDLINE_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

option(FIELDLINE_PCH "Precompile the heavy library headers once per build tree" ON)

# The headers nearly every file pays for: JSON (in many of our headers) and the standard
# library; the tests add GoogleTest. One precompiled header per kind is built once per tree
# and reused by every target of that kind, so it costs one compile, not one per target.
set(FIELDLINE_PCH_lib <nlohmann/json.hpp> <string> <string_view> <vector> <memory> <functional>
  <algorithm> <optional> <map> <unordered_map> <filesystem> <sstream> <fstream> <mutex> <cmath>
  <cstdint> <array> <utility>)
set(FIELDLINE_PCH_test ${FIELDLINE_PCH_lib} <gtest/gtest.h> <gmock/gmock.h>)

# fl_use_pch(<target> <lib|test>)
function(fl_use_pch target kind)
  if(NOT FIELDLINE_PCH)
    return()
  endif()
  if(NOT TARGET fl_pch_${kind})
    set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(WRITE ${source} "// Carries the shared precompiled header of this kind.\n")
    add_library(fl_pch_${kind} OBJECT ${source})
    target_compile_options(fl_pch_${kind} PRIVATE ${FIELDLINE_WARNINGS})
    target_link_libraries(fl_pch_${kind} PRIVATE nlohmann_json::nlohmann_json)
    if(kind STREQUAL "test")
      target_link_libraries(fl_pch_${kind} PRIVATE GTest::gtest GTest::gmock)
    endif()
    target_precompile_headers(fl_pch_${kind} PRIVATE ${FIELDLINE_PCH_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM fl_pch_${kind})
endfunction()

# fl_expose(<target> <INTERFACE|PUBLIC> DIRS <dir>... FLAT_DIRS <dir>... FILES <header>...): the target's
# include root, build/include/<target>, holds links to its own folders (and to the headers
# directly in its FLAT_DIRS) and nothing else. Includes stay written from the source root
# ("engine/core/World.h"), but a target sees only its own headers and those of what it links,
# so an include of a layer above fails to compile instead of linking by luck.
function(fl_expose target scope)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS;FILES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(links ${ARG_FILES})
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND links ${dir})
  endforeach()
  foreach(dir IN LISTS ARG_FLAT_DIRS)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
      ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
    list(APPEND links ${headers})
  endforeach()
  # Links left from an earlier configure that no longer belong here go first.
  set(manifest ${root}/.links)
  if(EXISTS ${manifest})
    file(STRINGS ${manifest} previous)
    foreach(link IN LISTS previous)
      if(NOT link IN_LIST links)
        file(REMOVE ${root}/${link})
      endif()
    endforeach()
  endif()
  foreach(link IN LISTS links)
    get_filename_component(parent ${root}/${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # A folder that does not exist yet gets its link too: it works once the folder appears.
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${link} ${root}/${link} SYMBOLIC)
  endforeach()
  list(JOIN links "\n" text)
  file(WRITE ${manifest} "${text}\n")
  target_include_directories(${target} ${scope} ${root})
endfunction()

# fl_sources(<out> DIRS <dir>... FLAT_DIRS <dir>...): every .cpp under DIRS (recursively) and
# directly in FLAT_DIRS.
function(fl_sources out)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_FLAT_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# fl_library(<target> DIRS <dir>... [FLAT_DIRS <dir>...] [DEPS ...]): a static library from
# every .cpp under DIRS (recursively) and directly in FLAT_DIRS, exposing only those folders'
# headers (fl_expose).
function(fl_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS;DEPS" ${ARGN})
  fl_sources(sources DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS})
  if(sources)
    add_library(${target} STATIC ${sources})
    fl_expose(${target} PUBLIC DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS})
    fl_use_pch(${target} lib)
    target_compile_options(${target} PRIVATE ${FIELDLINE_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    fl_expose(${target} INTERFACE DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# fl_unity_skip(<file>...): files compiled on their own in unity builds (the sanitizer trees),
# because a file-local helper of theirs has the same name as one of another file of the
# target. Paths from the source root; call it in the folder that declares the target.
function(fl_unity_skip)
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# fl_test(<name> DIRS <dir>... [FLAT_DIRS <dir>...] [DEPS ...] [LABELS ...]): one GoogleTest
# executable from the test folders that mirror the source folders it covers (every .cpp under
# DIRS, and directly in FLAT_DIRS).
function(fl_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS;DEPS;LABELS" ${ARGN})
  fl_sources(sources DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/ContractsEnvironment.cpp)
  fl_use_pch(test_${name} test)
  # Test files instantiate the same heavy templates (GoogleTest, JSON literals) over and over:
  # compiled in unity batches they cost a fraction, in every tree. The libraries stay one file
  # per object outside the sanitizer trees.
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON)
  target_compile_options(test_${name} PRIVATE ${FIELDLINE_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # fl_engine_core: the contracts environment every test binary carries.
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} fl_engine_core GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "FIELDLINE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# fl_bench(<name> <dir> [DEPS ...]): one Google Benchmark executable per bench folder.
function(fl_bench name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(bench_${name} ${sources})
  fl_use_pch(bench_${name} lib)
  # Benchmarks only have to keep compiling in the test run: one unity batch each is cheapest.
  set_target_properties(bench_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark pthread)
endfunction()

# Small helpers so every folder declares itself in one line and nobody edits a shared list.

set(FIELDLINE_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# fl_expose(<target> <INTERFACE|PUBLIC> DIRS <dir>... FLAT_DIRS <dir>...): the target's
# include root, build/include/<target>, holds links to its own folders (and to the headers
# directly in its FLAT_DIRS) and nothing else. Includes stay written from the source root
# ("engine/core/World.h"), but a target sees only its own headers and those of what it links,
# so an include of a layer above fails to compile instead of linking by luck.
function(fl_expose target scope)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(links)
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

# fl_library(<target> DIRS <dir>... [FLAT_DIRS <dir>...] [DEPS ...]): a static library from
# every .cpp under DIRS (recursively) and directly in FLAT_DIRS, exposing only those folders'
# headers (fl_expose).
function(fl_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;FLAT_DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_FLAT_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    fl_expose(${target} PUBLIC DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS})
    target_compile_options(${target} PRIVATE ${FIELDLINE_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    fl_expose(${target} INTERFACE DIRS ${ARG_DIRS} FLAT_DIRS ${ARG_FLAT_DIRS})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# fl_test(<name> <dir> [DEPS ...] [LABELS ...]): one GoogleTest executable per test folder.
function(fl_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${FIELDLINE_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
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
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark pthread)
endfunction()

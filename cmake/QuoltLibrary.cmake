include(${CMAKE_CURRENT_LIST_DIR}/QuoltLayers.cmake)

# quolt_library(<name> DEPENDS <libs...>)
# One static library per source folder: every .cpp/.c file of the folder itself (not of its
# subfolders, which are libraries of their own) goes into it.
function(quolt_library name)
  cmake_parse_arguments(QL "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${QL_DEPENDS})
  quolt_layer_register(${name})
endfunction()

# quolt_unity_sources(<name> <sources variable>)
# The files of a test program compiled QUOLT_UNITY_BATCH at a time: each generated unit
# includes a batch of them by their path below the source root, so that the unit reads the same in
# every clone and the compiler cache serves it everywhere. The headers the files share are then
# read and instantiated once per batch instead of once per file: about a third of the CPU time of
# compiling each file alone.
# The files of one program therefore keep their own helpers' names apart (a name in an
# anonymous namespace or a static one is shared by the files of a batch). A file that defines a
# macro is compiled alone, so that no macro reaches another file.
set(QUOLT_UNITY_BATCH 8 CACHE STRING "Source files per compiled unit (1: each file alone)")
function(quolt_unity_sources name variable)
  set(files ${${variable}})
  list(SORT files)
  if(QUOLT_UNITY_BATCH LESS 2)
    return()
  endif()
  set(alone "")
  set(batched "")
  foreach(file IN LISTS files)
    file(STRINGS ${file} defines REGEX "^[ \t]*#[ \t]*define[ \t]")
    get_filename_component(extension ${file} EXT)
    if(defines OR NOT extension STREQUAL ".cpp")
      list(APPEND alone ${file})
    else()
      list(APPEND batched ${file})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(units "")
  set(content "")
  set(inBatch 0)
  set(batch 0)
  foreach(file IN LISTS batched)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL QUOLT_UNITY_BATCH)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
      list(APPEND units ${unit})
      set(content "")
      set(inBatch 0)
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  if(inBatch GREATER 0)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit_${batch}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
    list(APPEND units ${unit})
  endif()
  set(${variable} ${units} ${alone} PARENT_SCOPE)
endfunction()

# quolt_standalone_program(<name> <sources...>)
# A program of its own beside the receiver (the DNS relay): outside the library layers, it links
# no library built here, which the layer check holds it to (cmake/QuoltLayers.cmake).
function(quolt_standalone_program name)
  add_executable(${name} ${ARGN})
  quolt_standalone_register(${name})
endfunction()

# quolt_test(<name> DEPENDS <libs...> [LABELS <labels...>] [TIMEOUT <seconds>])
# One test program per test folder, every .cpp file of the folder; each GoogleTest suite is a ctest
# test (300 s per test of the suite unless TIMEOUT says otherwise).
# Tests run with their working directory in the build tree; each test has a root folder of its
# own in QUOLT_ROOT (tests/support/TestRootFolder.h), which a fixture may replace by one it makes.
function(quolt_test name)
  cmake_parse_arguments(QT "" "TIMEOUT;PER_PROCESS" "DEPENDS;LABELS;ONE_THREAD" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  quolt_unity_sources(${name} sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${QT_DEPENDS} GTest::gtest test_root_main Threads::Threads)
  # The test code itself is compiled without optimisation and with line tables only: it costs a
  # third of the compile time of -O2 -g, and what it tests is the optimised code of the libraries.
  target_compile_options(${name} PRIVATE -O0 -g1)
  if(QUOLT_UNITY_BATCH GREATER 1)
    # GCC warns of a class deriving from one in an anonymous namespace (a fixture and its TEST_F)
    # when they are not in the main file, which every test file is once a unit includes it; each
    # file is still included by one unit only.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  quolt_build_paths(${name} QUOLT_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures QUOLT_BINARY_DIR ${CMAKE_BINARY_DIR})
  if(NOT QT_LABELS)
    set(QT_LABELS unit)
  endif()
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 300)
  endif()
  # One ctest test per suite (cmake/QuoltTestSuites.cmake), listed each time the program is linked;
  # with PER_PROCESS n, a suite of more than n tests is split into parts of at most n.
  if(NOT QT_PER_PROCESS)
    set(QT_PER_PROCESS 16)
  endif()
  # The tests' times of the same kind of build order them (see QuoltTestSuites.cmake).
  set(costs ${CMAKE_SOURCE_DIR}/tests/test-costs/release.txt)
  if(QUOLT_SANITIZE)
    set(costs ${CMAKE_SOURCE_DIR}/tests/test-costs/asan.txt)
  elseif(QUOLT_SANITIZE_THREAD)
    set(costs ${CMAKE_SOURCE_DIR}/tests/test-costs/tsan.txt)
  endif()
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
      BYPRODUCTS ${ctest_file}
      COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
              -D "TEST_LABELS=${QT_LABELS}" -D "TEST_ONE_THREAD=${QT_ONE_THREAD}"
              -D TEST_TIMEOUT=${QT_TIMEOUT} -D MAX_PER_PROCESS=${QT_PER_PROCESS} -D CTEST_FILE=${ctest_file}
              -D TEST_COSTS=${costs} -P ${CMAKE_SOURCE_DIR}/cmake/QuoltTestSuites.cmake
      VERBATIM)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake
       "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
endfunction()

# quolt_build_paths(<target> <NAME> <path> [<NAME> <path>...])
# Folders and programs of this checkout and build tree that a test or benchmark reads at run time:
# in the code each NAME reads as a C string (quoltBuildPath("NAME"), tests/support/BuildPaths.h).
# The paths are compiled into one small generated file of the target instead of the command line
# of every source file, so the compiler cache hits when another clone of the tree is built.
function(quolt_build_paths target)
  get_target_property(count ${target} QUOLT_BUILD_PATH_FILES)
  if(NOT count)
    set(count 0)
    target_link_libraries(${target} PRIVATE build_paths)
    target_compile_options(${target} PRIVATE -include tests/support/BuildPaths.h)
  endif()
  math(EXPR count "${count} + 1")
  set_target_properties(${target} PROPERTIES QUOLT_BUILD_PATH_FILES ${count})
  set(entries "")
  set(rest ${ARGN})
  while(rest)
    list(POP_FRONT rest name path)
    string(APPEND entries "    {\"${name}\", \"${path}\"},\n")
    target_compile_definitions(${target} PRIVATE "${name}=quoltBuildPath(\"${name}\")")
  endwhile()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_build_paths_${count}.cpp)
  file(GENERATE OUTPUT ${file} CONTENT
"// Generated by quolt_build_paths (cmake/QuoltLibrary.cmake) for ${target}.
#include \"tests/support/BuildPaths.h\"

namespace {
const BuildPathEntry kEntries[] = {
${entries}};
const BuildPathRegistration kRegistration(kEntries, sizeof kEntries / sizeof kEntries[0]);
}  // namespace
")
  # The file holds this clone's own paths, so no other clone's compile can match it: it is compiled
  # without the compiler cache, which would only count a miss.
  set(objects ${target}_build_paths_${count})
  add_library(${objects} OBJECT ${file})
  set_target_properties(${objects} PROPERTIES CXX_COMPILER_LAUNCHER "")
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
endfunction()

# quolt_plugin(<name> <sources...>)
# A browser plug-in: a loadable module the engine loads from DAVED_DIR/plugins (build tree:
# plugins/ of the build folder). Like a program of its own it links no library built here (the
# layer check holds it to that); the receiver's functions it calls are resolved in the receiver's
# process when the engine loads it (the receiver exports its symbols).
function(quolt_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
  quolt_standalone_register(${name})
endfunction()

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

# quolt_test(<name> DEPENDS <libs...> [LABELS <labels...>] [TIMEOUT <seconds>])
# One test program per test folder, every .cpp file of the folder, each test a ctest test (300 s
# each unless TIMEOUT says otherwise).
# Tests run with their working directory in the build tree; each test has a root folder of its
# own in QUOLT_ROOT (tests/support/TestRootFolder.h), which a fixture may replace by one it makes.
function(quolt_test name)
  cmake_parse_arguments(QT "" "TIMEOUT" "DEPENDS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${QT_DEPENDS} GTest::gtest test_root_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
      QUOLT_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
      QUOLT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT QT_LABELS)
    set(QT_LABELS unit)
  endif()
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${QT_LABELS}" TIMEOUT ${QT_TIMEOUT})
endfunction()

# Run after a test program is linked (quolt_test): lists its tests and writes the ctest file that
# runs them, one ctest test per GoogleTest suite, so that a program starts once per suite rather
# than once per test (starting a program that links the media libraries costs more than most of
# its tests). Suites of more than MAX_PER_PROCESS tests are split into parts "Suite/1", "Suite/2",
# ... of whole tests, which ctest may run side by side.
#
# Variables: TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_LABELS, TEST_TIMEOUT (seconds per test),
# MAX_PER_PROCESS (16 unless given), CTEST_FILE, TEST_COSTS (the tests' times, see below),
# TEST_ONE_THREAD (suites that start no thread: they are labelled "one-thread" too, which the
# ThreadSanitizer run leaves out, as it has no thread to check there; a suite of a parameterised
# test is named without its instantiation's prefix).
cmake_policy(SET CMP0057 NEW)
if(NOT MAX_PER_PROCESS)
  set(MAX_PER_PROCESS 16)
endif()
# A process's deadline is the tests' own added up, but at most this or one test's own, whichever is
# longer (it only ends a hung test).
set(MAX_PROCESS_TIMEOUT 1200)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                TIMEOUT 120
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}${errors}")
endif()

# The longest tests start first in a parallel run: started last, one of them would run on alone at
# the end. ctest orders by the COST property, and by its own timings only for tests without one,
# which a fresh clone does not have yet. So each test's cost is its time in TEST_COSTS (lines
# "name runs seconds", kept by tools/update-test-costs.sh); a slow suite missing there costs 1000,
# any other none.
set(default_cost "")
if(TEST_LABELS MATCHES "(^|;)slow(;|$)")
  set(default_cost 1000)
endif()
set(costs "")
if(TEST_COSTS AND EXISTS "${TEST_COSTS}")
  file(READ "${TEST_COSTS}" costs)
  set(costs "\n${costs}")
endif()

set(content "")
set(suite "")
set(tests "")

function(write_suite)
  list(LENGTH tests count)
  if(count EQUAL 0)
    return()
  endif()
  set(parts 1)
  if(count GREATER MAX_PER_PROCESS)
    math(EXPR parts "(${count} + ${MAX_PER_PROCESS} - 1) / ${MAX_PER_PROCESS}")
  endif()
  math(EXPR last "${parts} - 1")
  foreach(part RANGE ${last})
    if(parts EQUAL 1)
      set(name "${suite}")
      set(filter "${suite}.*")
      set(n ${count})
    else()
      math(EXPR number "${part} + 1")
      set(name "${suite}/${number}")
      set(filter "")
      set(n 0)
      # Round robin, so that a slow stretch of the suite is shared among its parts.
      set(index 0)
      foreach(test IN LISTS tests)
        math(EXPR mine "${index} % ${parts}")
        if(mine EQUAL part)
          string(APPEND filter "${suite}.${test}:")
          math(EXPR n "${n} + 1")
        endif()
        math(EXPR index "${index} + 1")
      endforeach()
    endif()
    math(EXPR timeout "${TEST_TIMEOUT} * ${n}")
    if(timeout GREATER MAX_PROCESS_TIMEOUT)
      set(timeout ${MAX_PROCESS_TIMEOUT})
      if(TEST_TIMEOUT GREATER timeout)
        set(timeout ${TEST_TIMEOUT})
      endif()
    endif()
    set(cost "${default_cost}")
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" pattern "${name}")
    if(costs MATCHES "\n${pattern} [0-9]+ ([0-9.]+)")
      set(cost "${CMAKE_MATCH_1}")
    endif()
    if(NOT cost STREQUAL "")
      set(cost " COST ${cost}")
    endif()
    set(labels "${TEST_LABELS}")
    string(REGEX REPLACE "^.*/" "" own "${suite}")
    if(own IN_LIST TEST_ONE_THREAD)
      list(APPEND labels one-thread)
    endif()
    string(APPEND content
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] "
      "LABELS [==[${labels}]==] TIMEOUT ${timeout}${cost})\n")
  endforeach()
  set(content "${content}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
  # "Suite.", "Prefix/Suite/0.  # TypeParam = int"; tests are indented: "  Name", "  Name/0  # GetParam() = 1".
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    write_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(tests "")
  elseif(line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
      list(APPEND tests "${test}")
    endif()
  endif()
endforeach()
write_suite()

file(WRITE "${CTEST_FILE}" "${content}")

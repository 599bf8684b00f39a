# Run after a test binary is built (see corvessa_discover_tests): lists its
# tests for each entry of ARGUMENTS_FILE (a GoogleTest filter with labels,
# resource locks, the time limit of one test and a cost) and writes CTEST_FILE, which
# registers one CTest test per suite, named after the suite, that runs the
# suite's chosen tests in one start of the binary. A suite whose name an
# earlier entry took gets " #2", " #3" ... after it. The time limits grow,
# when CTest reads CTEST_FILE, by the factor that the tests' own deadlines
# grow by (CORVESSA_TEST_DEADLINE_FACTOR, 1 to 100, a fraction rounded up).
#
# Usage: cmake -DTEST_EXECUTABLE=... -DTEST_WORKING_DIR=... -DARGUMENTS_FILE=...
#              -DCTEST_FILE=... -P RegisterTestSuites.cmake

cmake_minimum_required(VERSION 3.25)

# The code test_run.cpp ends with when every chosen test was skipped.
set(allSkippedCode 77)
# No suite waits longer than this for its tests, unless one test may.
set(longestSuite 900)

include("${ARGUMENTS_FILE}")

function(bracket out text)
    set(equals "=")
    while(text MATCHES "]${equals}]")
        string(APPEND equals "=")
    endwhile()
    set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

set(script [=[
set(corvessaDeadlineFactor 1)
if("$ENV{CORVESSA_TEST_DEADLINE_FACTOR}" MATCHES "^0*([1-9][0-9]?|100)(\\.[0-9]*)?$")
    set(corvessaDeadlineFactor "${CMAKE_MATCH_1}")
    if("${CMAKE_MATCH_2}" MATCHES "[1-9]" AND corvessaDeadlineFactor LESS 100)
        math(EXPR corvessaDeadlineFactor "${corvessaDeadlineFactor} + 1")
    endif()
endif()
]=])
set(taken "")
foreach(entry IN LISTS entries)
    set(filter "${entryFilter_${entry}}")
    set(arguments --gtest_list_tests)
    if(filter)
        list(APPEND arguments "--gtest_filter=${filter}")
    endif()
    execute_process(COMMAND "${TEST_EXECUTABLE}" ${arguments}
        WORKING_DIRECTORY "${TEST_WORKING_DIR}"
        TIMEOUT 60
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}${errors}")
    endif()

    # Suites in their order, each with its tests.
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(suites "")
    set(suite "")
    foreach(line IN LISTS lines)
        if(line STREQUAL "")
            continue()
        endif()
        if(NOT line MATCHES "^  ")
            string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
            string(MAKE_C_IDENTIFIER "${suite}" key)
            list(APPEND suites "${suite}")
            set(tests_${key} "")
        else()
            string(STRIP "${line}" test)
            string(REGEX REPLACE " +#.*" "" test "${test}")
            if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
                continue()
            endif()
            string(MAKE_C_IDENTIFIER "${suite}" key)
            list(APPEND tests_${key} "${suite}.${test}")
        endif()
    endforeach()

    set(labels "${entryLabels_${entry}}")
    set(locks "${entryLocks_${entry}}")
    set(timeout "${entryTimeout_${entry}}")
    foreach(suite IN LISTS suites)
        string(MAKE_C_IDENTIFIER "${suite}" key)
        set(tests ${tests_${key}})
        list(LENGTH tests count)
        if(count EQUAL 0)
            continue()
        endif()
        set(name "${suite}")
        set(number 1)
        while(name IN_LIST taken)
            math(EXPR number "${number} + 1")
            set(name "${suite} #${number}")
        endwhile()
        list(APPEND taken "${name}")

        list(JOIN tests ":" chosen)
        math(EXPR limit "${timeout} * ${count}")
        if(limit GREATER longestSuite)
            set(limit ${longestSuite})
        endif()
        if(limit LESS timeout)
            set(limit ${timeout})
        endif()
        bracket(quotedName "${name}")
        bracket(quotedExecutable "${TEST_EXECUTABLE}")
        bracket(quotedFilter "--gtest_filter=${chosen}")
        bracket(quotedDirectory "${TEST_WORKING_DIR}")
        string(APPEND script "add_test(${quotedName} ${quotedExecutable} ${quotedFilter})\n")
        string(APPEND script "math(EXPR corvessaLimit \"${limit} * \${corvessaDeadlineFactor}\")\n")
        string(APPEND script "set_tests_properties(${quotedName} PROPERTIES WORKING_DIRECTORY ${quotedDirectory}"
                             " SKIP_RETURN_CODE ${allSkippedCode} TIMEOUT \${corvessaLimit}")
        if(labels)
            bracket(quotedLabels "${labels}")
            string(APPEND script " LABELS ${quotedLabels}")
        endif()
        if(locks)
            bracket(quotedLocks "${locks}")
            string(APPEND script " RESOURCE_LOCK ${quotedLocks}")
        endif()
        if(NOT "${entryCost_${entry}}" STREQUAL "")
            string(APPEND script " COST ${entryCost_${entry}}")
        endif()
        string(APPEND script ")\n")
    endforeach()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")

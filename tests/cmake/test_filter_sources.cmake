# Checks how a ThreadSanitizer build picks the test sources of a binary: the
# suites a source defines, and which filter patterns name them.
# Run: cmake -DSOURCE_DIR=<top of the tree> -DWORK_DIR=<scratch folder> -P test_filter_sources.cmake
include("${SOURCE_DIR}/cmake/Warnings.cmake")

set(failures 0)
macro(expect what actual expected)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(SEND_ERROR "${what}: got '${actual}', expected '${expected}'")
        math(EXPR failures "${failures} + 1")
    endif()
endmacro()

# The suites of one source, in every form a test can be defined in.
file(MAKE_DIRECTORY "${WORK_DIR}")
set(source "${WORK_DIR}/suites_test.cpp")
file(WRITE "${source}" [=[
#include <gtest/gtest.h>
// TEST(Commented, Out) is not at the start of a line
TEST(PlainSuite, One) {}
TEST(PlainSuite, Two) {}
  TEST_F( FixtureSuite , Three) {}
TEST_P(ParamSuite, Four) {}
INSTANTIATE_TEST_SUITE_P(Sizes, ParamSuite, ::testing::Values(1, 2));
TYPED_TEST(TypedSuite, Five) {}
TYPED_TEST_P(TypedParamSuite, Six) {}
INSTANTIATE_TYPED_TEST_SUITE_P(Ints, TypedParamSuite, IntTypes);
static int helperTest(int value) { return value; }
]=])
corvessa_test_suites("${source}" suites)
expect("suites" "${suites}"
    "PlainSuite;FixtureSuite;ParamSuite;Sizes/ParamSuite;TypedSuite;TypedParamSuite;Ints/TypedParamSuite")

set(support "${WORK_DIR}/support.cpp")
file(WRITE "${support}" "int sharedHelper() { return 1; }\n")
corvessa_test_suites("${support}" suites)
expect("suites of a helper source" "${suites}" "")

# pattern | suites | whether the pattern names one of them
set(cases
    "Wire.*|Wire|ON"
    "Wire.*|WireTest|OFF"
    "Wire.*|TheWire|OFF"
    "Wire.Reads|Wire|ON"
    "Crash*|CrashUpload|ON"
    "Crash*|Crash|ON"
    "Crash*|Cras|OFF"
    "*Race*|DataRace|ON"
    "Thread?.*|Thread1|ON"
    "Thread?.*|Thread|OFF"
    "Sizes/ParamSuite.*|ParamSuite,Sizes/ParamSuite|ON"
    "Other.*|ParamSuite,Sizes/ParamSuite|OFF"
    "Dots.In.*|Dots|ON")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 pattern)
    list(GET fields 1 suiteList)
    list(GET fields 2 expected)
    string(REPLACE "," ";" suiteList "${suiteList}")
    corvessa_filter_names_suite("${pattern}" "${suiteList}" matches)
    expect("'${pattern}' against '${suiteList}'" "${matches}" "${expected}")
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} check(s) failed")
endif()

# One place that gives every target of ours the same warnings.
function(corvessa_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(CORVESSA_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A library target made of every source file in the current folder, less the
# files named after EXCLUDE (a program's main source, for instance).
# Usage: corvessa_library(name [DEPENDS dep ...] [EXCLUDE file.cpp ...])
function(corvessa_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    corvessa_add_library(${name} "${sources}" "${ARG_DEPENDS}")
endfunction()

# Library sources are compiled a few at a time too (see
# corvessa_group_sources): most of a source's compile time goes to the
# standard library and SFML headers it shares with its neighbours. The
# sources of one library therefore share one namespace: file-local helpers
# and constants need names of their own across the library, and file-local
# state must not rely on an order of initialisation between files. A source
# that cannot share (its macros or using-directives would reach the others)
# is marked with the source property SKIP_UNITY_BUILD_INCLUSION and compiled
# alone. Turn CORVESSA_UNITY off to compile every source alone, which keeps
# a rebuild after a one-file change short and shows a source that forgets an
# include its neighbours give it.
option(CORVESSA_UNITY "Compile the library sources in groups of CORVESSA_UNITY_GROUP_SIZE" ON)
set(CORVESSA_UNITY_GROUP_SIZE 12 CACHE STRING "Library sources per translation unit when CORVESSA_UNITY is on")

# A static library of the given sources; a folder that holds no source yet
# gives an interface library with the same include folder and dependencies.
function(corvessa_add_library name sources depends)
    if(sources)
        set(compiled "${sources}")
        if(CORVESSA_UNITY)
            # A using-directive at file scope would reach the sources after
            # it: such a source is compiled alone.
            foreach(source IN LISTS sources)
                file(STRINGS "${source}" directives REGEX "^using[ \t]+namespace[ \t]+[A-Za-z_]")
                list(FILTER directives EXCLUDE REGEX "namespace[ \t]+std(::|[ \t]*;)")
                if(directives)
                    set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
                endif()
            endforeach()
            corvessa_group_sources(${name} "${sources}" ${CORVESSA_UNITY_GROUP_SIZE} compiled)
        endif()
        add_library(${name} STATIC ${compiled})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        if(depends)
            target_link_libraries(${name} PUBLIC ${depends})
        endif()
        corvessa_set_warnings(${name})
        # A type in an anonymous namespace used by a class of a grouped
        # source is as local as when the source is compiled alone: g++
        # warns about it only because the source is now an included file.
        if(CORVESSA_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
        endif()
        corvessa_use_pch(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        if(depends)
            target_link_libraries(${name} INTERFACE ${depends})
        endif()
    endif()
endfunction()

# Test sources are compiled a few at a time: each group of up to
# CORVESSA_TEST_GROUP_SIZE sources of one binary is one translation unit, so
# the headers and the inline code they share (GoogleTest, the standard
# library, SFML) are read and compiled once per group instead of once per
# file. A group file includes its sources by their path from the top of the
# tree, so it is the same in every checkout and ccache can share its objects.
# The sources of one binary therefore share one namespace: helpers in an
# anonymous namespace need names of their own across the folder.
set(CORVESSA_TEST_GROUP_SIZE 8 CACHE STRING "Test sources per translation unit (1 compiles each alone)")

# Sets <out> to the sources to compile for target <name>, in groups of up to
# <size>: the group files (written into the current build folder when they
# change), or the sources themselves when groups are off (size 1).
function(corvessa_group_sources name sources size out)
    list(LENGTH sources count)
    if(size LESS_EQUAL 1 OR count LESS_EQUAL 1)
        set(${out} "${sources}" PARENT_SCOPE)
        return()
    endif()
    list(SORT sources)
    set(groups "")
    set(alone "")
    set(content "")
    set(inGroup 0)
    set(index 0)
    foreach(source IN LISTS sources)
        # The X11 headers define macros (Bool, None, Status) that would
        # reach the sources after them: a source that includes them is
        # compiled alone.
        # The same for a source marked to be compiled alone.
        file(STRINGS "${source}" x11 REGEX "^[ \t]*#[ \t]*include[ \t]*<X11/")
        get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
        if(x11 OR skip)
            list(APPEND alone "${source}")
            continue()
        endif()
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR inGroup "${inGroup} + 1")
        if(inGroup EQUAL size)
            corvessa_write_group("${name}" ${index} "${content}" groups)
            math(EXPR index "${index} + 1")
            set(content "")
            set(inGroup 0)
        endif()
    endforeach()
    if(inGroup GREATER 0)
        corvessa_write_group("${name}" ${index} "${content}" groups)
    endif()
    # The sources stay in the target for editors, compiled only through
    # their group.
    set(grouped ${sources})
    if(alone)
        list(REMOVE_ITEM grouped ${alone})
    endif()
    set_source_files_properties(${grouped} PROPERTIES HEADER_FILE_ONLY ON)
    set(${out} ${groups} ${sources} PARENT_SCOPE)
endfunction()

function(corvessa_write_group name index content listVariable)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${name}_sources/group_${index}.cpp")
    file(CONFIGURE OUTPUT "${file}"
         CONTENT "// Generated by CMake: the sources compiled as one unit.\n${content}" @ONLY)
    set(${listVariable} ${${listVariable}} "${file}" PARENT_SCOPE)
endfunction()

# A demo program of the tests' folder (one source, not a test, run by hand
# under xvfb-run -a), built only with the benchmarks.
function(corvessa_demo_program name source)
    if(NOT CORVESSA_BUILD_BENCHMARKS)
        return()
    endif()
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE client_game test_support test_support_graphics)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    corvessa_set_warnings(${name})
endfunction()

# A test binary made of every test source in the current folder, with its
# tests registered one by one so that CTest can filter and time them.
# ENVIRONMENT takes VAR=value entries set for every test of the binary;
# TIMEOUT the seconds each test may take (60 when not given).
function(corvessa_test_binary name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "DEPENDS;LABELS;ENVIRONMENT;RESOURCE_LOCK" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(compiled "")
    if(NOT CORVESSA_TSAN)
        corvessa_group_sources(${name} "${sources}" ${CORVESSA_TEST_GROUP_SIZE} compiled)
    endif()
    # The binary sets its environment itself, before main, so that every
    # entry holds however it is started: by CTest, or directly by hand.
    if(ARG_ENVIRONMENT)
        set(assignments "")
        foreach(entry IN LISTS ARG_ENVIRONMENT)
            if(NOT entry MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=([^\"\\\\]*)$")
                message(FATAL_ERROR "${name}: ENVIRONMENT entry '${entry}' is not NAME=value")
            endif()
            string(APPEND assignments "    setenv(\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\", 1);\n")
        endforeach()
        set(environmentSource "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp")
        file(CONFIGURE OUTPUT "${environmentSource}" CONTENT
            "// Generated by CMake: the environment every test of this binary runs in.\n#include <cstdlib>\n\n__attribute__((constructor(101))) static void setTestEnvironment()\n{\n${assignments}}\n" @ONLY)
        list(APPEND compiled "${environmentSource}")
    endif()
    # A ThreadSanitizer build adds the sources at the end of the folder's
    # CMakeLists.txt, once its subsets are known (corvessa_tsan_sources).
    add_executable(${name} ${compiled})
    # A binary of window tests starts an X server of its own where no
    # display is named (tests/support/main/display_test_main.cpp).
    if("display" IN_LIST ARG_LABELS)
        set(mainLibrary test_main_display)
    else()
        set(mainLibrary test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${mainLibrary} GTest::gmock Threads::Threads)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    corvessa_set_warnings(${name})
    # A fixture in an anonymous namespace of a grouped source is a base of
    # its tests, as it is when the source is compiled alone: g++ warns about
    # such a base only because the source is now an included file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    # Test code needs no more optimisation than GCC's for debugging, which
    # builds in about three quarters of the time of -O1 (the race build
    # keeps its own none), and of debug information only the line tables a
    # backtrace reads (full information doubles the time to compile it); the
    # libraries it tests keep theirs.
    if(NOT CORVESSA_TSAN)
        target_compile_options(${name} PRIVATE -Og)
    endif()
    if(CORVESSA_DEBUG_INFO)
        target_compile_options(${name} PRIVATE -g1)
    endif()
    set_target_properties(${name} PROPERTIES CORVESSA_TEST_LABELS "${ARG_LABELS}"
        CORVESSA_TEST_RESOURCE_LOCK "${ARG_RESOURCE_LOCK}"
        CORVESSA_TEST_TIMEOUT ${ARG_TIMEOUT} CORVESSA_TEST_SUBSETS 0)
    if(CORVESSA_TSAN)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON
            CORVESSA_TEST_SOURCES "${sources}")
        if("tsan" IN_LIST ARG_LABELS)
            add_dependencies(tsan_tests ${name})
        endif()
        cmake_language(EVAL CODE "cmake_language(DEFER CALL corvessa_tsan_sources [[${name}]])")
    endif()
    # The tests are registered at the end of the folder's CMakeLists.txt,
    # after any corvessa_test_subset of the binary.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL corvessa_discover_tests [[${name}]])")
endfunction()

# The sources a ThreadSanitizer build compiles into test binary <name>. A
# binary labelled tsan as a whole gets all of them; one with subsets labelled
# tsan only the sources that define a suite those subsets' filters name, and
# the sources that define no test (the folder's shared helpers), since only
# those tests run there. The other binaries keep all their sources: the build
# leaves them out, but each can still be built by name.
function(corvessa_tsan_sources name)
    get_target_property(sources ${name} CORVESSA_TEST_SOURCES)
    get_target_property(labels ${name} CORVESSA_TEST_LABELS)
    get_target_property(count ${name} CORVESSA_TEST_SUBSETS)
    set(patterns "")
    if(NOT "tsan" IN_LIST labels AND count GREATER 0)
        foreach(index RANGE 1 ${count})
            get_target_property(subsetLabels ${name} CORVESSA_TEST_SUBSET_${index}_LABELS)
            if("tsan" IN_LIST subsetLabels)
                get_target_property(filter ${name} CORVESSA_TEST_SUBSET_${index}_FILTER)
                string(REPLACE ":" ";" filter "${filter}")
                list(APPEND patterns ${filter})
            endif()
        endforeach()
    endif()
    if(patterns)
        set(chosen "")
        set(unmatched ${patterns})
        foreach(source IN LISTS sources)
            corvessa_test_suites("${source}" suites)
            if(NOT suites)
                list(APPEND chosen "${source}")
                continue()
            endif()
            set(wanted OFF)
            foreach(pattern IN LISTS patterns)
                corvessa_filter_names_suite("${pattern}" "${suites}" matches)
                if(matches)
                    set(wanted ON)
                    list(REMOVE_ITEM unmatched "${pattern}")
                endif()
            endforeach()
            if(wanted)
                list(APPEND chosen "${source}")
            endif()
        endforeach()
        # A pattern that names no suite of the folder would leave its tests
        # out of the sanitizer's run without a word.
        if(unmatched)
            message(FATAL_ERROR "${name}: no test source defines a suite that the tsan filter "
                "pattern(s) '${unmatched}' name")
        endif()
        set(sources ${chosen})
    endif()
    corvessa_group_sources(${name} "${sources}" ${CORVESSA_TEST_GROUP_SIZE} compiled)
    target_sources(${name} PRIVATE ${compiled})
endfunction()

# Sets <out> to the test suites that <source> defines (TEST, TEST_F, TEST_P
# and the typed forms), each parameterised one also under the names its
# instantiations give it ("Prefix/Suite").
function(corvessa_test_suites source out)
    file(STRINGS "${source}" lines REGEX
        "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P)[ \t]*\\(")
    set(suites "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)")
            list(APPEND suites "${CMAKE_MATCH_2}")
        elseif(line MATCHES "^[ \t]*INSTANTIATE_(TYPED_)?TEST_SUITE_P[ \t]*\\([ \t]*([A-Za-z0-9_]*)[ \t]*,[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
            if(CMAKE_MATCH_2)
                list(APPEND suites "${CMAKE_MATCH_2}/${CMAKE_MATCH_3}")
            else()
                list(APPEND suites "${CMAKE_MATCH_3}")
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    set(${out} "${suites}" PARENT_SCOPE)
endfunction()

# Sets <out> to ON when GoogleTest filter pattern <pattern> ("Suite.*",
# "Suite*", "Suite.Test") can name a test of one of <suites>. The part of the
# pattern before its first dot is matched against the suite's name; in a
# pattern without a dot the first wildcard may stand for the dot and all
# after it, so only the part before that wildcard is matched, as a prefix.
function(corvessa_filter_names_suite pattern suites out)
    string(FIND "${pattern}" "." dot)
    set(suffix "$")
    if(dot GREATER_EQUAL 0)
        string(SUBSTRING "${pattern}" 0 ${dot} pattern)
    else()
        string(FIND "${pattern}" "*" star)
        if(star GREATER_EQUAL 0)
            string(SUBSTRING "${pattern}" 0 ${star} pattern)
            set(suffix "")
        endif()
    endif()
    # The pattern as a regular expression: its own characters escaped, its
    # wildcards translated.
    string(REGEX REPLACE "([][.+^$(){}|\\])" "\\\\\\1" regex "${pattern}")
    string(REPLACE "*" ".*" regex "${regex}")
    string(REPLACE "?" "." regex "${regex}")
    set(${out} OFF PARENT_SCOPE)
    foreach(suite IN LISTS suites)
        if(suite MATCHES "^${regex}${suffix}")
            set(${out} ON PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# Tests of a binary, chosen by a GoogleTest filter of positive patterns
# ("Suite.*:Other.Test"), that get properties of their own besides the
# binary's: more labels, resource locks, a longer time limit, or a cost.
# Usage: corvessa_test_subset(binary FILTER patterns [LABELS ...]
#                             [RESOURCE_LOCK ...] [TIMEOUT seconds] [COST seconds])
# The cost is CTest's COST of each of the subset's suites, about the seconds
# one takes on two cores: CTest starts the costliest first, so that a run
# with -j and no record of earlier runs (a fresh build folder) does not end
# on one long suite that started last while the other cores have nothing
# left to do.
# In a ThreadSanitizer build (-DCORVESSA_TSAN=ON) only the binaries with
# tests labelled tsan are built, by the target tsan_tests, and of a binary
# with subsets labelled tsan only the sources those tests need.
function(corvessa_test_subset name)
    cmake_parse_arguments(ARG "" "FILTER;TIMEOUT;COST" "LABELS;RESOURCE_LOCK" ${ARGN})
    get_target_property(count ${name} CORVESSA_TEST_SUBSETS)
    math(EXPR count "${count} + 1")
    set_target_properties(${name} PROPERTIES CORVESSA_TEST_SUBSETS ${count}
        CORVESSA_TEST_SUBSET_${count}_FILTER "${ARG_FILTER}"
        CORVESSA_TEST_SUBSET_${count}_LABELS "${ARG_LABELS}"
        CORVESSA_TEST_SUBSET_${count}_RESOURCE_LOCK "${ARG_RESOURCE_LOCK}"
        CORVESSA_TEST_SUBSET_${count}_TIMEOUT "${ARG_TIMEOUT}"
        CORVESSA_TEST_SUBSET_${count}_COST "${ARG_COST}")
    if(CORVESSA_TSAN AND "tsan" IN_LIST ARG_LABELS)
        add_dependencies(tsan_tests ${name})
    endif()
endfunction()

# Registers the tests of a binary with CTest, one CTest test per suite, so
# that a suite's tests share one start of the binary: each subset with its
# own properties, then the others. The suites are listed after each build
# by cmake/RegisterTestSuites.cmake, from the arguments written here.
function(corvessa_discover_tests name)
    get_target_property(labels ${name} CORVESSA_TEST_LABELS)
    get_target_property(locks ${name} CORVESSA_TEST_RESOURCE_LOCK)
    get_target_property(count ${name} CORVESSA_TEST_SUBSETS)
    get_target_property(binaryTimeout ${name} CORVESSA_TEST_TIMEOUT)
    foreach(variable labels locks)
        if(NOT ${variable})
            set(${variable} "")
        endif()
    endforeach()
    set(entries "")
    set(excluded "")
    if(count GREATER 0)
        foreach(index RANGE 1 ${count})
            get_target_property(filter ${name} CORVESSA_TEST_SUBSET_${index}_FILTER)
            get_target_property(subsetLabels ${name} CORVESSA_TEST_SUBSET_${index}_LABELS)
            get_target_property(subsetLocks ${name} CORVESSA_TEST_SUBSET_${index}_RESOURCE_LOCK)
            get_target_property(timeout ${name} CORVESSA_TEST_SUBSET_${index}_TIMEOUT)
            get_target_property(cost ${name} CORVESSA_TEST_SUBSET_${index}_COST)
            foreach(variable subsetLabels subsetLocks cost)
                if(NOT ${variable})
                    set(${variable} "")
                endif()
            endforeach()
            if(NOT timeout)
                set(timeout ${binaryTimeout})
            endif()
            corvessa_suite_entry(entry ${index} "${filter}" "${labels};${subsetLabels}" "${locks};${subsetLocks}"
                ${timeout} "${cost}")
            string(APPEND entries "${entry}")
            if(excluded)
                string(APPEND excluded ":")
            endif()
            string(APPEND excluded "${filter}")
        endforeach()
        set(excluded "-${excluded}")
    endif()
    corvessa_suite_entry(entry 0 "${excluded}" "${labels}" "${locks}" ${binaryTimeout} "")
    string(APPEND entries "${entry}")

    set(arguments "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_arguments.cmake")
    set(listed "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    file(WRITE "${arguments}" "${entries}")
    add_custom_command(TARGET ${name} POST_BUILD
        BYPRODUCTS "${listed}"
        COMMAND "${CMAKE_COMMAND}" "-DTEST_EXECUTABLE=$<TARGET_FILE:${name}>"
                "-DTEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" "-DARGUMENTS_FILE=${arguments}"
                "-DCTEST_FILE=${listed}" -P "${PROJECT_SOURCE_DIR}/cmake/RegisterTestSuites.cmake"
        VERBATIM)
    set(included "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
    file(WRITE "${included}"
        "if(EXISTS \"${listed}\")\n"
        "    include(\"${listed}\")\n"
        "else()\n"
        "    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${included}")
endfunction()

# Sets <out> to one entry of the registration's arguments: the tests that
# the GoogleTest filter chooses, with their labels, resource locks, the
# time limit of one test and the cost of each suite (empty: none given).
function(corvessa_suite_entry out index filter labels locks timeout cost)
    list(REMOVE_ITEM labels "")
    list(REMOVE_ITEM locks "")
    string(CONCAT entry "list(APPEND entries ${index})\n"
                        "set(entryFilter_${index} [==[${filter}]==])\n"
                        "set(entryLabels_${index} [==[${labels}]==])\n"
                        "set(entryLocks_${index} [==[${locks}]==])\n"
                        "set(entryTimeout_${index} ${timeout})\n"
                        "set(entryCost_${index} [==[${cost}]==])\n")
    set(${out} "${entry}" PARENT_SCOPE)
endfunction()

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

# A static library of the given sources; a folder that holds no source yet
# gives an interface library with the same include folder and dependencies.
function(corvessa_add_library name sources depends)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        if(depends)
            target_link_libraries(${name} PUBLIC ${depends})
        endif()
        corvessa_set_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        if(depends)
            target_link_libraries(${name} INTERFACE ${depends})
        endif()
    endif()
endfunction()

# A test binary made of every test source in the current folder, with its
# tests registered one by one so that CTest can filter and time them.
# ENVIRONMENT takes VAR=value entries set for every test of the binary;
# TIMEOUT the seconds each test may take (60 when not given).
function(corvessa_test_binary name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "DEPENDS;LABELS;ENVIRONMENT;RESOURCE_LOCK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gmock GTest::gtest_main Threads::Threads)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    corvessa_set_warnings(${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    set(props TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LABELS)
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    if(ARG_ENVIRONMENT)
        list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    # Tests that share something outside the process (the X server's
    # clipboard) name it here, and CTest runs them one at a time.
    if(ARG_RESOURCE_LOCK)
        list(APPEND props RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${props})
endfunction()

# Helpers shared by every folder's CMakeLists.
#
# zq_add_library(<target> [DIRS <dir>...] [DEPS <target>...] [RESOURCES <qrc>...])
#   One static library per source folder (a shared one with ZQ_SHARED_LIBS). The sources are the
#   .cpp/.h files found in the listed folders (the current folder when none is given), so adding a
#   file needs no CMake change; subfolders that form their own target are left out by naming DIRS
#   explicitly.
function(zq_add_library target)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS;RESOURCES;EXCLUDE" ${ARGN})
    if(NOT ARG_DIRS)
        set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ex}")
    endforeach()
    list(APPEND sources ${ARG_RESOURCES})
    if(NOT sources)
        # A folder whose subsystem is not written yet: an interface target keeps the link
        # graph of the executable whole until its first source lands.
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
        return()
    endif()
    if(ZQ_SHARED_LIBS)
        add_library(${target} SHARED ${sources})
    else()
        add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${ARG_DIRS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# zq_strip_test_debug_info(<target>): compiles and links a test or benchmark program without debug
# information unless ZQ_TEST_DEBUG_INFO is on or the build is a sanitizer's (the link dropped it
# anyway, and writing it took a quarter of each test source's compile).
function(zq_strip_test_debug_info target)
    if(NOT ZQ_TEST_DEBUG_INFO AND NOT ZQ_ASAN AND NOT ZQ_TSAN)
        target_compile_options(${target} PRIVATE -g0)
        target_link_options(${target} PRIVATE -Wl,-S)
    endif()
endfunction()

# zq_test_code_options(<target>): how a test's own code is compiled (and the precompiled header
# its compile uses, which must match it).
function(zq_test_code_options target)
    zq_strip_test_debug_info(${target})
    # The test's own code at -O1, the libraries it tests as they ship (-O2): no test measures
    # its own speed, and its compile takes a sixth less. Under AddressSanitizer at -O0, which
    # still checks every access and compiles in two fifths less time than -O1 there: the test
    # code only drives the libraries, where the time goes.
    if(ZQ_ASAN)
        target_compile_options(${target} PRIVATE -O0)
    else()
        target_compile_options(${target} PRIVATE -O1)
    endif()
endfunction()

# zq_qt_modules(<out> <target>...): the Qt targets whose usage requirements the targets pass on
# to what links them, sorted.
function(zq_qt_modules out)
    set(seen)
    set(modules)
    set(pending ${ARGN})
    while(pending)
        list(POP_FRONT pending item)
        if(item MATCHES "^\\$<" OR NOT TARGET ${item} OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^Qt5::")
            list(APPEND modules ${item})
        endif()
        get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
        if(next)
            list(APPEND pending ${next})
        endif()
    endwhile()
    list(SORT modules)
    set(${out} ${modules} PARENT_SCOPE)
endfunction()

# zq_test_pch(<out> <target>...): the target that precompiles QtTest for tests linking the
# targets, one per set of Qt modules they see; made at the first need.
function(zq_test_pch out)
    zq_qt_modules(modules ${ARGN})
    string(REPLACE "Qt5::" "" name "${modules}")
    string(MAKE_C_IDENTIFIER "zq_testpch_${name}" name)
    if(NOT TARGET ${name})
        add_library(${name} OBJECT ${ZQ_TEST_PCH_SOURCE})
        set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
        zq_test_code_options(${name})
        target_link_libraries(${name} PRIVATE ${modules})
        target_precompile_headers(${name} PRIVATE <QtTest>)
    endif()
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# zq_add_qtests(LABEL <label> LIBS <target>... [DIR <dir>])
#   Every tst_*.cpp in the folder becomes one QtTest executable and one CTest test, named after
#   the file, labelled with the subsystem folder, run offscreen. A test that also needs wine names
#   itself tst_wine_*.cpp and gets the label "wine" as well; one that needs a real X server with a
#   window manager names itself tst_x11_*.cpp, gets the label "x11" and runs through
#   scripts/x11-run.sh; a tst_x11_wine_*.cpp needs both (the IDE, the programs it builds and the
#   inspector on the one display of x11-run.sh) and gets both labels.
function(zq_add_qtests)
    cmake_parse_arguments(ARG "" "LABEL;DIR;TIMEOUT" "LIBS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(NOT ARG_TIMEOUT)
        # The limit catches a hang, it does not time a test: tests that compile generated programs
        # with MinGW took over five minutes while every core of the machine was busy.
        set(ARG_TIMEOUT 900)
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/tst_*.cpp)
    file(GLOB qrcs CONFIGURE_DEPENDS ${ARG_DIR}/*.qrc)
    if(ZQ_ASAN OR ZQ_TSAN)
        # A sanitizer build runs no wine test (the Windows programs are not instrumented), so it
        # does not build them either.
        list(FILTER tests EXCLUDE REGEX "/tst_(x11_)?wine_[^/]*$")
    endif()
    # QtTest (with all of QtCore and, where the tests link them, the GUI parts of QtTest) is
    # parsed once into a precompiled header for all folders whose tests see the same Qt modules
    # (their definitions decide what QtTest holds). A folder of one test gains nothing from it.
    set(pch "")
    list(LENGTH tests count)
    if(ZQ_TEST_PCH AND count GREATER 1)
        zq_test_pch(pch ${ARG_LIBS} zq_testsupport Qt5::Test)
    endif()
    foreach(src IN LISTS tests)
        get_filename_component(name ${src} NAME_WE)
        set(exe ${ARG_LABEL}_${name})
        add_executable(${exe} ${src} ${qrcs})
        zq_test_code_options(${exe})
        target_link_libraries(${exe} PRIVATE ${ARG_LIBS} zq_testsupport Qt5::Test)
        target_compile_definitions(${exe} PRIVATE
            ZQ_TEST_DATA_DIR="${ARG_DIR}/data"
            ZQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        if(pch)
            target_precompile_headers(${exe} REUSE_FROM ${pch})
            # AUTOMOC's mocs_compilation.cpp of a test is empty (the test includes its own .moc),
            # yet with the precompiled header it loaded the whole header for nothing: some three
            # seconds per test, a fifth of the build's compile time.
            set_source_files_properties(
                ${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/mocs_compilation.cpp
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
        set(labels ${ARG_LABEL})
        # An IDE window prepares a first MinGW build in the background once it is up; tests
        # start hundreds of windows, and that work would only load the machine under them (the
        # preparation's own test drives it directly).
        set(x11env "ZQ_BUILD_DIR=${PROJECT_BINARY_DIR}" "DA_ZOR_DISABLE_BUILD_PREPARATION=1"
                   ${ZQ_SANITIZER_ENV})
        set(env "QT_QPA_PLATFORM=offscreen" ${x11env})
        if(name MATCHES "^tst_x11_")
            # On a private X server with a window manager (scripts/x11-run.sh picks the xcb
            # platform); 77 means the tools are missing outside CI.
            add_test(NAME ${exe}
                     COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/x11-run.sh $<TARGET_FILE:${exe}>)
            list(APPEND labels x11)
            if(name MATCHES "^tst_x11_wine_")
                list(APPEND labels wine)
                list(APPEND x11env "QTEST_FUNCTION_TIMEOUT=1800000")
            endif()
            set_tests_properties(${exe} PROPERTIES
                LABELS "${labels}"
                TIMEOUT ${ARG_TIMEOUT}
                SKIP_RETURN_CODE 77
                ENVIRONMENT "${x11env}")
            continue()
        endif()
        add_test(NAME ${exe} COMMAND ${exe})
        set(testenv ${env})
        if(name MATCHES "^tst_wine_")
            list(APPEND labels wine)
            # Builds and runs of programs are bounded by the test's TIMEOUT; QtTest's own limit
            # of five minutes for all rows of one function cut them short and left programs behind.
            list(APPEND testenv "QTEST_FUNCTION_TIMEOUT=1800000")
            # The wine tests take minutes where the others take seconds: a run without timings of
            # its own (a fresh clone) starts them first, so that none of them is left alone at
            # the end of a parallel run.
            set_tests_properties(${exe} PROPERTIES COST 1000)
        endif()
        set_tests_properties(${exe} PROPERTIES
            LABELS "${labels}"
            TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "${testenv}")
    endforeach()
endfunction()

# The x64 MinGW cross compiler, for the small Win32 tools the build makes; empty when missing.
find_program(ZQ_MINGW64_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)

# zq_add_win64_tool(<target> SOURCE <cpp> OUTPUT <exe> [LIBS <lib>...])
#   Cross-builds one Win32 tool for x64 (an x64 tool also sees x86 programs) into OUTPUT as part
#   of every build. Only where ZQ_MINGW64_CXX was found.
function(zq_add_win64_tool target)
    cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "LIBS" ${ARGN})
    get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
    list(TRANSFORM ARG_LIBS PREPEND -l)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ZQ_MINGW64_CXX} -std=c++17 -O1 -municode -static -Wall -Wextra
            ${ARG_SOURCE} -o ${ARG_OUTPUT} ${ARG_LIBS}
        DEPENDS ${ARG_SOURCE}
        COMMENT "Cross-building ${target}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()

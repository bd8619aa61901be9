# Native libraries of the support-library modules: third-party C or C++ code that a module's
# runtime calls, compiled once per architecture with the MinGW cross compilers into
# ${ZQ_STDLIB_NATIVE_DIR}/<arch>/lib<name>.a. Nothing of it is committed: the sources come from
# Debian or npm packages that scripts/setup.sh installs. The MinGW driver puts the folder of the
# build's architecture on the link line (-L), and a module names the library in the "linkLibs"
# of its library.json, so it is linked only into programs that use the module.
#
# zq_add_stdlib_native(<name> SOURCES <file>... [INCLUDES <dir>...] [DEFINES <def>...]
#                      [FLAGS <flag>...] [DEPENDS <file>...] [OUTPUT_DIR <dir>])
#   Compiles the sources (.c with gcc, others with g++ -std=c++17) for x86 and x64 at -O2 and
#   archives them into <OUTPUT_DIR>/<arch>/lib<name>.a (OUTPUT_DIR is ${ZQ_STDLIB_NATIVE_DIR}
#   unless given); DEPENDS names headers whose change compiles the sources again. The target
#   stdlib_native_<name> is part of `all`. Without a cross compiler the library is left out with
#   a message (the wine tests then report the missing tools).
#
# A module whose library is built here keeps the call in resources/library/stdlib/<key>/
# native.cmake, which src/library/CMakeLists.txt includes.

set(ZQ_STDLIB_NATIVE_DIR ${PROJECT_BINARY_DIR}/stdlib-native)
# The cache outside the repository where scripts/setup.sh keeps the third-party sources that no
# Debian package carries; a module's native.cmake checks their SHA-256 before it compiles them.
set(ZQ_THIRD_PARTY_CACHE "$ENV{ZQ_THIRD_PARTY_CACHE}")
if(NOT ZQ_THIRD_PARTY_CACHE)
    set(ZQ_THIRD_PARTY_CACHE "$ENV{HOME}/.cache/zelqora/third-party")
endif()

function(zq_add_stdlib_native name)
    cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;INCLUDES;DEFINES;FLAGS;DEPENDS" ${ARGN})
    if(NOT ARG_OUTPUT_DIR)
        set(ARG_OUTPUT_DIR ${ZQ_STDLIB_NATIVE_DIR})
    endif()
    set(archives)
    foreach(arch x86 x64)
        if(arch STREQUAL "x86")
            set(triple i686-w64-mingw32)
        else()
            set(triple x86_64-w64-mingw32)
        endif()
        find_program(ZQ_MINGW_GCC_${arch} NAMES ${triple}-gcc-posix ${triple}-gcc)
        find_program(ZQ_MINGW_GXX_${arch} NAMES ${triple}-g++-posix ${triple}-g++)
        find_program(ZQ_MINGW_AR_${arch} NAMES ${triple}-gcc-ar ${triple}-ar)
        if(NOT ZQ_MINGW_GCC_${arch} OR NOT ZQ_MINGW_GXX_${arch} OR NOT ZQ_MINGW_AR_${arch})
            message(STATUS "stdlib-native: ${triple} tools missing, lib${name}.a (${arch}) left out")
            continue()
        endif()
        set(out ${ARG_OUTPUT_DIR}/${arch})
        set(objdir ${CMAKE_CURRENT_BINARY_DIR}/stdlib-native-${name}/${arch})
        set(common -O2 -w)
        foreach(dir IN LISTS ARG_INCLUDES)
            list(APPEND common -I${dir})
        endforeach()
        foreach(def IN LISTS ARG_DEFINES)
            list(APPEND common -D${def})
        endforeach()
        list(APPEND common ${ARG_FLAGS})
        set(objects)
        foreach(src IN LISTS ARG_SOURCES)
            get_filename_component(stem ${src} NAME_WE)
            get_filename_component(ext ${src} EXT)
            set(obj ${objdir}/${stem}.o)
            if(ext STREQUAL ".c")
                set(compiler ${ZQ_MINGW_GCC_${arch}})
                set(language)
            else()
                set(compiler ${ZQ_MINGW_GXX_${arch}})
                set(language -std=c++17)
            endif()
            add_custom_command(OUTPUT ${obj}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
                COMMAND ${ZQ_CROSS_COMPILER_LAUNCHER} ${compiler} ${common} ${language} -c ${src}
                        -o ${obj}
                DEPENDS ${src} ${ARG_DEPENDS}
                COMMENT "stdlib-native ${name} (${arch}): ${stem}"
                VERBATIM)
            list(APPEND objects ${obj})
        endforeach()
        set(archive ${out}/lib${name}.a)
        add_custom_command(OUTPUT ${archive}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
            COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
            COMMAND ${ZQ_MINGW_AR_${arch}} rcs ${archive} ${objects}
            DEPENDS ${objects}
            COMMENT "stdlib-native: lib${name}.a (${arch})"
            VERBATIM)
        list(APPEND archives ${archive})
    endforeach()
    if(archives)
        add_custom_target(stdlib_native_${name} ALL DEPENDS ${archives})
    endif()
endfunction()

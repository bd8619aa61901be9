# The script engine of the JS引擎类 and JS_ES引擎类 classes: Duktape's single source from
# Debian's duktape-dev (scripts/setup.sh installs it), compiled once per architecture into the
# engine folder toolchain/quickjs of the build tree, where a build looks for the engine beside the
# IDE:
#
#   toolchain/quickjs/include/duktape.h, duk_config.h
#   toolchain/quickjs/lib/x86/libzq_duktape.a, lib/x64/libzq_duktape.a
#
# Debian's configuration leaves the execution time-out check off; the copy used here turns it on
# with its interrupt counter, so that a script past its time is stopped. The check is a function
# of the program (zq_duktape_exec_timeout, in the modules' runtime), so the library links only
# into programs that use the engine. The source is compiled from a private copy beside that
# configuration: duktape.c takes duktape.h and duk_config.h from its own folder first.
set(zq_duktape_share /usr/share/duktape)
set(zq_duktape_root ${PROJECT_BINARY_DIR}/toolchain/quickjs)
set(zq_duktape_work ${CMAKE_CURRENT_BINARY_DIR}/duktape)
if(NOT EXISTS ${zq_duktape_share}/duktape.c OR NOT EXISTS ${zq_duktape_share}/duk_config.h)
    message(STATUS "stdlib-native: ${zq_duktape_share}/duktape.c missing (duktape-dev), "
                   "the script engine is left out")
else()
    file(READ ${zq_duktape_share}/duk_config.h zq_duk_config)
    set(zq_duk_timeout_off "#undef DUK_USE_EXEC_TIMEOUT_CHECK\n")
    set(zq_duk_counter_off "#undef DUK_USE_INTERRUPT_COUNTER\n")
    string(FIND "${zq_duk_config}" "${zq_duk_timeout_off}" zq_duk_timeout_at)
    string(FIND "${zq_duk_config}" "${zq_duk_counter_off}" zq_duk_counter_at)
    if(zq_duk_timeout_at EQUAL -1 OR zq_duk_counter_at EQUAL -1)
        message(WARNING "stdlib-native: ${zq_duktape_share}/duk_config.h has no switches for the "
                        "execution time-out check; the script engine is left out")
    else()
        string(REPLACE "${zq_duk_timeout_off}"
            "#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) zq_duktape_exec_timeout((udata))
#if defined(__cplusplus)
extern \"C\"
#endif
duk_bool_t zq_duktape_exec_timeout(void *udata);
" zq_duk_config "${zq_duk_config}")
        string(REPLACE "${zq_duk_counter_off}" "#define DUK_USE_INTERRUPT_COUNTER\n"
            zq_duk_config "${zq_duk_config}")
        # Written through configure_file, which leaves an unchanged copy alone.
        file(WRITE ${zq_duktape_work}/duk_config.h.in "${zq_duk_config}")
        foreach(dir ${zq_duktape_work} ${zq_duktape_root}/include)
            configure_file(${zq_duktape_work}/duk_config.h.in ${dir}/duk_config.h COPYONLY)
            configure_file(${zq_duktape_share}/duktape.h ${dir}/duktape.h COPYONLY)
        endforeach()
        configure_file(${zq_duktape_share}/duktape.c ${zq_duktape_work}/duktape.c COPYONLY)
        zq_add_stdlib_native(zq_duktape
            SOURCES ${zq_duktape_work}/duktape.c
            DEPENDS ${zq_duktape_work}/duk_config.h ${zq_duktape_work}/duktape.h
            OUTPUT_DIR ${zq_duktape_root}/lib)
    endif()
endif()

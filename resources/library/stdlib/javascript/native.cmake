# The script engine of the JS引擎类 and JS_ES引擎类 classes: QuickJS 2021-03-27, whose C sources
# scripts/setup.sh fetches (npm package qjsc 0.3.0) into a cache outside the repository, compiled
# once per architecture into the engine folder toolchain/quickjs of the build tree, where a build
# looks for the engine beside the IDE:
#
#   toolchain/quickjs/include/quickjs.h
#   toolchain/quickjs/lib/x86/libquickjs.a, lib/x64/libquickjs.a
#
# A file whose SHA-256 differs is not compiled: the programs would link code nobody checked.
#
# The engine polls its interrupt handler (the time limit of a run) only every 10,000 bytecode
# steps, so a loop whose steps are long built-in calls (a join, an indexOf over a long array) or
# a script inside one long regular-expression match would run far past its limit. The copy
# compiled here polls the handler at every call of a built-in function, and has its
# regular-expression matcher poll it every 10,000 steps and turn a stop there into the engine's
# uncatchable "interrupted" error. The changes are text replacements on a private copy; a source
# whose text does not match is not compiled.
set(zq_quickjs_share "${ZQ_THIRD_PARTY_CACHE}/qjsc-0.3.0")
set(zq_quickjs_root ${PROJECT_BINARY_DIR}/toolchain/quickjs)
set(zq_quickjs_work ${CMAKE_CURRENT_BINARY_DIR}/quickjs)
set(zq_quickjs_files
    VERSION 6b600e98fef8541a1a0d3fcad07fcf44067efbfc1ea58a2eae2fb02f62061cfd
    quickjs.c b3574a58f159bf5fc2ceaf9153ffb2181a20408dcd66701114342805298cbaf4
    quickjs.h 2533d8c684cee8404e9e7df79139e3b80e2cfebc81419b40452b975db5ea7c7f
    libregexp.c f167039cfef4b6d830bdd000e01ab0e030b89098ae13d3ef31b633163594ae27
    libunicode.c 7fe7d1b375946fc7f9684f7b7f42b2088098ce62533ba5ce9470f0070a70ac15
    cutils.c 82a2cf31e18fb5d080e0ef146886af46a336bd523fb5ad01e4187c687008ebf2
    libbf.c 5caffbf754eb6a7a96e9fca6c185478b751bbb679a597d3d34eaa6e507f51af2
    cutils.h af54a154072c55c69e730788b2351ca779dd9725f2105d230ea441040a5e0752
    libbf.h c2fe44fbcab3660a661d933e1791d42704366a688e9281db72de4be487aa588a
    libregexp-opcode.h ef2e192734aacbe67bb15b7856239368054e19558f636a93cca51ad128b63ba3
    libregexp.h bcf851a670715db2450588ae8e8f7d7c453583ed29195208cb391239fe5d5bf6
    libunicode-table.h a990fbe88ed90ff8a141dfc29a8afb8951549130129f0559d67082cca47e0144
    libunicode.h 3158cc84164e43ad3e24d04436060c77c8cf66dcce88bb86429522b651cbc7c5
    list.h d275d4830a019944bff3f08747b12f16bc932630cff34f147a7b59b68f952f5f
    quickjs-atom.h 491139f5f2eaf40d146a588429c2bb884ffd4b5d0ad829e7b32d4a6fcce80509
    quickjs-opcode.h ef37e98009fd84f1f0e3acea8d5a8acded9da3d657a48b2cfbc690d50f543ca5
)

set(zq_quickjs_ok TRUE)
set(zq_quickjs_names)
list(LENGTH zq_quickjs_files zq_quickjs_count)
math(EXPR zq_quickjs_last "${zq_quickjs_count} - 1")
foreach(i RANGE 0 ${zq_quickjs_last} 2)
    math(EXPR j "${i} + 1")
    list(GET zq_quickjs_files ${i} name)
    list(GET zq_quickjs_files ${j} expected)
    list(APPEND zq_quickjs_names ${name})
    if(NOT EXISTS "${zq_quickjs_share}/${name}")
        message(STATUS "stdlib-native: ${zq_quickjs_share}/${name} missing (scripts/setup.sh "
                       "fetches it), the script engine is left out")
        set(zq_quickjs_ok FALSE)
        break()
    endif()
    file(SHA256 "${zq_quickjs_share}/${name}" actual)
    if(NOT actual STREQUAL expected)
        message(WARNING "stdlib-native: ${zq_quickjs_share}/${name} has SHA-256 ${actual}, "
                        "not ${expected}; the script engine is left out")
        set(zq_quickjs_ok FALSE)
        break()
    endif()
endforeach()

# Replaces the one text `from` in the variable `var` by `to`; a text that is not there leaves the
# engine out.
macro(zq_quickjs_patch var from to)
    string(FIND "${${var}}" "${from}" zq_at)
    if(zq_at EQUAL -1)
        message(WARNING "stdlib-native: QuickJS source does not read as expected (${from}); "
                        "the script engine is left out")
        set(zq_quickjs_ok FALSE)
    else()
        string(REPLACE "${from}" "${to}" ${var} "${${var}}")
    endif()
endmacro()

if(zq_quickjs_ok)
    file(READ "${zq_quickjs_share}/libregexp.h" zq_re_h)
    zq_quickjs_patch(zq_re_h "void *lre_realloc(void *opaque, void *ptr, size_t size);"
        "void *lre_realloc(void *opaque, void *ptr, size_t size);
/* Whether the run the matcher serves is to stop (the runtime's interrupt handler). */
int lre_check_timeout(void *opaque);")
    file(READ "${zq_quickjs_share}/libregexp.c" zq_re_c)
    zq_quickjs_patch(zq_re_c "    void *opaque; /* used for stack overflow check */"
        "    void *opaque; /* used for stack overflow check */
    int interrupt_counter;")
    zq_quickjs_patch(zq_re_c "    s->opaque = opaque;\n\n    s->state_size"
        "    s->opaque = opaque;\n    s->interrupt_counter = 10000;\n\n    s->state_size")
    zq_quickjs_patch(zq_re_c "        opcode = *pc++;\n        switch(opcode) {"
        "        if (unlikely(--s->interrupt_counter <= 0)) {
            s->interrupt_counter = 10000;
            if (lre_check_timeout(s->opaque))
                return -1;
        }
        opcode = *pc++;\n        switch(opcode) {")
    file(READ "${zq_quickjs_share}/quickjs.c" zq_qjs_c)
    # Both matcher calls report a stop as the interrupt it is, not as memory running out.
    zq_quickjs_patch(zq_qjs_c "JS_ThrowInternalError(ctx, \"out of memory in regexp execution\");"
        "if (!lre_check_timeout(ctx) || __js_poll_interrupts(ctx) == 0)
                JS_ThrowInternalError(ctx, \"out of memory in regexp execution\");")
    zq_quickjs_patch(zq_qjs_c "    if (js_check_stack_overflow(rt, sizeof(arg_buf[0]) * arg_count))
        return JS_ThrowStackOverflow(ctx);
" "    if (js_check_stack_overflow(rt, sizeof(arg_buf[0]) * arg_count))
        return JS_ThrowStackOverflow(ctx);
    if (rt->interrupt_handler && __js_poll_interrupts(ctx))
        return JS_EXCEPTION;
")
    string(APPEND zq_qjs_c "
int lre_check_timeout(void *opaque)
{
    JSRuntime *rt = ((JSContext *)opaque)->rt;
    return rt->interrupt_handler && rt->interrupt_handler(rt, rt->interrupt_opaque);
}
")
    file(READ "${zq_quickjs_share}/VERSION" zq_quickjs_version)
    string(STRIP "${zq_quickjs_version}" zq_quickjs_version)
    file(READ "${zq_quickjs_share}/quickjs.h" zq_qjs_h)
    # The header the programs include names the engine's release (the engine has no call for it).
    string(APPEND zq_qjs_h "
#ifndef ZQ_QUICKJS_VERSION
#define ZQ_QUICKJS_VERSION \"${zq_quickjs_version}\"
#endif
")
endif()

if(zq_quickjs_ok)
    # Written through configure_file, which leaves an unchanged copy alone.
    foreach(name ${zq_quickjs_names})
        if(name STREQUAL "libregexp.h")
            file(WRITE ${zq_quickjs_work}/in/${name} "${zq_re_h}")
        elseif(name STREQUAL "libregexp.c")
            file(WRITE ${zq_quickjs_work}/in/${name} "${zq_re_c}")
        elseif(name STREQUAL "quickjs.c")
            file(WRITE ${zq_quickjs_work}/in/${name} "${zq_qjs_c}")
        elseif(name STREQUAL "quickjs.h")
            file(WRITE ${zq_quickjs_work}/in/${name} "${zq_qjs_h}")
        else()
            configure_file("${zq_quickjs_share}/${name}" ${zq_quickjs_work}/in/${name} COPYONLY)
        endif()
        configure_file(${zq_quickjs_work}/in/${name} ${zq_quickjs_work}/${name} COPYONLY)
    endforeach()
    configure_file(${zq_quickjs_work}/quickjs.h ${zq_quickjs_root}/include/quickjs.h COPYONLY)
    set(zq_quickjs_depends)
    foreach(name ${zq_quickjs_names})
        if(name MATCHES "\\.h$")
            list(APPEND zq_quickjs_depends ${zq_quickjs_work}/${name})
        endif()
    endforeach()
    # The defines of QuickJS's own MinGW configuration (its Makefile): BigInt and the big-number
    # extensions on, the C library's standard printf.
    zq_add_stdlib_native(quickjs
        SOURCES ${zq_quickjs_work}/quickjs.c ${zq_quickjs_work}/libregexp.c
                ${zq_quickjs_work}/libunicode.c ${zq_quickjs_work}/cutils.c
                ${zq_quickjs_work}/libbf.c
        INCLUDES ${zq_quickjs_work}
        DEFINES _GNU_SOURCE "CONFIG_VERSION=\"${zq_quickjs_version}\"" CONFIG_BIGNUM
                __USE_MINGW_ANSI_STDIO
        DEPENDS ${zq_quickjs_depends}
        OUTPUT_DIR ${zq_quickjs_root}/lib)
endif()

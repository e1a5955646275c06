# The browser build (Emscripten). Its libraries were built by scripts/build-web from Debian's
# sources into one prefix; nothing of the host's own libraries is linked.
set(FROSTING_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
    "Where scripts/build-web installed the browser build's libraries")
# Declarations only, for libraries the game opens at run time and the browser build never finds
# (libcurl, FFmpeg): the code that would call them compiles and reports them missing.
set(FROSTING_WEB_HOST_HEADERS ${FROSTING_WEB_PREFIX}/host-headers)
set(ENV{PKG_CONFIG_LIBDIR} ${FROSTING_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Every object shares one memory with the game's worker threads; coroutines hand over to each
# other with tail calls.
add_compile_options(-pthread -mtail-call)
add_link_options(-pthread -mtail-call)
# The C++ library's coroutines live under std::experimental (web-compat/coroutine).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

add_library(frosting_web_sdl2 INTERFACE)
target_include_directories(frosting_web_sdl2 SYSTEM INTERFACE ${FROSTING_WEB_PREFIX}/include/SDL2)
target_link_libraries(frosting_web_sdl2 INTERFACE ${FROSTING_WEB_PREFIX}/lib/libSDL2.a)
add_library(frosting_web_sqlite3 INTERFACE)
target_include_directories(frosting_web_sqlite3 SYSTEM INTERFACE ${FROSTING_WEB_PREFIX}/include)
target_link_libraries(frosting_web_sqlite3 INTERFACE ${FROSTING_WEB_PREFIX}/lib/libsqlite3.a)
set(OPENSSL_ROOT_DIR ${FROSTING_WEB_PREFIX})
set(OPENSSL_USE_STATIC_LIBS ON)

# Headers the browser build's C++ library lacks, in terms of what it has.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)

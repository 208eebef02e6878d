# The web build's third-party libraries: emcc builds of Debian's source
# packages under KESTRABO_WEB_PREFIX (scripts/web/build-deps.sh), and the
# header-only ones linked into its include/ folder. They take the names the
# desktop build gets from pkg-config and CMake packages, so every subsystem's
# build file stays the same.
set(KESTRABO_WEB_PREFIX "" CACHE PATH "Where scripts/web/build-deps.sh installed the web libraries")
if(NOT EXISTS ${KESTRABO_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "KESTRABO_WEB_PREFIX (${KESTRABO_WEB_PREFIX}) holds no web libraries; run scripts/web/build-deps.sh")
endif()
set(web ${KESTRABO_WEB_PREFIX})
# Subsystems that ask pkg-config (Ogg Vorbis) find the web builds' .pc files
# and only those.
set(ENV{PKG_CONFIG_LIBDIR} ${web}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
link_directories(${web}/lib)

function(kestrabo_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

# No threads on the web: the game runs on the browser's main thread.
kestrabo_web_library(Threads::Threads)
kestrabo_web_library(fmt::fmt INCLUDES ${web}/include DEFINES FMT_HEADER_ONLY=1)
kestrabo_web_library(glm::glm INCLUDES ${web}/include)
kestrabo_web_library(CLI11::CLI11 INCLUDES ${web}/include)
kestrabo_web_library(PkgConfig::TOMLPP INCLUDES ${web}/include DEFINES TOML_HEADER_ONLY=1)
kestrabo_web_library(SQLite::SQLite3 INCLUDES ${web}/include LIBS ${web}/lib/libsqlite3.a)
kestrabo_web_library(PkgConfig::SDL2 INCLUDES ${web}/include/SDL2 LIBS ${web}/lib/libSDL2.a)
kestrabo_web_library(PkgConfig::SDL2_MIXER INCLUDES ${web}/include/SDL2 LIBS ${web}/lib/libSDL2_mixer.a PkgConfig::SDL2)
# WebGL 2 comes from Emscripten's own OpenGL ES library (-sUSE_WEBGL2 on the
# executable); nothing loads the functions.
kestrabo_web_library(PkgConfig::EPOXY)
kestrabo_web_library(kestrabo_bullet INCLUDES ${web}/include/bullet
  LIBS ${web}/lib/libBulletDynamics.a ${web}/lib/libBulletCollision.a ${web}/lib/libLinearMath.a)
kestrabo_web_library(kestrabo_stb INCLUDES ${web}/include/stb)
# stb's implementations, which the desktop takes from Debian's libstb.
add_library(kestrabo_stb_impl STATIC ${PROJECT_SOURCE_DIR}/web/StbImplementations.c)
target_link_libraries(kestrabo_stb_impl PUBLIC kestrabo_stb)
set(KESTRABO_STB_IMPL kestrabo_stb_impl)

# C++ exceptions as WebAssembly exceptions (the scene data's parser throws);
# WebAssembly tail calls, which the routines' symmetric transfer between
# coroutines needs; and the same optimisation at link time, where emcc
# optimises the module.
add_compile_options(-fwasm-exceptions -mtail-call)
# libc++ 13 has coroutines only as <experimental/coroutine> (see
# engine/core/Compat.h), which clang 14 warns about at every coroutine.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions -mtail-call $<$<CONFIG:Release>:-O3>)

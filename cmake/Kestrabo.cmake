# Shared build settings: warnings for our own code, sanitizers, third-party
# packages found once, and helpers for tests and subfolders.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/KestraboWeb.cmake)
else()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)

if(NOT TARGET kestrabo_bullet)
  add_library(kestrabo_bullet INTERFACE)
  target_include_directories(kestrabo_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(kestrabo_bullet INTERFACE ${BULLET_LIBRARIES})
  add_library(kestrabo_stb INTERFACE)
  target_include_directories(kestrabo_stb SYSTEM INTERFACE /usr/include/stb)
endif()
set(KESTRABO_STB_IMPL /usr/lib/x86_64-linux-gnu/libstb.a)
endif()

if(KESTRABO_SANITIZE)
  # -O1 and line tables only: quick to build, still readable stack traces.
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # GCC's flow analysis under the sanitizers at -O1 reports the standard
  # library's own members as maybe uninitialised; the normal build checks it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings (as errors with KESTRABO_WERROR) on our code only; third-party headers come in as
# system includes so their warnings never stop the build.
function(kestrabo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KESTRABO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so each subsystem
# folder owns its own build file.
function(kestrabo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A library from every .cpp of the current folder (and its detail/ folder).
function(kestrabo_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kestrabo_warnings(${name})
endfunction()

# One GoogleTest executable from every .cpp of the current folder.
function(kestrabo_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Every test file includes GoogleTest; parsing it once per executable
  # instead of once per file is a large share of the test build.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <functional>)
  kestrabo_warnings(${name})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Once the standard headers come from the precompiled header, GCC 12
    # reports std::string's own inlined copies in test bodies (known false
    # positives of these warnings at -O2).
    target_compile_options(${name} PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# One Google Benchmark program from every .cpp of the current folder.
function(kestrabo_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  kestrabo_warnings(${name})
endfunction()

# Under fuzzing, our libraries that a fuzz target links are compiled with
# coverage and the sanitizers too: the fuzzer is guided by the decoder it
# tests, not just by its harness. Whatever links them gets the sanitizer
# runtimes. System libraries (Bullet, libvorbisfile, ...) stay as they are.
function(kestrabo_fuzz_instrument)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    get_target_property(type ${lib} TYPE)
    get_target_property(done ${lib} KESTRABO_FUZZ_INSTRUMENTED)
    if(imported OR done OR NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    set_target_properties(${lib} PROPERTIES KESTRABO_FUZZ_INSTRUMENTED ON)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(deps)
      kestrabo_fuzz_instrument(${deps})
    endif()
  endforeach()
endfunction()

# A fuzz target: LLVMFuzzerTestOneInput in SOURCES. With KESTRABO_FUZZ
# (clang) it is a libFuzzer binary; otherwise a replay driver that runs the
# files given on its command line, so the corpus doubles as regression tests.
# CORPUS is the folder of seeds scripts/fuzz.sh starts from (default:
# corpus/ beside the target).
function(kestrabo_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
  if(KESTRABO_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    kestrabo_fuzz_instrument(${ARG_LIBS})
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  kestrabo_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY KESTRABO_FUZZERS ${name})
  set_property(GLOBAL APPEND PROPERTY KESTRABO_FUZZER_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KESTRABO_FUZZER_CORPORA ${ARG_CORPUS})
endfunction()

# The browser build: the same game, compiled to WebAssembly with Debian's
# Emscripten. The libraries come from Debian's source packages, built once
# into the build folder by tools/web/build_deps.sh (nothing is downloaded
# from anywhere but Debian's archive).

set(SQUIDGE_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "where the web build's libraries are built")
message(STATUS "web: building the libraries into ${SQUIDGE_WEB_DEPS} (once)")
execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/tools/web/build_deps.sh ${SQUIDGE_WEB_DEPS}
                RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "web: building the libraries failed (tools/web/build_deps.sh)")
endif()
# The toolchain searches only its own root for packages; the libraries'
# prefix joins it. Debian's emscripten also ships stand-in SDL2 configs that
# mean its downloading ports: the prefix must be found first.
list(PREPEND CMAKE_FIND_ROOT_PATH ${SQUIDGE_WEB_DEPS}/prefix)
list(PREPEND CMAKE_PREFIX_PATH ${SQUIDGE_WEB_DEPS}/prefix)

add_compile_options(-fexceptions)
# Library pieces Emscripten's C++ library has under other names (see there);
# clang warns that the older coroutine names it finds will go, which is the
# library's affair, not the game's.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/cmake/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# SDL2_image decodes and encodes PNG with the code it bundles, but its
# installed package file still asks for libpng: a stand-in answers for it.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()

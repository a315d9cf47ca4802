# One library per folder of src/, stacked as src/layers.txt orders them.
#
# A layer's headers are reached as "layer/Header.h" through an include root
# of its own (build/layers/<layer>/<layer> links to src/<layer>), and a
# library passes on only its own root and those of the layers it builds on.
# So a file that includes a header of a layer above it, or beside it, does
# not compile. Third-party libraries are private to platform.
#
# The libraries are shared: the component registrations (static
# initialisers beside each class) run when a library loads, and the many
# test executables share one copy of the game instead of each holding all
# of it. WebAssembly has no shared libraries that fit: there they are static
# and the game links them whole, so the registrations are kept.
if(EMSCRIPTEN)
  set(SQUIDGE_LIBRARY_KIND STATIC)
else()
  set(SQUIDGE_LIBRARY_KIND SHARED)
endif()

# A table line, "<prefix>name: other other ...", into the name and the list.
function(squidge_layer_line line prefix name_var list_var)
  string(REGEX MATCH "^${prefix}([a-z]+):(.*)$" unused "${line}")
  set(${name_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  string(STRIP "${CMAKE_MATCH_2}" others)
  separate_arguments(others UNIX_COMMAND "${others}")
  set(${list_var} ${others} PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/layers.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt layer_lines REGEX "^[a-z]+:")
set(SQUIDGE_LAYERS)
set(SQUIDGE_LIBRARY_LAYERS)  # the layers with sources of their own
foreach(line IN LISTS layer_lines)
  squidge_layer_line("${line}" "" layer below)
  foreach(dependency IN LISTS below)
    if(NOT dependency IN_LIST SQUIDGE_LAYERS)
      message(FATAL_ERROR "src/layers.txt: ${layer} builds on ${dependency}, which is not listed above it")
    endif()
  endforeach()
  list(APPEND SQUIDGE_LAYERS ${layer})

  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)

  # The game's main() is the executable's own, not the app library's.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(sources)
    add_library(sq_${layer} ${SQUIDGE_LIBRARY_KIND} ${sources})
    target_include_directories(sq_${layer} PUBLIC ${root})
    target_compile_options(sq_${layer} PRIVATE ${SQUIDGE_WARNINGS})
    # Calls inside one library stay direct and inlinable, as in one program.
    if(NOT EMSCRIPTEN)
      target_compile_options(sq_${layer} PRIVATE -fno-semantic-interposition)
    endif()
    list(APPEND SQUIDGE_LIBRARY_LAYERS ${layer})
  else()
    add_library(sq_${layer} INTERFACE)
    target_include_directories(sq_${layer} INTERFACE ${root})
  endif()
  list(TRANSFORM below PREPEND sq_)
  if(below)
    if(sources)
      target_link_libraries(sq_${layer} PUBLIC ${below})
    else()
      target_link_libraries(sq_${layer} INTERFACE ${below})
    endif()
  endif()
endforeach()

# Debts (see src/layers.txt): a layer that still includes headers of a layer
# above it gets that include root, privately, and nothing more.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt debt_lines REGEX "^not-yet [a-z]+:")
foreach(line IN LISTS debt_lines)
  squidge_layer_line("${line}" "not-yet " layer above)
  foreach(other IN LISTS above)
    target_include_directories(sq_${layer} PRIVATE ${CMAKE_BINARY_DIR}/layers/${other})
  endforeach()
endforeach()

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder} AND NOT folder IN_LIST SQUIDGE_LAYERS)
    message(FATAL_ERROR "src/${folder} has no line in src/layers.txt: say which layers it builds on")
  endif()
endforeach()

target_link_libraries(sq_platform PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
                      SDL2_image::SDL2_image box2d::box2d nlohmann_json::nlohmann_json)
target_compile_definitions(sq_platform PRIVATE SQUIDGE_VERSION="${PROJECT_VERSION}")
# Every library loads with the program, used or not: its registrations count.
if(NOT EMSCRIPTEN)
  target_link_options(sq_platform INTERFACE LINKER:--no-as-needed)
endif()

# Third-party headers are platform's alone. Their folders sit among the
# system headers that every compile finds, so the other layers get a folder
# of stand-ins searched first: each stand-in has the name of a real header
# and stops the compile with a message saying where it belongs.
find_path(SQUIDGE_SDL_HEADERS SDL.h PATH_SUFFIXES SDL2 REQUIRED)
find_path(SQUIDGE_JSON_ROOT nlohmann/json.hpp REQUIRED)
find_path(SQUIDGE_BOX2D_ROOT box2d/box2d.h REQUIRED)
set(blocked_root ${CMAKE_BINARY_DIR}/layers/third-party-blocked)
set(SQUIDGE_BLOCKED_HEADERS ${blocked_root})
function(squidge_block_headers folder prefix)
  file(GLOB_RECURSE headers RELATIVE ${folder} ${folder}/*.h ${folder}/*.hpp)
  foreach(header IN LISTS headers)
    file(CONFIGURE OUTPUT ${blocked_root}/${prefix}${header} @ONLY
         CONTENT "#error \"<${prefix}${header}> is a third-party header: only src/platform includes it\"\n")
  endforeach()
endfunction()
squidge_block_headers(${SQUIDGE_SDL_HEADERS} "")
squidge_block_headers(${SQUIDGE_SDL_HEADERS} "SDL2/")
squidge_block_headers(${SQUIDGE_JSON_ROOT}/nlohmann "nlohmann/")
squidge_block_headers(${SQUIDGE_BOX2D_ROOT}/box2d "box2d/")
foreach(layer IN LISTS SQUIDGE_LIBRARY_LAYERS)
  if(NOT layer STREQUAL "platform")
    target_include_directories(sq_${layer} BEFORE PRIVATE ${blocked_root})
  endif()
endforeach()

# The whole game but main(): the tests, the benchmarks and the fuzzers link this.
add_library(squidge_game INTERFACE)
target_link_libraries(squidge_game INTERFACE sq_app)

# The page: squidge.js, squidge.wasm, squidge.data (the assets and fonts,
# preloaded into the virtual file system) and our own index.html.

set(SQUIDGE_WEB_FONTS
    /usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf
    /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(font_options)
foreach(font IN LISTS SQUIDGE_WEB_FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "web: ${font} is missing (Debian's fonts-quicksand, fonts-dejavu-core, fonts-wqy-microhei)")
  endif()
  get_filename_component(file ${font} NAME)
  # The game looks in its own assets/fonts first.
  list(APPEND font_options "SHELL:--preload-file ${font}@/assets/fonts/${file}")
endforeach()

# CMake would mangle the '$' of these names on a command line.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# Static libraries drop members nothing refers to, and the components'
# registrations are exactly such members: the game takes them whole.
set(whole_archives)
foreach(layer IN LISTS SQUIDGE_LIBRARY_LAYERS)
  list(APPEND whole_archives $<TARGET_FILE:sq_${layer}>)
endforeach()

set_target_properties(squidge PROPERTIES SUFFIX ".js")
target_link_options(squidge PRIVATE
    "LINKER:--whole-archive" ${whole_archives} "LINKER:--no-whole-archive"
    "SHELL:@${CMAKE_BINARY_DIR}/web-link.rsp"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_squidge_dump_json\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ccall\",\"UTF8ToString\"]"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    ${font_options})
set_property(TARGET squidge APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes.json)

configure_file(${CMAKE_SOURCE_DIR}/tools/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

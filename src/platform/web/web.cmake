# The browser build, configured by tools/web-build.sh under emcmake: SDL2 comes from the
# prefix it builds (Debian's sources compiled for WebAssembly); no SQLite, no librsvg, no threads.
#
#   tatami_replay  the replay runner under node (the whole replay suite, tools/web-test.sh)
set(TATAMI_WEB_PREFIX "" CACHE PATH "Where tools/web-build.sh installed SDL2")

# Linker settings that name JavaScript functions start with '$', which a shell would eat: they go
# through a response file.
set(TATAMI_WEB_LINK_COMMON -sALLOW_MEMORY_GROWTH=1)

add_executable(tatami_replay ${CMAKE_SOURCE_DIR}/app/web_replay_main.cpp)
target_link_libraries(tatami_replay PRIVATE tatami_host)
# The real files under node (the scripts and the data, by their paths), and the exit status.
target_link_options(tatami_replay PRIVATE ${TATAMI_WEB_LINK_COMMON} -sNODERAWFS=1 -sENVIRONMENT=node
  -sEXIT_RUNTIME=1)

# The game in the browser: tatami.js (the loader, MODULARIZE'd as createTatami) and tatami.wasm.
#   tatami         the browser's program (app/web_main.cpp): the desktop's window loop and SDL
#                  drawing, sound and input, with the browser's save, links and pictures
find_package(SDL2 CONFIG REQUIRED PATHS ${TATAMI_WEB_PREFIX} NO_DEFAULT_PATH)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
tatami_sources(WEB_SRC src/platform/web/*.cpp)
# The desktop's window backend, the texture cache included, but for its librsvg/cairo files, whose
# places the browser's rasteriser and screenshot take.
set(WEB_SDL_SRC src/platform/sdl/window.cpp src/platform/sdl/window_ripple.cpp src/platform/sdl/draw.cpp
  src/platform/sdl/texture_cache.cpp
  src/platform/sdl/mixer_audio.cpp)
add_executable(tatami app/web_main.cpp app/window_loop.cpp ${WEB_SRC} ${WEB_SDL_SRC})
target_include_directories(tatami PRIVATE app)
target_compile_definitions(tatami PRIVATE TATAMI_HAVE_WINDOW=1)
target_link_libraries(tatami PRIVATE tatami_host SDL2::SDL2-static)
# SDL 2.26's audio for emscripten calls two JavaScript functions that this emscripten leaves out
# unless asked for.
# stringToNewUTF8 is for the test hooks of tatami_pre.js.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\",\"$stringToNewUTF8\"]\n")
target_link_options(tatami PRIVATE ${TATAMI_WEB_LINK_COMMON}
  "@${CMAKE_BINARY_DIR}/web-library-funcs.rsp"
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createTatami -sFORCE_FILESYSTEM=1
  -sINITIAL_MEMORY=33554432 -sMIN_WEBGL_VERSION=1
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_tatami_flush,_tatami_pause,_tatami_resume,_tatami_status,_tatami_scene,_tatami_control,_tatami_field,_tatami_setting,_tatami_shown,_tatami_access_activate,_tatami_wake]"
  --js-library ${WEB_DIR}/library_tatami.js --pre-js ${WEB_DIR}/tatami_pre.js)
set_property(TARGET tatami APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/library_tatami.js ${WEB_DIR}/tatami_pre.js)

# The browser build, configured by tools/web-build.sh under emcmake: SDL2 and SDL2_mixer come from
# the prefix it builds (Debian's sources compiled for WebAssembly); no SQLite, no librsvg, no threads.
#
#   tatami_replay  the replay runner under node (the whole replay suite, tools/web-test.sh)
set(TATAMI_WEB_PREFIX "" CACHE PATH "Where tools/web-build.sh installed SDL2 and SDL2_mixer")

# Linker settings that name JavaScript functions start with '$', which a shell would eat: they go
# through a response file.
set(TATAMI_WEB_LINK_COMMON -sALLOW_MEMORY_GROWTH=1)

add_executable(tatami_replay ${CMAKE_SOURCE_DIR}/app/web_replay_main.cpp)
target_link_libraries(tatami_replay PRIVATE tatami_host)
# The real files under node (the scripts and the data, by their paths), and the exit status.
target_link_options(tatami_replay PRIVATE ${TATAMI_WEB_LINK_COMMON} -sNODERAWFS=1 -sENVIRONMENT=node
  -sEXIT_RUNTIME=1)

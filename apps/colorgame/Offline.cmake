# The game screen without the server (`colorgame --offline`).
if(NOT TARGET colorgame_offline)
game_add_library(NAME colorgame_offline
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Offline.cpp
  DEPS game_screens_main game_coloring_scene game_ui engine_render engine_input engine_text
       platform_headless platform_image platform_posix platform_text platform_egl platform_gles
       platform_sdl)
endif()

if(GAME_BUILD_TESTS)
  # The offline game by script in the headless host: a picture half painted, finished, shown in
  # the viewer, and the catalogue after going back.
  add_test(NAME ColorgameOfflineHeadless
    COMMAND colorgame --offline --headless --script
            "taps 4; screenshot ${CMAKE_CURRENT_BINARY_DIR}/offline_half.png; taps 8; wait 2.5; screenshot ${CMAKE_CURRENT_BINARY_DIR}/offline_viewer.png; viewer close; wait 1.5; back; open 1; wait 1.5; taps 3; back; wait 1; screenshot ${CMAKE_CURRENT_BINARY_DIR}/offline_catalogue.png")
endif()

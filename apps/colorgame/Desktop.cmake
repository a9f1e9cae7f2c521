# The whole game in the desktop window (`colorgame` with a display).
include(${CMAKE_CURRENT_LIST_DIR}/GameSession.cmake)
if(NOT TARGET colorgame_desktop)
game_add_library(NAME colorgame_desktop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp
  DEPS colorgame_session game_screens_boot game_ui engine_render engine_text engine_ui platform_sdl
       platform_posix platform_text platform_image)
endif()

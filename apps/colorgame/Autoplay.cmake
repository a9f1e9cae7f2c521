# The whole game without a window, against the embedded sandbox (`colorgame`, no display, and
# `colorgame --headless --autoplay N`).
include(${CMAKE_CURRENT_LIST_DIR}/GameSession.cmake)
if(NOT TARGET colorgame_autoplay)
game_add_library(NAME colorgame_autoplay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Autoplay.cpp
  DEPS colorgame_session game_screens_boot game_account_certification game_economy_props
       game_account_tips sandbox_core platform_hostbridge platform_curl platform_headless
       platform_text platform_egl game_net)
endif()

# The whole game without a window, against the embedded sandbox (`colorgame`, no display, and
# `colorgame --headless --autoplay N`).
if(NOT TARGET colorgame_autoplay)
game_add_library(NAME colorgame_autoplay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Autoplay.cpp
  DEPS game_screens_boot sandbox_core platform_hostbridge platform_curl platform_headless
       platform_image platform_posix platform_text platform_egl game_net game_analytics)
target_link_libraries(colorgame_autoplay PUBLIC
  "$<LINK_GROUP:RESCAN,game_persistence,game_screens_catalogue,game_net,game_analytics>")
endif()

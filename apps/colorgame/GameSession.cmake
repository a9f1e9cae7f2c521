# The set-up the whole game needs in every host: stores, settings, the embedded sandbox, the
# HTTP client and the codecs.
if(NOT TARGET colorgame_session)
game_add_library(NAME colorgame_session
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSession.cpp
  DEPS game_screens_boot sandbox_core platform_curl platform_image platform_posix game_net
       game_analytics)
endif()

# The panel template gallery of the colorgame program.
find_package(SDL2 REQUIRED)
if(NOT TARGET colorgame_gallery)
game_add_library(NAME colorgame_gallery
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Gallery.cpp
  DEPS game_ui game_account_tips engine_ui engine_assets platform_image platform_text platform_egl
       platform_gles platform_sdl platform_headless
  PRIVATE_DEPS SDL2::SDL2)
endif()

# The renderer's test scene and its two hosts (desktop window, headless screenshot), used by
# the colorgame program and by the screenshot tests.
if(NOT TARGET colorgame_testscene)
game_add_library(NAME colorgame_testscene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestScene.cpp ${CMAKE_CURRENT_LIST_DIR}/TestSceneHosts.cpp
  DEPS engine_render engine_text platform_image platform_text platform_egl platform_gles platform_sdl)
target_compile_definitions(colorgame_testscene PRIVATE GAME_SOURCE_ROOT="${GAME_SOURCE_ROOT}")
endif()

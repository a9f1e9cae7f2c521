# The renderer's test scene, shown by the colorgame program and read by the screenshot tests.
if(NOT TARGET colorgame_testscene)
game_add_library(NAME colorgame_testscene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestScene.cpp
  DEPS engine_render engine_text platform_image)
target_compile_definitions(colorgame_testscene PRIVATE GAME_SOURCE_ROOT="${GAME_SOURCE_ROOT}")
endif()

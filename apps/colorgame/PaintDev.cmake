# The authoring entry (`colorgame --paint FILE.jvg --base DI.png`) and its bare palette.
if(NOT TARGET colorgame_paintdev)
game_add_library(NAME colorgame_paintdev
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PaintDev.cpp ${CMAKE_CURRENT_LIST_DIR}/PaintDevPalette.cpp
  DEPS game_coloring_scene engine_render engine_input platform_headless platform_image
       platform_egl platform_gles platform_sdl)
endif()

if(GAME_BUILD_TESTS)
  # A sample picture painted by script in the headless host, ending in a screenshot.
  add_test(NAME ColorgamePaintHeadless
    COMMAND colorgame --headless
            --paint ${GAME_SOURCE_ROOT}/assets/catalogue/pictures/m001.jvg
            --base ${GAME_SOURCE_ROOT}/assets/catalogue/pictures/m001_di.png
            --script "wait 0.5; select 1; tap; wait 0.5; tap; wait 0.5; hint; wait 1; screenshot ${CMAKE_CURRENT_BINARY_DIR}/paint_headless.png")
  set_tests_properties(ColorgamePaintHeadless PROPERTIES
    ENVIRONMENT "COLORGAME_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/paint-data")
endif()

# game_add_atlases(SOURCE_DIR dir OUTPUT_DIR dir TARGET name)
# Every folder SOURCE_DIR/<Name>/ of SVG sprites becomes OUTPUT_DIR/<Name>.png and
# OUTPUT_DIR/<Name>.json, packed by the atlaspack tool whenever a sprite changes.
function(game_add_atlases)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;OUTPUT_DIR;TARGET" "" ${ARGN})
  file(GLOB atlas_dirs LIST_DIRECTORIES true ${ARG_SOURCE_DIR}/*)
  list(SORT atlas_dirs)
  set(outputs)
  foreach(dir IN LISTS atlas_dirs)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(atlas ${dir} NAME)
    file(GLOB svgs CONFIGURE_DEPENDS ${dir}/*.svg)
    list(SORT svgs)
    if(NOT svgs)
      continue()
    endif()
    set(png ${ARG_OUTPUT_DIR}/${atlas}.png)
    set(index ${ARG_OUTPUT_DIR}/${atlas}.json)
    add_custom_command(
      OUTPUT ${png} ${index}
      # Fontconfig keeps its caches to the end; that is not a leak worth failing a build on.
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:atlaspack> --name ${atlas} --out ${ARG_OUTPUT_DIR} ${svgs}
      DEPENDS atlaspack ${svgs}
      COMMENT "Packing sprite atlas ${atlas}"
      VERBATIM)
    list(APPEND outputs ${png} ${index})
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
endfunction()

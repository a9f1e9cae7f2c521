# The layering check's manifest: every target the project builds, with its folder, its sources
# and its links, for tools/layercheck. The values are read at generate time, so links added
# after a target was made are in it too.

set(GAME_LAYER_MANIFEST ${CMAKE_BINARY_DIR}/layercheck/targets.manifest)

# Appends to out the build-system targets of dir and of every folder below it.
function(_game_layer_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _game_layer_targets(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes GAME_LAYER_MANIFEST. Call it once, after the last add_subdirectory of the root.
# One record per target, tab-separated, lists as CMake's ;-lists with their generator
# expressions left in (the checker reads $<LINK_ONLY:...>, $<LINK_GROUP:...> itself):
#   target <name> <type> / dir <source folder> / sources ... / link ... / interface ...
# Custom (utility) targets are left out: they own no headers and link nothing.
function(game_write_layer_manifest)
  _game_layer_targets(${GAME_SOURCE_ROOT} targets)
  set(content "root\t${GAME_SOURCE_ROOT}\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    string(APPEND content
      "target\t${target}\t${type}\n"
      "dir\t$<TARGET_PROPERTY:${target},SOURCE_DIR>\n"
      "sources\t$<TARGET_PROPERTY:${target},SOURCES>\n"
      "link\t$<TARGET_PROPERTY:${target},LINK_LIBRARIES>\n"
      "interface\t$<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>\n")
  endforeach()
  file(GENERATE OUTPUT ${GAME_LAYER_MANIFEST} CONTENT "${content}")
endfunction()

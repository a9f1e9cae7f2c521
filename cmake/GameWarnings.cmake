# Warning flags for the project's own targets (never for system headers).
set(GAME_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(GAME_WERROR)
  list(APPEND GAME_WARNING_FLAGS -Werror)
endif()

function(game_target_warnings target)
  target_compile_options(${target} PRIVATE ${GAME_WARNING_FLAGS})
endfunction()

# Warning flags for the project's own targets (never for system headers).
set(GAME_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports impossible overlaps inside libstdc++'s string concatenation at -O2 (a known
# false positive); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND GAME_WARNING_FLAGS -Wno-restrict)
endif()
if(GAME_WERROR)
  list(APPEND GAME_WARNING_FLAGS -Werror)
endif()

function(game_target_warnings target)
  target_compile_options(${target} PRIVATE ${GAME_WARNING_FLAGS})
endfunction()

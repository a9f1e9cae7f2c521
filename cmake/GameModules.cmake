# Helpers that keep each folder's CMakeLists.txt short.

# Adds every direct child folder that has its own CMakeLists.txt, in name order.
function(game_add_child_dirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# game_add_library(NAME name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is the repository root, so headers are
# included as "engine/core/World.h".
function(game_add_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${GAME_SOURCE_ROOT})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  game_target_warnings(${ARG_NAME})
endfunction()

# game_add_test(NAME name SOURCES ... [DEPS ...])
# A GoogleTest executable registered with CTest case by case.
function(game_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE GAME_SOURCE_ROOT="${GAME_SOURCE_ROOT}")
  game_target_warnings(${ARG_NAME})
  # Tests that do not pick their own data directory write under the build tree, never into
  # the user's real one.
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT
                       "COLORGAME_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
endfunction()

# game_add_bench(NAME name SOURCES ... [DEPS ...])
function(game_add_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  game_target_warnings(${ARG_NAME})
endfunction()

# game_add_fixture(NAME name [DEPS ...])
# A header-only test fixture that the tests of other folders include: an interface library
# made in the fixture's folder, so its users link it and get what it needs.
function(game_add_fixture)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  add_library(${ARG_NAME} INTERFACE)
  target_include_directories(${ARG_NAME} INTERFACE ${GAME_SOURCE_ROOT})
  target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
endfunction()

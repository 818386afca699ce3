# Warnings and sanitizer switches shared by every target of the project.

set(MURMEX_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (address+undefined) or 'thread'")
set_property(CACHE MURMEX_SANITIZE PROPERTY STRINGS "" address thread)

add_library(murmex_build_flags INTERFACE)
if(MSVC)
  target_compile_options(murmex_build_flags INTERFACE /W4 /permissive-)
else()
  target_compile_options(murmex_build_flags INTERFACE -Wall -Wextra)
endif()

if(MURMEX_SANITIZE STREQUAL "address")
  target_compile_options(murmex_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(murmex_build_flags INTERFACE -fsanitize=address,undefined)
elseif(MURMEX_SANITIZE STREQUAL "thread")
  target_compile_options(murmex_build_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(murmex_build_flags INTERFACE -fsanitize=thread)
elseif(NOT MURMEX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "MURMEX_SANITIZE must be empty, 'address' or 'thread'")
endif()

# A library of the project: sources, Qt modules and project libraries it needs.
function(murmex_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC murmex_build_flags ${ARG_LIBS})
endfunction()

# Libraries that write the delegate database, print or export: a result they drop (a
# [[nodiscard]] WriteResult or write answer) is a compile error, not a warning.
function(murmex_results_must_be_used)
  foreach(target ${ARGN})
    if(NOT MSVC)
      target_compile_options(${target} PRIVATE -Werror=unused-result)
    endif()
  endforeach()
endfunction()

# Rebuilds of unchanged sources come from the compiler cache when one is installed. Paths inside
# the tree are hashed relative to it, so clones in other folders (CI's, a second work tree) share
# the cache.
find_program(MURMEX_CCACHE ccache)
if(MURMEX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 ${MURMEX_CCACHE})
endif()

# Every build checks that includes run from higher rooms to lower ones (MurmexLayerCheck.cmake).
file(GLOB_RECURSE MURMEX_LAYER_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/layer-check.stamp"
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DSTAMP=${CMAKE_BINARY_DIR}/layer-check.stamp
          -P "${PROJECT_SOURCE_DIR}/cmake/MurmexLayerCheck.cmake"
  DEPENDS ${MURMEX_LAYER_SOURCES} "${PROJECT_SOURCE_DIR}/cmake/MurmexLayerCheck.cmake"
  COMMENT "Checking that includes run downwards"
  VERBATIM)
add_custom_target(murmex_layer_check ALL DEPENDS "${CMAKE_BINARY_DIR}/layer-check.stamp")

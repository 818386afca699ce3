# Fails when a source file under src/ includes a file of a room above its own. Run as a build
# step (cmake -DSOURCE_DIR=... -DSTAMP=... -P MurmexLayerCheck.cmake), so an upward include stops
# the build like a compile error. A room may include its own files and those of lower layers;
# rooms of one layer (the three rule rooms, for instance) do not include each other.
set(MURMEX_LAYERS
  "common"
  "settings"
  "storage"
  "link"
  "cusim"
  "cameras"
  "rules/meeting rules/display rules/units"
  "reports legacy"
  "web"
  "windows/widgets"
  "windows/config"
  "windows/reports"
  "windows/register windows/meeting windows/display"
  "windows/seating_view_editor windows/units"
  "app")

set(layer 0)
foreach(rooms IN LISTS MURMEX_LAYERS)
  string(REPLACE " " ";" rooms "${rooms}")
  foreach(room IN LISTS rooms)
    string(REPLACE "/" "_" key "${room}")
    set(layer_of_${key} ${layer})
  endforeach()
  math(EXPR layer "${layer} + 1")
endforeach()

# The room of a path relative to src/: its first folder, or its first two under rules/ and windows/.
function(murmex_room_of path out)
  string(REGEX MATCH "^(rules|windows)/[^/]+" room "${path}")
  if(NOT room)
    string(REGEX MATCH "^[^/]+" room "${path}")
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
  murmex_room_of("${source}" from)
  string(REPLACE "/" "_" from_key "${from}")
  if(NOT DEFINED layer_of_${from_key})
    list(APPEND faults "${source}: the folder ${from} is not a room of the layer list")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^#include \"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" target "${line}")
    murmex_room_of("${target}" to)
    if(to STREQUAL from)
      continue()
    endif()
    string(REPLACE "/" "_" to_key "${to}")
    if(NOT DEFINED layer_of_${to_key})
      list(APPEND faults "${source}: includes ${target} from ${to}, which is not a room")
    elseif(NOT layer_of_${to_key} LESS layer_of_${from_key})
      list(APPEND faults "${source}: the room ${from} may not include ${target} (room ${to})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the order of the rooms:\n  ${text}")
endif()
file(TOUCH "${STAMP}")

# The libraries are layers: a folder's headers are on a target's include path only when the target
# links that folder's library, so an include of a higher layer does not compile. Each library gets a
# staging folder in the build tree holding one link to its source folder; includes name the folder
# ("model/DbTable.h") as they do in the source tree. scripts/check-layers checks the same edges by
# reading the sources.
function(entiva_layer target folder)
  set(stage "${CMAKE_BINARY_DIR}/layers/${folder}")
  file(MAKE_DIRECTORY "${stage}")
  if(NOT EXISTS "${stage}/${folder}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${stage}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${stage}")
endfunction()

# The windows of a folder (its gui/ subfolder) build one library per folder, NAME, over the folder's
# own library CORE, the window libraries of the folders below it (LOWER, the edges of the core layers)
# and the shared component set entiva_ui. A folder's include path holds its gui/ subfolder too, so
# scripts/check-layers keeps the core folders off the windows and the windows off higher folders.
function(entiva_gui_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORE" "LOWER;SOURCES")
  add_library(${name} STATIC ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC ${arg_CORE} ${arg_LOWER} entiva_ui Qt6::Widgets)
  set_target_properties(${name} PROPERTIES AUTOUIC OFF)
endfunction()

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

# The windows of every folder (its gui/ subfolder) build one library, entiva_gui, above all core
# libraries; a gui folder adds its sources with entiva_gui_sources(...) and links what else it needs.
function(entiva_gui_sources)
  if(NOT TARGET entiva_gui)
    add_library(entiva_gui STATIC ${ARGN})
    target_link_libraries(entiva_gui PUBLIC entiva_sqlgen Qt6::Widgets)
    set_target_properties(entiva_gui PROPERTIES AUTORCC ON AUTOUIC OFF)
  else()
    target_sources(entiva_gui PRIVATE ${ARGN})
  endif()
endfunction()

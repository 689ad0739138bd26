# kalvyn_content(OUTPUTS files... COMMAND cmd... DEPENDS deps...)
# Runs a generator or compiler at build time and makes the game folder depend on its outputs.
function(kalvyn_content name)
  cmake_parse_arguments(ARG "" "" "OUTPUTS;COMMAND;DEPENDS" ${ARGN})
  add_custom_command(OUTPUT ${ARG_OUTPUTS} COMMAND ${ARG_COMMAND} DEPENDS ${ARG_DEPENDS}
                     WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
  add_custom_target(content_${name} DEPENDS ${ARG_OUTPUTS})
  add_dependencies(content_${name} game_folders)
  add_dependencies(game_content content_${name})
endfunction()

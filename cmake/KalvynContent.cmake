# kalvyn_content(OUTPUTS files... COMMAND cmd... DEPENDS deps... [COMMENT text])
# Runs a generator or compiler at build time and makes the game folder depend on its outputs.
# The comment keeps the build log short where the outputs are many.
function(kalvyn_content name)
  cmake_parse_arguments(ARG "" "COMMENT" "OUTPUTS;COMMAND;DEPENDS" ${ARGN})
  set(comment)
  if(ARG_COMMENT)
    set(comment COMMENT ${ARG_COMMENT})
  endif()
  add_custom_command(OUTPUT ${ARG_OUTPUTS} COMMAND ${ARG_COMMAND} DEPENDS ${ARG_DEPENDS}
                     WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} ${comment} VERBATIM)
  add_custom_target(content_${name} DEPENDS ${ARG_OUTPUTS})
  add_dependencies(content_${name} game_folders)
  add_dependencies(game_content content_${name})
endfunction()

# The read-only data folder, staged into ${VELORA_DATA_DIR} by the build and installed as
# <prefix>/share/velora/ with the same layout. Each part is installed by the rule beside the step that
# makes it: the sample set and note information files (tools/sfgen), the pictures, the pre-composed
# tracks and the demo (tools/contentgen). This file installs the rest: the instrument table, staged by
# resources/, and the help pages, staged here. tests/packaging checks that every staged file is
# installed, and installed once.
set(VELORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/velora)

install(FILES ${VELORA_DATA_DIR}/instruments.json DESTINATION ${VELORA_INSTALL_DATADIR})

file(GLOB help_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*)
set(help_outputs)
foreach(source ${help_sources})
  get_filename_component(name ${source} NAME)
  list(APPEND help_outputs ${VELORA_DATA_DIR}/help/${name})
endforeach()
add_custom_command(
  OUTPUT ${help_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELORA_DATA_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E copy ${help_sources} ${VELORA_DATA_DIR}/help
  DEPENDS ${help_sources}
  COMMENT "Staging the help pages"
  VERBATIM)
add_custom_target(help_pages ALL DEPENDS ${help_outputs})
install(FILES ${help_outputs} DESTINATION ${VELORA_INSTALL_DATADIR}/help)

# The manual pages of the programs that are built, compressed as Debian installs them.
set(man_outputs)
foreach(program velora sangat velora-cli)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${CMAKE_SOURCE_DIR}/docs/man/${program}.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_BINARY_DIR}/man/${program}.1
    COMMAND gzip -9 -n -f ${CMAKE_BINARY_DIR}/man/${program}.1
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${program}(1)"
    VERBATIM)
  list(APPEND man_outputs ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

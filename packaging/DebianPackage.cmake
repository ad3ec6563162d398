# The Debian package: `cpack` in a build directory makes velora_<version>_<arch>.deb from the install
# rules (docs/PACKAGING.md gives the one command that configures, builds and packages). The libraries
# the programs link are found by dpkg-shlibdeps; what they load at run time without linking it is
# declared here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora)
set(CPACK_PACKAGE_VENDOR "Velora")
set(CPACK_PACKAGE_CONTACT "Velora developers <packaging@velora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "composer and accompaniment player for Indian instruments")
set(CPACK_PACKAGE_DESCRIPTION "\
Velora composes music for Indian classical and folk instruments: tracks of tabla,
pakhawaj, tanpura, harmonium, sitar, sarod, santoor, shehnai, bansuri and others,
laid against a taal. Sangat plays a melody, a percussion theka and a tanpura drone
together in any key and tempo for practice. velora-cli inspects, converts and exports
the suite's files. A synthesized sample set of the instruments, a library of thekas,
lehras and drones, and the help pages are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build keeps its debugging information; the package does not need it.
set(CPACK_STRIP_FILES ON)

# The engine falls back to a General MIDI SoundFont for an instrument the bundled sample set lacks.
set(debian_depends "timgm6mb-soundfont | fluid-soundfont-gm | sf2-soundfont-gm" hicolor-icon-theme)
if(TARGET velora OR TARGET sangat)
  # Qt loads these as plugins: the desktop's windowing system, and the SVG icons of the programs.
  list(APPEND debian_depends qt6-qpa-plugins libqt6svg6)
endif()
list(JOIN debian_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)

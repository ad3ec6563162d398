# Builds the Debian package of a build directory, unpacks it into a scratch root the way dpkg would
# install it, and checks that everything the programs look for is there and that the installed
# velora-cli runs from it on its own (no VELORA_DATA_DIR, no library path): it finds its libraries
# through its RPATH and its data under <prefix>/share/velora.
#
#   cmake -DBUILD_DIR=... -DWORK=... -DPREFIX=... -DDATA_DIR=... -DPROGRAMS="velora;velora-cli"
#         -DGUI_PROGRAMS="velora" -P PackageCheck.cmake
#
# BUILD_DIR is the build, WORK a scratch folder (emptied), PREFIX the install prefix of the build,
# DATA_DIR the staged data folder (<build>/share/velora), PROGRAMS the executables the build makes and
# GUI_PROGRAMS those of them that have a desktop entry.

foreach(variable BUILD_DIR WORK PREFIX DATA_DIR PROGRAMS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "PackageCheck.cmake needs -D${variable}=...")
  endif()
endforeach()

set(failures)
macro(fail message_text)
  list(APPEND failures "${message_text}")
endmacro()
# Fails unless share/<path> (under the installed prefix) exists.
macro(require path)
  if(NOT EXISTS "${root}/${path}")
    fail("${path} is missing")
  endif()
endmacro()

# Runs a command; its output and status land in <prefix>_out and <prefix>_status.
macro(run prefix)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE ${prefix}_out ERROR_VARIABLE ${prefix}_err
                  RESULT_VARIABLE ${prefix}_status)
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# 1. The package, built the way docs/PACKAGING.md builds it (only compressed faster: the content is
#    the same) and unpacked as dpkg installs it.
run(cpack cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd --verbose --config ${BUILD_DIR}/CPackConfig.cmake
    -B ${WORK}/package)
file(GLOB debs ${WORK}/package/velora_*.deb)
if(NOT cpack_status EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack made no package:\n${cpack_out}\n${cpack_err}")
endif()

# 2. Every file is installed by one rule only: a second rule for the same file shows up as the same
#    path listed twice by the install into the package's empty staging folder.
string(REGEX MATCHALL "(Installing|Up-to-date): [^\n]*" install_lines "${cpack_out}${cpack_err}")
set(installed)
foreach(line ${install_lines})
  string(REGEX REPLACE "^[A-Za-z-]+: " "" path "${line}")
  list(APPEND installed "${path}")
endforeach()
set(once ${installed})
list(REMOVE_DUPLICATES once)
list(LENGTH installed installed_count)
list(LENGTH once once_count)
if(installed_count EQUAL 0)
  fail("cpack --verbose listed no installed files")
elseif(NOT installed_count EQUAL once_count)
  foreach(path ${once})
    list(FIND installed "${path}" first)
    list(REMOVE_AT installed ${first})
  endforeach()
  list(REMOVE_DUPLICATES installed)
  fail("installed by more than one rule: ${installed}")
endif()

list(GET debs 0 deb)
run(fields dpkg-deb --field ${deb} Package Architecture Depends)
if(NOT fields_out MATCHES "Package: velora")
  fail("the package is not named velora")
endif()
if(NOT fields_out MATCHES "timgm6mb-soundfont \\| fluid-soundfont-gm")
  fail("no General MIDI SoundFont in Depends")
endif()
# dpkg-shlibdeps found the libraries the programs and our libraries link.
set(expected_depends libc6 "libstdc\\+\\+6" libfluidsynth)
if(GUI_PROGRAMS)
  list(APPEND expected_depends libqt6widgets6 qt6-qpa-plugins libqt6svg6)
endif()
foreach(library ${expected_depends})
  if(NOT fields_out MATCHES "${library}")
    fail("Depends lacks ${library}: ${fields_out}")
  endif()
endforeach()
run(unpack dpkg-deb -x ${deb} ${WORK}/root)
if(NOT unpack_status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${unpack_err}")
endif()
set(root ${WORK}/root${PREFIX})
set(data ${root}/share/velora)

# 3. The programs, and the whole staged data folder.
foreach(program ${PROGRAMS})
  require(bin/${program})
endforeach()
file(GLOB_RECURSE staged RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
list(LENGTH staged staged_count)
if(staged_count EQUAL 0)
  fail("nothing is staged in ${DATA_DIR}")
endif()
foreach(file ${staged})
  if(NOT EXISTS "${data}/${file}")
    fail("share/velora/${file} is staged but not installed")
  endif()
endforeach()

# 4. What the programs look for, from the installed instrument table: each instrument's sample set,
#    note information file, pictures and folder of compositions; the help, the demo, the pictures of
#    instruments without their own.
file(READ ${data}/instruments.json table)
string(JSON count LENGTH "${table}" instruments)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${table}" instruments ${i} name)
  string(JSON set GET "${table}" instruments ${i} sampleSet)
  foreach(file "samples/${set}" "samples/${name}.iif" "images/${name}_small.png" "images/${name}_big.png"
               "Pre-composed Tracks/${name}")
    require("share/velora/${file}")
  endforeach()
endforeach()
foreach(file images/unsupported.png help/index.html help/style.css demo/Demo.vlc demo/Demo.vla)
  require(share/velora/${file})
endforeach()

# 5. The desktop's view of the suite.
require(share/mime/packages/velora.xml)
foreach(icon application-x-velora-composition application-x-velora-part application-x-velora-accompaniment
             application-x-velora-taal)
  require(share/icons/hicolor/scalable/mimetypes/${icon}.svg)
  require(share/icons/hicolor/48x48/mimetypes/${icon}.png)
endforeach()
foreach(program ${GUI_PROGRAMS})
  if(program STREQUAL "velora")
    set(id org.velora.Velora)
  else()
    set(id org.velora.Sangat)
  endif()
  foreach(file applications/${id}.desktop metainfo/${id}.metainfo.xml icons/hicolor/scalable/apps/${id}.svg)
    require(share/${file})
  endforeach()
  foreach(size 16 22 24 32 48 64 128 256)
    require(share/icons/hicolor/${size}x${size}/apps/${id}.png)
  endforeach()
endforeach()
foreach(program ${PROGRAMS})
  require(share/man/man1/${program}.1.gz)
endforeach()

# 6. The installed velora-cli on a bundled composition and taal file, on its own.
set(alone ${CMAKE_COMMAND} -E env --unset=VELORA_DATA_DIR --unset=LD_LIBRARY_PATH ASAN_OPTIONS=detect_leaks=0)
run(info ${alone} ${root}/bin/velora-cli info ${data}/demo/Demo.vlc)
if(NOT info_status EQUAL 0 OR NOT info_out MATCHES "Tracks: +[1-9]")
  fail("velora-cli info Demo.vlc: ${info_status} ${info_out}${info_err}")
endif()
file(GLOB taals "${data}/Pre-composed Tracks/Tabla/*.tal")
list(GET taals 0 taal)
run(taal ${alone} ${root}/bin/velora-cli info --json ${taal})
if(NOT taal_status EQUAL 0 OR NOT taal_out MATCHES "\"bols\"")
  fail("velora-cli info --json ${taal}: ${taal_status} ${taal_err}")
endif()
# The suite's own libraries come from the scratch root, not from the build tree or the system.
run(ldd ${alone} ldd ${root}/bin/velora-cli)
string(REGEX MATCHALL "lib(scorekit|velora-[a-z]+)\\.so[^\n]*" own_libraries "${ldd_out}")
if(NOT own_libraries)
  fail("ldd lists none of the suite's libraries: ${ldd_out}")
endif()
foreach(line ${own_libraries})
  string(FIND "${line}" "=> ${WORK}/root/" inside)
  if(inside EQUAL -1)
    fail("not loaded from the package: ${line}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "The package ${deb} is not complete:\n  ${report}")
endif()
message(STATUS "${deb}: ${staged_count} data files, everything in place")

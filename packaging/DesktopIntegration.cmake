# How the desktop knows the programs: a desktop entry and AppStream metainfo for each program that is
# built, the four file kinds for shared-mime-info, and the icons in the hicolor theme, as drawn (SVG)
# and rendered at the theme's usual sizes by svgraster (tools/contentgen) when it is built.
set(desktop_sources ${CMAKE_SOURCE_DIR}/resources/desktop)
set(icon_sources ${CMAKE_SOURCE_DIR}/resources/icons)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(hicolor_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES ${desktop_sources}/velora-file-types.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME velora.xml)

# Installs the icon `svg` (an "apps" or "mimetypes" icon) as drawn and, with svgraster, at every size.
set(rendered_icons)
function(velora_install_icon svg)
  get_filename_component(name ${svg} NAME_WLE)
  get_filename_component(context ${svg} DIRECTORY)
  get_filename_component(context ${context} NAME)
  install(FILES ${svg} DESTINATION ${hicolor_dir}/scalable/${context})
  if(NOT TARGET svgraster)
    return()
  endif()
  set(outputs)
  set(arguments)
  foreach(size ${icon_sizes})
    set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/${context}/${name}.png)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/${context})
    list(APPEND outputs ${png})
    list(APPEND arguments ${png} ${size})
    install(FILES ${png} DESTINATION ${hicolor_dir}/${size}x${size}/${context})
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:svgraster> ${svg} ${arguments}
    DEPENDS svgraster ${svg}
    COMMENT "Rendering the icon ${name}"
    VERBATIM)
  set(rendered_icons ${rendered_icons} ${outputs} PARENT_SCOPE)
endfunction()

file(GLOB file_type_icons CONFIGURE_DEPENDS ${icon_sources}/mimetypes/*.svg)
foreach(svg ${file_type_icons})
  velora_install_icon(${svg})
endforeach()

# Each program with its entry, metainfo and icon, when it is built.
foreach(program velora sangat)
  if(NOT TARGET ${program})
    continue()
  endif()
  if(program STREQUAL "velora")
    set(app_id org.velora.Velora)
  else()
    set(app_id org.velora.Sangat)
  endif()
  install(FILES ${desktop_sources}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_sources}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  velora_install_icon(${icon_sources}/apps/${app_id}.svg)
endforeach()

if(rendered_icons)
  add_custom_target(desktop_icons ALL DEPENDS ${rendered_icons})
endif()

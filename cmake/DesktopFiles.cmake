# What a desktop installation needs beside the program: the menu entry, the AppStream
# metainfo, the icon at the sizes menus ask for, the manual pages in Japanese and
# English, and the licence and changelog in the package's documentation folder.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

set(MORVANE_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(MORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/morvane)

# Icons: the picture itself, and PNGs drawn from it for desktops that want bitmaps.
set(MORVANE_ICON_PNGS)
foreach(size 16 32 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${MORVANE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${MORVANE_ICON_SVG}
    DEPENDS ${MORVANE_ICON_SVG}
    VERBATIM)
  list(APPEND MORVANE_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${MORVANE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog are shipped compressed, without a time stamp in the
# archive, so that two builds of one source give the same files.
function(morvane_gzip source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source})
endfunction()
set(MORVANE_MAN_EN ${CMAKE_CURRENT_BINARY_DIR}/man/man1/morvane.1.gz)
set(MORVANE_MAN_JA ${CMAKE_CURRENT_BINARY_DIR}/man/ja/man1/morvane.1.gz)
set(MORVANE_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
morvane_gzip(${MORVANE_PACKAGING_DIR}/morvane.1 ${MORVANE_MAN_EN})
morvane_gzip(${MORVANE_PACKAGING_DIR}/morvane.ja.1 ${MORVANE_MAN_JA})
morvane_gzip(${MORVANE_PACKAGING_DIR}/changelog ${MORVANE_CHANGELOG})
install(FILES ${MORVANE_MAN_EN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MORVANE_MAN_JA} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)

# The changelog's latest entry names the version being built.
file(STRINGS ${MORVANE_PACKAGING_DIR}/changelog MORVANE_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT MORVANE_CHANGELOG_TOP MATCHES "^morvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MORVANE_PACKAGING_DIR}/changelog)

# The metainfo carries the version of the version record.
set(MORVANE_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/${MORVANE_APP_ID}.metainfo.xml)
configure_file(${MORVANE_PACKAGING_DIR}/${MORVANE_APP_ID}.metainfo.xml.in ${MORVANE_METAINFO} @ONLY)
set(MORVANE_DESKTOP_ENTRY ${MORVANE_PACKAGING_DIR}/${MORVANE_APP_ID}.desktop)
install(FILES ${MORVANE_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE DESTINATION ${MORVANE_DOC_DIR} RENAME copyright)
install(FILES ${MORVANE_CHANGELOG} DESTINATION ${MORVANE_DOC_DIR})

add_custom_target(morvane_desktop_files ALL
  DEPENDS ${MORVANE_ICON_PNGS} ${MORVANE_MAN_EN} ${MORVANE_MAN_JA} ${MORVANE_CHANGELOG})

# The Windows release: a zip made by CPack from the install rules (`cpack -G ZIP` in
# build-win64, or `./morvane.sh package-windows`). Everything lies in the zip's top
# folder, the program beside its help, its licence and its README: an unpacked copy
# finds its help and keeps its settings file beside itself.

install(FILES ${MORVANE_HELP_FILES} DESTINATION .)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE DESTINATION .)
# UTF-8 with a byte order mark and CR LF line ends, which every Notepad reads as such.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/README-ja.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvane developers")
set(CPACK_PACKAGE_FILE_NAME Morvane-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

include(CPack)

# The Windows resources of the program, written at build time from the same template
# data the Qt binding builds its windows from: the dialogs, icon 128 drawn from the
# program's picture, the version record and the manifest. Sets MORVANE_RESOURCE_SCRIPT.
enable_language(RC)

set(MORVANE_RES_OUT ${CMAKE_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${MORVANE_RES_OUT})

# The script writer runs on the build machine. Cross-building, it is compiled with the
# build machine's compiler; on Windows it is an ordinary target.
set(MORVANE_RC_WRITER_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/res/windows/WriteResourceScript.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/MainDialogTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/PropertyDialogTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/VersionDialogTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/PreviewDialogTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/ReplaceDialogTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/text/Utf16Text.cpp)
set(MORVANE_RC_WRITER_HEADERS
  ${CMAKE_CURRENT_SOURCE_DIR}/res/MakerInfo.h ${CMAKE_CURRENT_SOURCE_DIR}/res/ResourceIds.h
  ${CMAKE_CURRENT_SOURCE_DIR}/res/Templates.h ${CMAKE_CURRENT_SOURCE_DIR}/res/VersionInfo.h
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/DialogTemplate.h ${CMAKE_CURRENT_SOURCE_DIR}/text/Utf16Text.h)
if(CMAKE_CROSSCOMPILING)
  find_program(MORVANE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(MORVANE_RC_WRITER ${MORVANE_RES_OUT}/WriteResourceScript)
  add_custom_command(OUTPUT ${MORVANE_RC_WRITER}
    COMMAND ${MORVANE_HOST_CXX} -std=c++20 -Wall -Wextra -Werror -O1
            -I${CMAKE_CURRENT_SOURCE_DIR}/res -I${CMAKE_CURRENT_SOURCE_DIR}/framework
            -I${CMAKE_CURRENT_SOURCE_DIR}/text
            ${MORVANE_RC_WRITER_SOURCES} -o ${MORVANE_RC_WRITER}
    DEPENDS ${MORVANE_RC_WRITER_SOURCES} ${MORVANE_RC_WRITER_HEADERS}
    COMMENT "Building the resource script writer for the build machine")
else()
  add_executable(WriteResourceScript ${MORVANE_RC_WRITER_SOURCES})
  target_include_directories(WriteResourceScript PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/res ${CMAKE_CURRENT_SOURCE_DIR}/framework
    ${CMAKE_CURRENT_SOURCE_DIR}/text)
  set(MORVANE_RC_WRITER WriteResourceScript)
endif()

# Icon 128 at the sizes Windows asks for; 256 is stored as PNG, the others as bitmaps.
find_program(MORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MORVANE_ICOTOOL icotool REQUIRED)
set(MORVANE_ICON_PNGS)
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${MORVANE_RES_OUT}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${MORVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${MORVANE_ICON_SVG}
    DEPENDS ${MORVANE_ICON_SVG})
  list(APPEND MORVANE_ICON_PNGS ${png})
endforeach()
set(MORVANE_ICON_ICO ${MORVANE_RES_OUT}/Morvane.ico)
list(FILTER MORVANE_ICON_PNGS EXCLUDE REGEX "icon-256")
add_custom_command(OUTPUT ${MORVANE_ICON_ICO}
  COMMAND ${MORVANE_ICOTOOL} -c -o ${MORVANE_ICON_ICO} ${MORVANE_ICON_PNGS}
          --raw=${MORVANE_RES_OUT}/icon-256.png
  DEPENDS ${MORVANE_ICON_PNGS} ${MORVANE_RES_OUT}/icon-256.png)

configure_file(res/windows/Morvane.manifest ${MORVANE_RES_OUT}/Morvane.manifest @ONLY)

set(MORVANE_RESOURCE_SCRIPT ${MORVANE_RES_OUT}/Morvane.rc)
add_custom_command(OUTPUT ${MORVANE_RESOURCE_SCRIPT}
  COMMAND ${MORVANE_RC_WRITER} ${MORVANE_RESOURCE_SCRIPT} ${MORVANE_ICON_ICO}
          ${MORVANE_RES_OUT}/Morvane.manifest
  DEPENDS ${MORVANE_RC_WRITER} ${MORVANE_ICON_ICO} ${MORVANE_RES_OUT}/Morvane.manifest
  COMMENT "Writing the resource script")
set_source_files_properties(${MORVANE_RESOURCE_SCRIPT} PROPERTIES
  OBJECT_DEPENDS "${MORVANE_ICON_ICO};${MORVANE_RES_OUT}/Morvane.manifest")
# Targets in other folders compile the script: this target makes it, and they wait for it.
add_custom_target(morvane_resource_script DEPENDS ${MORVANE_RESOURCE_SCRIPT})

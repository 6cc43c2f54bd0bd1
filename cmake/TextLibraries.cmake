# The libraries behind find and replace: PCRE2 for the search on both systems (the
# target morvane_pcre2), and ICU for joining voiced marks on Linux (Windows has
# NormalizeString).
if(WIN32)
  # Debian's pcre2 source package built with MinGW-w64 into the build folder, by the
  # set-up script or, when it has not run, here.
  set(MORVANE_PCRE2_PREFIX ${CMAKE_BINARY_DIR}/pcre2/install)
  if(NOT EXISTS ${MORVANE_PCRE2_PREFIX}/lib/libpcre2-8.a)
    message(STATUS "Building PCRE2 for Windows from Debian's pcre2 source package")
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/windows-pcre2.sh ${CMAKE_BINARY_DIR}
      RESULT_VARIABLE pcre2_status)
    if(NOT pcre2_status EQUAL 0)
      message(FATAL_ERROR "PCRE2 for Windows could not be built (cmake/windows-pcre2.sh)")
    endif()
  endif()
  add_library(morvane_pcre2 STATIC IMPORTED)
  set_target_properties(morvane_pcre2 PROPERTIES
    IMPORTED_LOCATION ${MORVANE_PCRE2_PREFIX}/lib/libpcre2-8.a
    INTERFACE_INCLUDE_DIRECTORIES ${MORVANE_PCRE2_PREFIX}/include
    INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)
else()
  find_path(MORVANE_PCRE2_INCLUDE_DIR pcre2.h REQUIRED)
  find_library(MORVANE_PCRE2_LIBRARY pcre2-8 REQUIRED)
  add_library(morvane_pcre2 UNKNOWN IMPORTED)
  set_target_properties(morvane_pcre2 PROPERTIES
    IMPORTED_LOCATION ${MORVANE_PCRE2_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${MORVANE_PCRE2_INCLUDE_DIR})
  find_package(ICU REQUIRED COMPONENTS uc)
endif()

# The Windows build: GoogleTest from the sources libgtest-dev ships, built for the target,
# and the tests that hold on Windows, run under Wine on the build machine.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its sources are not held to the project's warnings.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)

set(WIN32_TESTS_DIR ${CMAKE_CURRENT_SOURCE_DIR})

# A test program that crashes under Wine can still end with status 0 (Wine's debugger
# reports the crash and exits cleanly), so a GoogleTest program passes only when it has
# said so itself, and fails on any test it reports failed or on a crash Wine reports.
function(morvane_wine_gtest_verdict test_name)
  set_tests_properties(${test_name} PROPERTIES
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];Unhandled exception;Unhandled page fault;wine: Unhandled")
endfunction()

add_library(morvane_test_support STATIC ${MORVANE_TEST_SUPPORT}
  win32/support/OrdinaryUser.cpp win32/support/ProgramRun.cpp win32/support/TempDir.cpp)
target_link_libraries(morvane_test_support PUBLIC morvane_mainwnd morvane_windows gtest)
target_include_directories(morvane_test_support PUBLIC
  ${WIN32_TESTS_DIR} ${WIN32_TESTS_DIR}/support)
target_compile_definitions(morvane_test_support PUBLIC MORVANE_VERSION="${PROJECT_VERSION}")

# The behaviour tests and the platform tests that hold on both systems (rows and tests
# that differ are marked where they stand), and the Windows file system's own.
add_executable(morvane_win32_tests ${MORVANE_BEHAVIOUR_TESTS} ${MORVANE_PLATFORM_TESTS}
  win32/MainWindowOnWindowsTest.cpp win32/SettingsPlaceOnWindowsTest.cpp
  win32/Win32FileSystemTest.cpp)
target_link_libraries(morvane_win32_tests PRIVATE morvane_test_support gtest_main)
target_compile_definitions(morvane_win32_tests PRIVATE MORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# One throwaway Wine prefix under the build folder, made at the first run, as a Japanese
# system: the ANSI code page is Shift_JIS, as the program's users have it. Wine spells
# file names in the host's character set, so the host locale is built beside it.
set(MORVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(MORVANE_WINE_LOCALES ${CMAKE_BINARY_DIR}/locale)
file(MAKE_DIRECTORY ${MORVANE_WINE_LOCALES})
add_test(NAME win32_japanese_locale
  COMMAND localedef --no-warnings=ascii -i ja_JP -f UTF-8 ${MORVANE_WINE_LOCALES}/ja_JP.UTF-8)
set_tests_properties(win32_japanese_locale PROPERTIES
  LABELS "win32" FIXTURES_SETUP win32_locale)
# A folder in which no file can be made, whoever asks: a read-only volume, mounted for
# the run (Wine lets root write into a folder without write permission).
set(MORVANE_READONLY_VOLUME ${CMAKE_BINARY_DIR}/readonly-volume)
add_test(NAME win32_readonly_volume
  COMMAND ${WIN32_TESTS_DIR}/win32/readonly_volume.sh mount ${MORVANE_READONLY_VOLUME})
set_tests_properties(win32_readonly_volume PROPERTIES
  LABELS "win32" FIXTURES_SETUP win32_readonly_volume)
add_test(NAME win32_readonly_volume_away
  COMMAND ${WIN32_TESTS_DIR}/win32/readonly_volume.sh unmount ${MORVANE_READONLY_VOLUME})
set_tests_properties(win32_readonly_volume_away PROPERTIES
  LABELS "win32" FIXTURES_CLEANUP win32_readonly_volume)
add_test(NAME win32_tests COMMAND morvane_win32_tests)
set_tests_properties(win32_tests PROPERTIES LABELS "win32"
  FIXTURES_REQUIRED "win32_locale;win32_readonly_volume"
  ENVIRONMENT "WINEPREFIX=${MORVANE_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;LOCPATH=${MORVANE_WINE_LOCALES};LC_ALL=ja_JP.UTF-8;MORVANE_READONLY_VOLUME=${MORVANE_READONLY_VOLUME}")
morvane_wine_gtest_verdict(win32_tests)

# The Windows zip, made by CPack in a folder of the test's own. The program is expected
# in it where the build makes one.
set(MORVANE_ZIP_NAMES LICENSE README-ja.txt)
foreach(help_file IN LISTS MORVANE_HELP_FILES)
  get_filename_component(help_name ${help_file} NAME)
  list(APPEND MORVANE_ZIP_NAMES ${help_name})
endforeach()
if(TARGET morvane)
  list(APPEND MORVANE_ZIP_NAMES $<TARGET_FILE_NAME:morvane>)
endif()
if(TARGET morvane_cli_program)
  list(APPEND MORVANE_ZIP_NAMES $<TARGET_FILE_NAME:morvane_cli_program>)
endif()
list(JOIN MORVANE_ZIP_NAMES "," MORVANE_ZIP_NAMES)
add_test(NAME win32_zip_contents
  COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND}
    -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/zip-check
    -DTOP=Morvane-${PROJECT_VERSION}-win64 -DEXPECTED=${MORVANE_ZIP_NAMES}
    -P ${WIN32_TESTS_DIR}/win32/CheckWindowsZip.cmake)
set_tests_properties(win32_zip_contents PROPERTIES LABELS "win32")
# morvane-cli.exe, run as the Linux table runs morvane-cli.
add_executable(morvane_win32_cli_tests ${WIN32_TESTS_DIR}/cli/CliProgramTest.cpp)
target_link_libraries(morvane_win32_cli_tests PRIVATE morvane_test_support gtest_main)
target_compile_definitions(morvane_win32_cli_tests
  PRIVATE MORVANE_CLI_PROGRAM="$<TARGET_FILE:morvane_cli_program>")
add_dependencies(morvane_win32_cli_tests morvane_cli_program)
add_test(NAME win32_cli_tests COMMAND morvane_win32_cli_tests)
set_tests_properties(win32_cli_tests PROPERTIES LABELS "win32"
  FIXTURES_REQUIRED "win32_locale"
  ENVIRONMENT "WINEPREFIX=${MORVANE_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;LOCPATH=${MORVANE_WINE_LOCALES};LC_ALL=ja_JP.UTF-8")
morvane_wine_gtest_verdict(win32_cli_tests)
include(${WIN32_TESTS_DIR}/win32/Win32HelpTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Win32WindowTests.cmake)

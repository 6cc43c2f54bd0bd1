# The Windows build: GoogleTest from the sources libgtest-dev ships, built for the target,
# and the tests that hold on Windows, run under Wine on the build machine.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its sources are not held to the project's warnings.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)

set(WIN32_TESTS_DIR ${CMAKE_CURRENT_SOURCE_DIR})
add_library(morvane_test_support STATIC
  ${WIN32_TESTS_DIR}/support/MainWindowFixture.cpp
  ${WIN32_TESTS_DIR}/support/RenameRunFixture.cpp
  ${WIN32_TESTS_DIR}/support/ScriptedWindowSystem.cpp
  ${WIN32_TESTS_DIR}/win32/support/OrdinaryUser.cpp
  ${WIN32_TESTS_DIR}/win32/support/TempDir.cpp)
target_link_libraries(morvane_test_support PUBLIC morvane_core gtest)
target_include_directories(morvane_test_support PUBLIC
  ${WIN32_TESTS_DIR} ${WIN32_TESTS_DIR}/support)

# The platform tests that do not depend on Linux, and the Windows file system's own.
file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS ${WIN32_TESTS_DIR}/win32/*.cpp)
add_executable(morvane_win32_tests
  ${WIN32_TESTS_DIR}/platform/DialogModelTest.cpp
  ${WIN32_TESTS_DIR}/platform/PathsTest.cpp
  ${WIN32_TESTS_DIR}/platform/Utf16TextTest.cpp
  ${WIN32_TESTS_DIR}/platform/WildcardTest.cpp
  ${WIN32_TESTS_DIR}/platform/WindowsPathRulesTest.cpp
  ${WIN32_TESTS_DIR}/behaviour/ExtensionChangeTest.cpp
  ${WIN32_TESTS_DIR}/behaviour/FolderSpellingTest.cpp
  ${WIN32_TESTS_DIR}/behaviour/SerialRunTest.cpp
  ${WIN32_TESTS_DIR}/behaviour/StartupAndModesTest.cpp
  ${WIN32_TEST_SOURCES})
target_link_libraries(morvane_win32_tests PRIVATE morvane_test_support gtest_main)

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
add_test(NAME win32_tests COMMAND morvane_win32_tests)
set_tests_properties(win32_tests PROPERTIES LABELS "win32" FIXTURES_REQUIRED win32_locale
  ENVIRONMENT "WINEPREFIX=${MORVANE_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;LOCPATH=${MORVANE_WINE_LOCALES};LC_ALL=ja_JP.UTF-8")
include(${CMAKE_CURRENT_LIST_DIR}/Win32WindowTests.cmake)

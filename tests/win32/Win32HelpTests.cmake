# The help viewer's window under Wine. Wine makes no window without a display, so the
# tests run on a virtual one of their own.
find_program(MORVANE_XVFB_RUN xvfb-run REQUIRED)
# On the program's resources, whose icon the help window shows.
add_executable(morvane_win32_help_tests ${WIN32_TESTS_DIR}/win32/help/Win32HelpViewerTest.cpp
  ${MORVANE_RESOURCE_SCRIPT})
add_dependencies(morvane_win32_help_tests morvane_resource_script)
target_link_libraries(morvane_win32_help_tests PRIVATE morvane_win32 morvane_test_support gtest_main)
# The shipped help, read through Wine's drive for the host's root.
target_compile_definitions(morvane_win32_help_tests PRIVATE
  MORVANE_HELP_SOURCE="Z:${CMAKE_SOURCE_DIR}/res/help")
add_test(NAME win32_help_tests
  COMMAND ${MORVANE_XVFB_RUN} -a ${MORVANE_WINE} $<TARGET_FILE:morvane_win32_help_tests>)
set_tests_properties(win32_help_tests PROPERTIES LABELS "win32"
  FIXTURES_REQUIRED "win32_locale;win32_prefix"
  ENVIRONMENT "WINEPREFIX=${MORVANE_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;LOCPATH=${MORVANE_WINE_LOCALES};LC_ALL=ja_JP.UTF-8")
morvane_wine_gtest_verdict(win32_help_tests)

# The Windows windows under Wine on a virtual display: morvane.exe end to end, started by
# a driver cross-built like it and worked from outside through its windows; and the
# binding in the test's own process, where drops and held keys can be made.
find_program(MORVANE_XVFB_RUN xvfb-run REQUIRED)

set(MORVANE_WINDOW_TEST_ENVIRONMENT
  "WINEPREFIX=${MORVANE_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;LOCPATH=${MORVANE_WINE_LOCALES};LC_ALL=ja_JP.UTF-8")

# The Wine prefix is made before the window tests, whose waits are for the program alone.
add_test(NAME win32_wine_prefix COMMAND ${MORVANE_WINE} cmd /c exit)
set_tests_properties(win32_wine_prefix PROPERTIES LABELS "win32" FIXTURES_REQUIRED win32_locale
  FIXTURES_SETUP win32_prefix ENVIRONMENT "${MORVANE_WINDOW_TEST_ENVIRONMENT}")

add_executable(morvane_window_tests ${WIN32_TESTS_DIR}/win32/window/MorvaneWindowTest.cpp)
target_link_libraries(morvane_window_tests PRIVATE morvane_test_support gtest_main)
# Beside the program, which it finds next to itself.
set_target_properties(morvane_window_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(morvane_window_tests morvane)

add_test(NAME win32_window_tests
  COMMAND ${MORVANE_XVFB_RUN} -a -s "-screen 0 1024x768x24"
          ${MORVANE_WINE} $<TARGET_FILE:morvane_window_tests>)
set_tests_properties(win32_window_tests PROPERTIES LABELS "win32"
  FIXTURES_REQUIRED "win32_locale;win32_prefix" TIMEOUT 300
  ENVIRONMENT "${MORVANE_WINDOW_TEST_ENVIRONMENT}")
morvane_wine_gtest_verdict(win32_window_tests)

# The binding in the test's own process, on the program's resources.
add_executable(morvane_window_binding_tests
  ${WIN32_TESTS_DIR}/win32/window/Win32DialogBindingTest.cpp ${MORVANE_RESOURCE_SCRIPT})
add_dependencies(morvane_window_binding_tests morvane_resource_script)
target_link_libraries(morvane_window_binding_tests
  PRIVATE morvane_win32 morvane_test_support gtest_main)
add_test(NAME win32_window_binding_tests
  COMMAND ${MORVANE_XVFB_RUN} -a -s "-screen 0 1024x768x24"
          ${MORVANE_WINE} $<TARGET_FILE:morvane_window_binding_tests>)
set_tests_properties(win32_window_binding_tests PROPERTIES LABELS "win32"
  FIXTURES_REQUIRED "win32_locale;win32_prefix" TIMEOUT 300
  ENVIRONMENT "${MORVANE_WINDOW_TEST_ENVIRONMENT}")
morvane_wine_gtest_verdict(win32_window_binding_tests)

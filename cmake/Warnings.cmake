# Warnings beyond -Wall -Wextra (given to every target), for the targets that build
# clean with them: shadowed names, conversions that may lose a value or its sign,
# C-style casts, and the class mistakes of virtual functions. MinGW-w64 is GCC and takes
# the same flags. A target joins MORVANE_STRICT_TARGETS once it builds clean; the list
# grows, it never shrinks.
set(MORVANE_STRICT_WARNINGS
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual)
set(MORVANE_STRICT_TARGETS
  morvane_text morvane_files morvane_framework morvane_res morvane_posix morvane_windows
  morvane_mainwnd morvane_dialogs morvane_qt morvane_win32 morvane_app morvane morvane_cli
  morvane_cli_program)

# Called by each folder's list for its own target.
function(morvane_warnings target)
  if(target IN_LIST MORVANE_STRICT_TARGETS)
    target_compile_options(${target} PRIVATE ${MORVANE_STRICT_WARNINGS})
  endif()
endfunction()

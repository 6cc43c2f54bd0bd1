# Run by CPack on the staged files before it packs them: after stripping, the program
# still carries the compiler's identification, which nothing reads at run time.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_OBJCOPY_EXECUTABLE} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot drop the unneeded sections of ${program}")
  endif()
endforeach()

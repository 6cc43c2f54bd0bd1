# Makes the Windows zip with CPack in a folder of its own and checks what it holds: every
# expected name in the zip's top folder, and the README with its byte order mark and
# CR LF line ends, without which Notepad may show it garbled.
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DOUTPUT=<folder> -DTOP=<top folder>
#         -DEXPECTED=<names, separated by commas> -P CheckWindowsZip.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/unpacked)
execute_process(COMMAND ${CPACK} -G ZIP --config ${CONFIG} -B ${OUTPUT}
  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
file(GLOB zips ${OUTPUT}/*.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zip in ${OUTPUT}, found: ${zips}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips}
  RESULT_VARIABLE result OUTPUT_VARIABLE listing)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list ${zips}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
string(REPLACE "," ";" expected "${EXPECTED}")
foreach(name IN LISTS expected)
  if(NOT "${TOP}/${name}" IN_LIST entries)
    message(FATAL_ERROR "${zips} lacks ${TOP}/${name}; it holds:\n${listing}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips}
  WORKING_DIRECTORY ${OUTPUT}/unpacked RESULT_VARIABLE result)
file(READ ${OUTPUT}/unpacked/${TOP}/README-ja.txt readme HEX)
string(SUBSTRING "${readme}" 0 6 mark)
if(NOT result EQUAL 0 OR NOT mark STREQUAL "efbbbf")
  message(FATAL_ERROR "the README in ${zips} does not begin with a UTF-8 byte order mark")
endif()
# Every line feed follows a carriage return (bytes are two hex digits each).
string(REGEX MATCHALL "([0-9a-f][0-9a-f])" bytes "${readme}")
set(previous "")
foreach(byte IN LISTS bytes)
  if(byte STREQUAL "0a" AND NOT previous STREQUAL "0d")
    message(FATAL_ERROR "the README in ${zips} has a line end without CR")
  endif()
  set(previous ${byte})
endforeach()
message(STATUS "${zips} holds ${expected}")

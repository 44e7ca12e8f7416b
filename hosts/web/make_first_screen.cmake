# Writes the program's first screen as the headless tool of the native build sees it at the
# program's first wait (the start screen, the pointer where the mouse driver puts it, or none
# with -DPOINTER=OFF, as a touch screen shows it), as a PNG indexed by its colours: the page
# shows it in the canvas until the program presents the same.
# usage: cmake -DHEADLESS=... -DDIST=... -DSCRIPT=... -DOUTPUT=... [-DPOINTER=OFF]
#        -P make_first_screen.cmake
set(pointer_option "")
if(DEFINED POINTER AND NOT POINTER)
  set(pointer_option --no-pointer)
endif()
file(WRITE "${SCRIPT}" "shot ${OUTPUT}\n")
execute_process(COMMAND "${HEADLESS}" --dir "${DIST}" --indexed ${pointer_option} "${SCRIPT}"
  WORKING_DIRECTORY "${DIST}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# 3: the script ended while the program waited for input, as it does after the shot.
if(NOT result EQUAL 3 OR NOT EXISTS "${OUTPUT}")
  message(FATAL_ERROR "${HEADLESS} did not write the first screen (exit ${result}): ${output}")
endif()

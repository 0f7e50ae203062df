# read_binary(OUTPUT TOOL ARGS...): the tool's report on LIBRARY, or a fatal
# error when the library is missing or the tool fails.
function(read_binary output tool)
  if(NOT EXISTS "${LIBRARY}")
    message(FATAL_ERROR "${LIBRARY} does not exist")
  endif()
  execute_process(COMMAND ${tool} ${ARGN} "${LIBRARY}"
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} failed on ${LIBRARY}: ${errors}")
  endif()
  set(${output} "${report}" PARENT_SCOPE)
endfunction()

# expect_only_entry_point(NAMES): the exported names are KIVOPluginMain alone.
function(expect_only_entry_point names)
  list(JOIN names ", " shown)
  if(NOT names STREQUAL "KIVOPluginMain")
    message(FATAL_ERROR "${LIBRARY} exports [${shown}]; expected KIVOPluginMain only")
  endif()
  message(STATUS "${LIBRARY} exports ${shown}")
endfunction()

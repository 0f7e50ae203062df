# Runs the demonstration twice into the same output folder, and fails unless
# both runs succeed, print the same bytes (standard output and error, as they
# come) and leave nothing behind in the folder for temporary files.
#
#   cmake -DPROGRAM=.../kivo-host [-DEMULATOR=wine] -DOUTDIR=folder -DTEMPORARY=/absolute/folder
#         -P demo_runs_twice.cmake
#
# TEMPORARY is made empty and handed to the program as its folder for
# temporary files: TMPDIR on Linux, TMP and TEMP on Windows (set inside the
# Windows process, since Wine puts its own over those it is given).
cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM OUTDIR TEMPORARY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "demo_runs_twice.cmake: -D${variable}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTDIR} ${TEMPORARY})
file(MAKE_DIRECTORY ${TEMPORARY})

function(windows_path unix_path result)
  string(REPLACE "/" "\\" path "${unix_path}")
  set(${result} "Z:${path}" PARENT_SCOPE)
endfunction()

if(EMULATOR)
  windows_path(${TEMPORARY} temporary)
  windows_path(${PROGRAM} program)
  set(demo ${EMULATOR} cmd /c "set TMP=${temporary}&& set TEMP=${temporary}&& ${program} demo ${OUTDIR}")
else()
  set(ENV{TMPDIR} ${TEMPORARY})
  set(demo ${PROGRAM} demo ${OUTDIR})
endif()

# The run's output in output_<run>; fails unless it ended well and left its
# temporary folder empty.
function(run_demo run)
  execute_process(COMMAND ${demo} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the demonstration's ${run} run failed (exit status ${status}):\n${output}")
  endif()
  file(GLOB left LIST_DIRECTORIES true ${TEMPORARY}/*)
  if(left)
    message(FATAL_ERROR "the demonstration's ${run} run left in the folder for temporary files: ${left}")
  endif()
  set(output_${run} "${output}" PARENT_SCOPE)
endfunction()

# The first line where two texts differ: its number and the line of each.
function(first_difference first second)
  foreach(run first second)
    string(REPLACE ";" "\\;" text "${${run}}")
    string(REPLACE "\n" ";" ${run}_lines "${text}")
    list(LENGTH ${run}_lines ${run}_count)
  endforeach()
  set(index 0)
  while(index LESS first_count AND index LESS second_count)
    list(GET first_lines ${index} a)
    list(GET second_lines ${index} b)
    if(NOT a STREQUAL b)
      break()
    endif()
    math(EXPR index "${index} + 1")
  endwhile()
  foreach(run first second)
    set(${run}_line "(no line)")
    if(index LESS ${run}_count)
      list(GET ${run}_lines ${index} ${run}_line)
    endif()
  endforeach()
  math(EXPR number "${index} + 1")
  set(difference "line ${number} of the first:\n  ${first_line}\nof the second:\n  ${second_line}" PARENT_SCOPE)
endfunction()

run_demo(first)
run_demo(second)
if(NOT output_first STREQUAL output_second)
  first_difference("${output_first}" "${output_second}")
  file(WRITE ${OUTDIR}/first-run.txt "${output_first}")
  file(WRITE ${OUTDIR}/second-run.txt "${output_second}")
  message(FATAL_ERROR "the demonstration's second run into the same folder printed other text than its first; "
    "${difference}\n(both outputs are in ${OUTDIR}: first-run.txt and second-run.txt)")
endif()
string(LENGTH "${output_first}" bytes)
message(STATUS "both runs printed the same ${bytes} bytes")

# Makes a linked DLL the file a release ships, in place (cmake -P, after the link):
# its debug information moves to LIBRARY.debug beside it, the DLL loses its
# debug sections and symbols and keeps a debug link to that file (name and
# CRC), and both carry the commit's time as their PE time stamp.
#
#   cmake -DLIBRARY=.../Movora.dll -DOBJCOPY=... -DIDENTITY=.../identity.txt -P finish_library.cmake
#
# The plug-ins are linked with --no-insert-timestamp, so that the export
# directory's time stamp is 0; objcopy writes the file header's from
# SOURCE_DATE_EPOCH, where it would otherwise write the time of the build.
cmake_minimum_required(VERSION 3.25)

foreach(input LIBRARY OBJCOPY IDENTITY)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "finish_library.cmake: -D${input}=... is needed")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/read_identity.cmake)
read_identity("${IDENTITY}")
set(time "${identity_time}")
if(NOT time MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${IDENTITY} gives no time (time=SECONDS)")
endif()

get_filename_component(folder "${LIBRARY}" DIRECTORY)
get_filename_component(name "${LIBRARY}" NAME)

function(objcopy)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${time} "${OBJCOPY}" ${ARGN}
    WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy ${ARGN} failed in ${folder}: ${errors}")
  endif()
endfunction()

# Into a new file first: a failure leaves the linked DLL as it was.
objcopy(--only-keep-debug "${name}" "${name}.debug")
objcopy(--strip-all "--add-gnu-debuglink=${name}.debug" "${name}" "${name}.stripped")
file(RENAME "${folder}/${name}.stripped" "${LIBRARY}")

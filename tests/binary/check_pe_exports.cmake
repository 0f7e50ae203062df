# The export table of a DLL: one entry, named KIVOPluginMain.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/read_binary.cmake)

read_binary(report "${OBJDUMP}" -p)
# Exports by ordinal alone have no name; count the address table as well.
string(REGEX MATCH "Export Address Table[ \t]+([0-9a-fA-F]+)" line "${report}")
set(count "${CMAKE_MATCH_1}")
if(NOT count MATCHES "^0*1$")
  message(FATAL_ERROR "${LIBRARY}: export address table holds 0x${count} entries; expected 1")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)*)" table "${report}")
string(REGEX MATCHALL "\\] [^\n]+" entries "${CMAKE_MATCH_1}")
set(names)
foreach(entry ${entries})
  string(SUBSTRING "${entry}" 2 -1 name)
  list(APPEND names ${name})
endforeach()
expect_only_entry_point("${names}")

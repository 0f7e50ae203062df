# The dynamic symbols a shared object defines: KIVOPluginMain only.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/read_binary.cmake)

read_binary(report "${NM}" -D --defined-only --format=posix)
# One line per symbol: "name type value [size]".
string(REGEX MATCHALL "[^\n]+" lines "${report}")
set(names)
foreach(line ${lines})
  string(REGEX MATCH "^[^ ]+" name "${line}")
  list(APPEND names ${name})
endforeach()
expect_only_entry_point("${names}")

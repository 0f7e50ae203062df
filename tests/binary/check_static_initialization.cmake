# The plug-ins' records and tables are static data, filled in by the loader:
# no code of the plug-ins runs before KIVOPluginMain. A C++ dynamic
# initializer shows as a _GLOBAL__sub_I_ function; on windows-i686 the C++
# runtime linked into the DLL has its own, which are not the plug-in's. A
# Windows DLL ships without symbols: LIBRARY is then its debug file, which
# keeps them. A table without the entry point is no table to judge by.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/read_binary.cmake)

if(OBJDUMP)
  read_binary(report "${OBJDUMP}" -t)
else()
  read_binary(report "${NM}")
endif()
if(NOT report MATCHES "KIVOPluginMain")
  message(FATAL_ERROR "${LIBRARY} has no symbol table to read (KIVOPluginMain is not in it)")
endif()
string(REGEX MATCHALL "[^\n]*_GLOBAL__sub_I_[^\n]*" initializers "${report}")
list(FILTER initializers EXCLUDE REGEX "__gnu_cxx|_ZNSt|_ZSt")
if(initializers)
  list(JOIN initializers "\n  " shown)
  message(FATAL_ERROR "${LIBRARY} initializes data at load time:\n  ${shown}")
endif()
message(STATUS "${LIBRARY}: static initialization only")

# kivo_plugin(NAME DELIVERABLE <MOVORA|TABRIN> DESCRIPTION TEXT [ALLOW_HOST_PROCESS_SYMBOLS] SOURCES ...)
# A host plug-in: host/ compiled for this deliverable, one export, no
# exceptions or RTTI, warnings as errors, loadable as NAME.so / NAME.dll.
# DESCRIPTION is the DLL's FileDescription, kept in the target's property
# KIVO_DESCRIPTION for the checks that read it back.
include(${CMAKE_CURRENT_LIST_DIR}/KivoRelease.cmake)
set(KIVO_HOST_SOURCES
  ${CMAKE_SOURCE_DIR}/host/host_binders.cpp
  ${CMAKE_SOURCE_DIR}/host/plugin_main.cpp)

# Records are written with designated initializers that leave their zero
# fields out.
set(KIVO_PLUGIN_WARNINGS -Wall -Wextra -Werror -Wshadow -Wcast-align -Wno-cast-function-type
  -Wno-missing-field-initializers)

function(kivo_plugin name)
  cmake_parse_arguments(ARG "ALLOW_HOST_PROCESS_SYMBOLS" "DELIVERABLE;DESCRIPTION" "SOURCES" ${ARGN})
  if(NOT ARG_DESCRIPTION)
    message(FATAL_ERROR "kivo_plugin(${name}): a DESCRIPTION is needed for the version resource")
  endif()
  add_library(${name} MODULE ${KIVO_HOST_SOURCES} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/host ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE KIVO_FOR_${ARG_DELIVERABLE}=1)
  target_compile_options(${name} PRIVATE ${KIVO_PLUGIN_WARNINGS}
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  set_target_properties(${name} PROPERTIES KIVO_DESCRIPTION "${ARG_DESCRIPTION}")
  if(KIVO_WINDOWS)
    set_target_properties(${name} PROPERTIES SUFFIX ".dll")
    kivo_version_resource(${name} "${ARG_DESCRIPTION}")
  else()
    set_target_properties(${name} PROPERTIES SUFFIX ".so")
    if(NOT KIVO_SANITIZE AND NOT ARG_ALLOW_HOST_PROCESS_SYMBOLS)
      target_link_options(${name} PRIVATE -Wl,-z,defs)
    endif()
  endif()
endfunction()
# ALLOW_HOST_PROCESS_SYMBOLS: on linux-i686 the library may leave the Windows
# calls it makes undefined; the host process provides them (platform/win32),
# as user32/gdi32 do on Windows.

# What a release says about itself: the product's name, its maker and its
# copyright line, beside the project's version (project() in the top
# CMakeLists.txt). The version resource of each DLL, the binary tests that
# read it back, the reference and the distribution's read-me all take them
# from here.
include_guard(GLOBAL)

set(KIVO_PRODUCT_NAME "Kivo plug-ins")
set(KIVO_COMPANY_NAME "The Kivo plug-ins developers")
set(KIVO_COPYRIGHT "Copyright (C) 2026 The Kivo plug-ins developers")

# FILEVERSION and PRODUCTVERSION: four numbers, a missing part 0.
set(KIVO_VERSION_NUMBERS)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND KIVO_VERSION_NUMBERS 0)
  else()
    list(APPEND KIVO_VERSION_NUMBERS ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN KIVO_VERSION_NUMBERS "," KIVO_VERSION_WORDS)

set(KIVO_VERSION_RESOURCE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)
set(KIVO_RELEASE_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/../release)

# The build's identity (release/identity.cmake): the commit, whether the tree
# holds changes it does not, and the commit's time, written at every build by
# the target kivo_identity.
set(KIVO_IDENTITY_FILE ${CMAKE_BINARY_DIR}/release/identity.txt)
set(KIVO_IDENTITY_HEADER ${CMAKE_BINARY_DIR}/release/identity.h)

function(kivo_identity_target)
  if(TARGET kivo_identity)
    return()
  endif()
  add_custom_target(kivo_identity
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
      -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/release -P ${KIVO_RELEASE_SCRIPTS}/identity.cmake
    BYPRODUCTS ${KIVO_IDENTITY_FILE} ${KIVO_IDENTITY_HEADER}
    COMMENT "Reading the commit the build is made from" VERBATIM)
endfunction()

# kivo_version_resource(TARGET DESCRIPTION): a Windows version resource for
# the DLL TARGET, compiled by windres from the template, with the build's
# identity in its product version and comments.
function(kivo_version_resource target description)
  kivo_identity_target()
  set(KIVO_RESOURCE_NAME ${target})
  set(KIVO_RESOURCE_FILE_NAME ${target}.dll)
  set(KIVO_RESOURCE_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${KIVO_VERSION_RESOURCE_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KIVO_IDENTITY_HEADER})
  add_dependencies(${target} kivo_identity)
endfunction()

# kivo_release_library(TARGET): the DLL as a release ships it, built the same
# from the same commit in any folder on any day: no link time in it, its debug
# information in TARGET.dll.debug beside it (release/finish_library.cmake),
# and no folder of the build machine in either: the source folder is written
# as /kivo-plugins and the build folder as /kivo-plugins/build (a debugger is
# told where they are, e.g. gdb's set substitute-path).
set(KIVO_RELEASE_SOURCE_PATH /kivo-plugins)
function(kivo_release_library target)
  # The build folder may lie inside the source folder: GCC takes the last
  # prefix that matches, so the build folder's comes second.
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}=${KIVO_RELEASE_SOURCE_PATH}
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=${KIVO_RELEASE_SOURCE_PATH}/build)
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> -DOBJCOPY=${CMAKE_OBJCOPY}
      -DIDENTITY=${KIVO_IDENTITY_FILE} -P ${KIVO_RELEASE_SCRIPTS}/finish_library.cmake
    BYPRODUCTS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${target}.dll.debug
    COMMENT "Moving the debug information of ${target}.dll into ${target}.dll.debug" VERBATIM)
endfunction()

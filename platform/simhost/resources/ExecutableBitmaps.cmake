# The bitmaps that the host application's executable carries (304..307).
#
# kivo_add_executable_bitmaps(TARGET)
#   windows-i686: links them into the executable TARGET as BITMAP resources.
#   linux-i686:   copies them to bin/bitmaps/<id>.bmp before TARGET is built;
#                 the process registers them at start with
#                 KivoWin32RegisterExecutableBitmapDirectory (kivo_win32_resources.h).
#
# KIVO_EXECUTABLE_BITMAP_IDS, KIVO_EXECUTABLE_BITMAP_FILES: the ids and the .bmp sources.
# KIVO_EXECUTABLE_BITMAP_DIR: where linux-i686 builds place the copies.
include_guard(GLOBAL)

set(KIVO_EXECUTABLE_BITMAP_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KIVO_EXECUTABLE_BITMAP_IDS 304 305 306 307)
set(KIVO_EXECUTABLE_BITMAP_FILES)
foreach(id ${KIVO_EXECUTABLE_BITMAP_IDS})
  list(APPEND KIVO_EXECUTABLE_BITMAP_FILES ${KIVO_EXECUTABLE_BITMAP_SOURCE_DIR}/${id}.bmp)
endforeach()
set(KIVO_EXECUTABLE_BITMAP_DIR ${CMAKE_BINARY_DIR}/bin/bitmaps)

function(kivo_add_executable_bitmaps target)
  if(KIVO_WINDOWS)
    set(rc ${KIVO_EXECUTABLE_BITMAP_SOURCE_DIR}/executable_bitmaps.rc)
    # windres looks for the .bmp files on the include path.
    set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY
      INCLUDE_DIRECTORIES ${KIVO_EXECUTABLE_BITMAP_SOURCE_DIR})
    set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY
      OBJECT_DEPENDS ${KIVO_EXECUTABLE_BITMAP_FILES})
    target_sources(${target} PRIVATE ${rc})
    return()
  endif()
  if(NOT TARGET kivo_executable_bitmaps)
    set(copies)
    foreach(id ${KIVO_EXECUTABLE_BITMAP_IDS})
      list(APPEND copies ${KIVO_EXECUTABLE_BITMAP_DIR}/${id}.bmp)
    endforeach()
    add_custom_command(OUTPUT ${copies}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KIVO_EXECUTABLE_BITMAP_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KIVO_EXECUTABLE_BITMAP_FILES}
              ${KIVO_EXECUTABLE_BITMAP_DIR}
      DEPENDS ${KIVO_EXECUTABLE_BITMAP_FILES}
      COMMENT "Placing the executable's bitmaps in bin/bitmaps")
    add_custom_target(kivo_executable_bitmaps DEPENDS ${copies})
  endif()
  add_dependencies(${target} kivo_executable_bitmaps)
endfunction()

# Included right after project(): defines the fuzzer once the top-level
# directory has added everything else (try_compile projects are left alone).
# The paths are written into the deferred call now, not when it runs.
if(PROJECT_NAME STREQUAL "KivoPlugins")
  add_compile_options(-fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/coverage_ignorelist.txt)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL include [[${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt]])")
endif()

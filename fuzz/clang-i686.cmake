# linux-i686 with clang, for fuzzing: the same 32-bit build as
# cmake/linux-i686.cmake, every library instrumented for libFuzzer
# (-fsanitize=fuzzer-no-link), with AddressSanitizer and UBSan. UBSan's
# function-type check is left out: the simulated host calls every
# registered function through one cdecl type of fourteen words, on purpose.
# The fuzzer's own folder is added at the end of the top-level directory, so
# the main build files stay as they are.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/linux-i686.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
# With -DKIVO_FUZZ_UNDEFINED=OFF, UBSan is left out: a build for counting
# the plug-ins' own edges, to which UBSan's checks would add their own.
if(NOT DEFINED KIVO_FUZZ_UNDEFINED)
  set(KIVO_FUZZ_UNDEFINED ON)
endif()
if(KIVO_FUZZ_UNDEFINED)
  set(KIVO_FUZZ_SANITIZERS "address,undefined")
  set(KIVO_FUZZ_UNDEFINED_FLAGS "-fno-sanitize=function -fno-sanitize-recover=undefined")
else()
  set(KIVO_FUZZ_SANITIZERS "address")
  set(KIVO_FUZZ_UNDEFINED_FLAGS "")
endif()
set(KIVO_FUZZ_FLAGS "-m32 -fsanitize=fuzzer-no-link,${KIVO_FUZZ_SANITIZERS} ${KIVO_FUZZ_UNDEFINED_FLAGS} -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS_INIT "${KIVO_FUZZ_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KIVO_FUZZ_FLAGS}")
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/add_fuzzer.cmake)
# The sanitizer runtime as a shared library, so that the shared libraries
# (linked with -z defs) find it too.
execute_process(COMMAND clang -m32 -print-file-name=libclang_rt.asan-i386.so
  OUTPUT_VARIABLE KIVO_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(KIVO_SANITIZER_RUNTIME_DIR ${KIVO_ASAN_RUNTIME} DIRECTORY)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-m32 -fsanitize=${KIVO_FUZZ_SANITIZERS} -shared-libsan -Wl,-rpath,${KIVO_SANITIZER_RUNTIME_DIR}")
endforeach()

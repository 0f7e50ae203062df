# configure_file at build time, with the build's identity (identity.txt of
# release/identity.cmake) as KIVO_COMMIT, KIVO_SHORT_COMMIT and
# KIVO_PRODUCT_VERSION beside the variables given with -D. CRLF line ends: the
# files are read with the plain text editors of Windows.
#
#   cmake -DINPUT=... -DOUTPUT=... -DIDENTITY=.../identity.txt [-DNAME=VALUE...] -P configure_file.cmake
cmake_minimum_required(VERSION 3.25)

foreach(input INPUT OUTPUT IDENTITY)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "configure_file.cmake: -D${input}=... is needed")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/read_identity.cmake)
read_identity("${IDENTITY}")
set(KIVO_COMMIT "${identity_commit}")
set(KIVO_SHORT_COMMIT "${identity_short}")
set(KIVO_PRODUCT_VERSION "${identity_product_version}")
configure_file("${INPUT}" "${OUTPUT}" @ONLY NEWLINE_STYLE CRLF)
